#pragma once

#include <string>
#include <string_view>

#include "exchange/table.h"

namespace bidsim::exchange {

// Whether the bytes are an OpenDocument spreadsheet (.ods): a zip archive
// whose first part, "mimetype", names that type, whatever the file is called.
bool isOdsArchive(std::string_view bytes);

// Reads one sheet of an .ods workbook held in memory, chosen as chooseSheet
// does. Cells come out as in readXlsx: numbers and currency amounts as their
// stored values in general form, whatever their format shows; texts, dates,
// percentages and booleans as shown; formulas as their saved results. Rows
// the sheet collapses are listed in hiddenRows. Throws ExchangeError naming
// `source` for a damaged or hostile file, an unknown sheet or a table beyond
// the caps.
Table readOds(std::string_view bytes, const std::string& source, const std::string& sheetName = {});

// The sheets with their hidden state and the sheet the file was saved on.
SheetList odsSheets(std::string_view bytes, const std::string& source);

}  // namespace bidsim::exchange
