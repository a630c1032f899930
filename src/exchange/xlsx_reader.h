#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

// Reads one worksheet of an .xlsx workbook held in memory: the first sheet
// when `sheetName` is empty, else the sheet of that name. Cells come out as
// their shown texts: shared and inline strings (rich text runs joined),
// numbers in their number format, booleans as TRUE/FALSE, formulas as their
// cached values, dates as formatted. A merged range keeps its value in its
// top-left cell. Throws ExchangeError naming `source` for a damaged or hostile
// workbook, an unknown sheet name or a table beyond the caps.
Table readXlsx(std::string_view bytes, const std::string& source, const std::string& sheetName = {});

// The worksheets with their hidden state and the active tab (bookViews).
SheetList xlsxSheets(std::string_view bytes, const std::string& source);

}  // namespace bidsim::exchange
