#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

enum class TableFormat { Csv, Xlsx, Xls, Ods };

// One format the import reads, in one place: what the user calls it, the
// suffixes its files have, how its first bytes tell it, its reader and its
// list of worksheets. The desktop's file filters and its help read the table.
// A new format is a row here (its reader in a file of its own).
struct TableFormatEntry {
    TableFormat format;
    std::string_view caption;
    std::vector<std::string_view> suffixes;  // lower case, without the point
    bool (*recognises)(std::string_view bytes);
    Table (*read)(const std::string& bytes, const std::string& path, const std::string& sheetName);
    SheetList (*sheets)(const std::string& bytes, const std::string& path);  // nullptr: a file without sheets
};

// The formats, in the order the desktop lists them; the last one (CSV) takes
// what no other recognises.
const std::vector<TableFormatEntry>& tableFormats();

// Whether a file name ends in a suffix of a format the import reads (any case).
bool isTableFileName(std::string_view path);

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

// The worksheets of a workbook file with their hidden state and the active
// tab; no sheets for a CSV file.
SheetList tableSheets(const std::string& path);

}  // namespace bidsim::exchange
