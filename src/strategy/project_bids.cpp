/*
 * Copies a sheet's bid rows, with the parameters and last score format a run would use, into a
 * ProjectBids snapshot. The Project overload only forwards its sheet, parameters and results to
 * the Grid overload.
 */
#include "strategy/project_bids.h"

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"

namespace bidsim::strategy {

ProjectBids projectBidsOf(const evaluation::Project& project) {
    return projectBidsOf(project.sheet(), project.parameters(), project.results());
}

ProjectBids projectBidsOf(const grid::Grid& sheet, const evaluation::Parameters& parameters,
                          const evaluation::Results& results) {
    ProjectBids bids;
    bids.sheetRowCount = sheet.rowCount();
    bids.parameters = parameters;
    bids.lastScoreFormat = results.lastScoreFormat;
    // Sheet row 0 is the header, so sheet row r becomes rows[r - 1], while sheetRowCount still
    // counts the header.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        BidRow bid;
        bid.firm = sheet.text(evaluation::kFirmColumn, row);
        bid.priceText = sheet.text(evaluation::kPriceColumn, row);
        // price and blankPrice come from the same cell text, read once here, so later scenarios
        // never parse the sheet again.
        bid.price = evaluation::readNumber(bid.priceText);
        bid.blankPrice = evaluation::isBlankText(bid.priceText);
        bid.userInvalid = sheet.text(evaluation::kValidityColumn, row) == evaluation::kMarkUserInvalid;
        bids.rows.push_back(std::move(bid));
    }
    return bids;
}

}  // namespace bidsim::strategy
