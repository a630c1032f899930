#pragma once

#include <array>
#include <string>

#include "grid/grid.h"

namespace bidsim::cli {

// What the command line shows of one bid row: the texts of columns 1 to 6,
// the font colours of columns 1 to 4 and the strike-out of columns 1 and 2.
struct BidRow {
    std::array<std::string, 6> cells;
    std::array<grid::Color, 4> colors{grid::kColorWindowText, grid::kColorWindowText, grid::kColorWindowText,
                                      grid::kColorWindowText};
    std::array<bool, 2> strike{false, false};
};

// Reads bid row `row` (1 .. rowCount - 1). A sheet from a file may have fewer
// columns than the evaluation sheet; the missing ones read as empty cells.
BidRow readBidRow(const grid::Grid& sheet, int row);

// Writes a bid row into an existing row of the sheet: texts, own colours, and
// the strike-out font on the firm and price cells where asked.
void writeBidRow(grid::Grid& sheet, int row, const BidRow& bid);

}  // namespace bidsim::cli
