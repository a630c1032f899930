#pragma once

#include <string>
#include <vector>

#include "exchange/number_format.h"
#include "exchange/table.h"
#include "exchange/zip_archive.h"

namespace bidsim::exchange {

// The large parts of an .xlsx workbook, read as they are unpacked: the shared
// strings (every firm name of a tender) and a worksheet's cells.

// The shown texts of the shared strings part `part`; none when there is no
// such part. Throws ExchangeError naming `source` for a damaged part.
std::vector<std::string> readSharedStrings(const ZipArchive& zip, const std::string& part, const std::string& source);

// What a worksheet's cells refer to for their shown texts.
struct CellContext {
    const std::vector<std::string>& sharedStrings;
    const std::vector<NumberFormat>& cellFormats;  // by the cells' style index
    bool date1904 = false;
};

// The cells of the worksheet part `part` as their shown texts (see readXlsx).
// Throws ExchangeError naming `source` for a missing or damaged part and for
// a table beyond the caps.
Table readSheetCells(const ZipArchive& zip, const std::string& part, const CellContext& context, const std::string& source);

}  // namespace bidsim::exchange
