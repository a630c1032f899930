/*
 * Checks a planned quote by running the full price checks on a copy of the project's bids with
 * that quote set, then keeping only the findings that put this row in a suspect pattern.
 */
#include "evaluation/checks/own_quote_check.h"

#include <algorithm>

namespace bidsim::evaluation {

namespace {

bool makesQuoteSuspect(PricePattern kind) {
    return kind == PricePattern::EqualPrices || kind == PricePattern::ArithmeticSeries ||
           kind == PricePattern::AbnormallyLow;
}

}  // namespace

PriceCheckResult checkOwnQuote(const PriceCheckInput& input, int row, std::int64_t quoteFen,
                               const PriceCheckThresholds& thresholds) {
    // Works on a copy so the input stays unchanged. An existing entry for the row gets the quote
    // as its price; otherwise a new entry is added that is not marked user-invalid.
    std::vector<CheckedBid> bids = input.bids;
    const auto ours = std::find_if(bids.begin(), bids.end(), [row](const CheckedBid& b) { return b.row == row; });
    if (ours != bids.end()) ours->fen = quoteFen;
    else bids.push_back({row, quoteFen, false});

    PriceCheckResult result = checkPrices(bids, input.upperLimit, thresholds);
    // Removes findings of kinds that do not make a quote suspect, and findings whose rows do not
    // include this row.
    std::erase_if(result.findings, [&](const PriceFinding& finding) {
        if (!makesQuoteSuspect(finding.kind)) return true;
        const auto rows = result.rowsOf(finding);
        return std::find(rows.begin(), rows.end(), row) == rows.end();
    });
    return result;
}

}  // namespace bidsim::evaluation
