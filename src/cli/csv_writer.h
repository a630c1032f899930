#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "exchange/sheet_export.h"
#include "grid/grid.h"

namespace bidsim::cli {

using exchange::csvField;

// The bid rows as CSV: a UTF-8 byte-order mark (so that spreadsheet programs
// read the Chinese texts as UTF-8), a header line and one CRLF-ended line per
// bid row with firm, price, score, status, remark and mark.
void writeSheetCsv(std::ostream& out, const grid::Grid& sheet);

}  // namespace bidsim::cli
