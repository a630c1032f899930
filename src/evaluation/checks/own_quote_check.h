#pragma once

#include <cstdint>

#include "evaluation/checks/price_check_input.h"
#include "evaluation/checks/price_checks.h"

namespace bidsim::evaluation {

// The price checks a firm runs on a quote it plans to submit: the project's
// bids with `quoteFen` as the price of `row` (added when that row's own price
// did not read), and of the findings only those that name `row` and make a
// quote suspect: equal to a rival's price, a member of an arithmetic series
// with rivals' prices, or abnormally low. An empty result: the quote is clean.
PriceCheckResult checkOwnQuote(const PriceCheckInput& input, int row, std::int64_t quoteFen,
                               const PriceCheckThresholds& thresholds);

}  // namespace bidsim::evaluation
