#pragma once

#include <string>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

// Reads one worksheet of an .xls workbook (Excel 97-2003, BIFF) with FreeXL:
// the first sheet when `sheetName` is empty, else the sheet of that name.
// Texts come out as UTF-8, numbers in their general form (FreeXL does not
// report number formats), dates as yyyy-mm-dd. Throws ExchangeError naming
// `source` for a damaged or password-protected workbook or an unknown sheet.
// FreeXL runs in a child process (fork), which shields this one from its faults.
Table readXls(const std::string& path, const std::string& source, const std::string& sheetName = {});

std::vector<std::string> xlsSheetNames(const std::string& path, const std::string& source);
// The worksheets with their hidden state and the active tab (WINDOW1).
SheetList xlsSheets(const std::string& path, const std::string& source);

}  // namespace bidsim::exchange
