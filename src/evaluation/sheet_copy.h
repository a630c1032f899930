#pragma once

#include "grid/delimited_text.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// The cells a copy of the sheet puts on the clipboard. Whole rows give the
// header line and every shown column of each row (the sequence column as the
// row's number); a block gives its own cells. The hidden column never goes.
grid::TextTable copiedSheetCells(const grid::Grid& sheet, const grid::CellRange& range, bool wholeRows);

}  // namespace bidsim::evaluation
