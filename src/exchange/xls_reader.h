#pragma once

#include <string>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

// Reads a worksheet of an .xls workbook (Excel 97-2003, BIFF8): the sheet
// named `sheetName`, else the one chooseSheet picks. Texts come out as UTF-8,
// numbers as their stored value in general form (whatever their number format
// shows), dates as yyyy-mm-dd, formulas as their saved results. Throws
// ExchangeError naming `source` for a damaged, encrypted or Excel 5.0/95
// workbook or an unknown sheet, storage::FileAccessError for a file that
// cannot be read. The file is parsed in a child process with limits on its
// memory and time (see parseXlsTable for the parse in this process).
Table readXls(const std::string& path, const std::string& source, const std::string& sheetName = {});

// The worksheets with their hidden state and the active tab (WINDOW1).
SheetList xlsSheets(const std::string& path, const std::string& source);

}  // namespace bidsim::exchange
