#pragma once

#include <string>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

enum class TableFormat { Csv, Xlsx, Xls, Ods };

// What a table file holds, told by its first bytes (a zip archive is .xlsx,
// unless its first part names it an OpenDocument spreadsheet; a compound
// document is .xls; anything else is read as CSV), whatever its name ends in,
// so a renamed file is still read right.
TableFormat tableFormatOf(std::string_view bytes);

// Reads the table of a .csv, .xlsx, .xls or .ods file, refusing files larger than
// kMaxTableFileBytes. `sheetName` picks a worksheet of a workbook (as
// chooseSheet does: when empty, the active sheet if visible, else the first
// visible one); the table names the sheet it came from. A CSV file has no sheets and ignores it. A file that cannot be
// read throws storage::FileAccessError, every other failure ExchangeError;
// both name the path.
Table readTableFile(const std::string& path, const std::string& sheetName = {});

// The worksheet names of a workbook file; empty for a CSV file.
std::vector<std::string> tableSheetNames(const std::string& path);
// The worksheets of a workbook file with their hidden state and the active
// tab; no sheets for a CSV file.
SheetList tableSheets(const std::string& path);

}  // namespace bidsim::exchange
