/*
 * Copies one bid row between a grid sheet and a BidRow in both directions. Cell i of each array
 * belongs to sheet column i + 1, so column 0 is never touched.
 */
#include "cli/bid_row.h"

namespace bidsim::cli {

BidRow readBidRow(const grid::Grid& sheet, int row) {
    BidRow bid;
    const int columns = sheet.colCount();
    // The bound i + 1 < columns stops at the sheet's last column. Cells past it keep the BidRow
    // defaults: empty text, window-text colour and no strike-out.
    for (int i = 0; i < static_cast<int>(bid.cells.size()) && i + 1 < columns; ++i) bid.cells[i] = sheet.text(i + 1, row);
    for (int i = 0; i < static_cast<int>(bid.colors.size()) && i + 1 < columns; ++i)
        bid.colors[i] = sheet.cellFontColor(i + 1, row);
    for (int i = 0; i < static_cast<int>(bid.strike.size()) && i + 1 < columns; ++i)
        bid.strike[i] = sheet.cellFont(i + 1, row).strikeOut();
    return bid;
}

void writeBidRow(grid::Grid& sheet, int row, const BidRow& bid) {
    // Unlike the reader, this has no column bound, so the sheet must already have columns 1 to 6
    // in this row.
    for (int i = 0; i < static_cast<int>(bid.cells.size()); ++i) sheet.setText(i + 1, row, bid.cells[i]);
    for (int i = 0; i < static_cast<int>(bid.colors.size()); ++i) sheet.setCellFontColor(i + 1, row, bid.colors[i]);
    for (int i = 0; i < static_cast<int>(bid.strike.size()); ++i) {
        // Strike-out is only ever added, never cleared: a cell already struck through stays struck
        // when bid.strike is false.
        if (bid.strike[i]) {
            // OR-ing into the cell's current style keeps its other font style bits and adds only
            // strike-out.
            const auto style = static_cast<std::uint8_t>(sheet.cellFont(i + 1, row).style | grid::kFontStrikeOut);
            sheet.setCellFontStyle(i + 1, row, style);
        }
    }
}

}  // namespace bidsim::cli
