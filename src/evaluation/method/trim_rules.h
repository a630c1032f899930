#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace bidsim::evaluation {

// Which bids of a list sorted by price (ties in row order) a trimming rule
// keeps: positions [first, last).
struct KeptRange {
    std::size_t first = 0;
    std::size_t last = 0;
};

// A count table: rows [fromCount, dropHigh, dropLow]; the row with the largest
// fromCount at most n applies, and nothing is dropped when it would drop every bid.
KeptRange countTableTrim(std::size_t n, const std::vector<std::vector<double>>& table);

// The A×K trim of `sortedPrices` (see the method description): a count of
// trimPercent % at each end, one highest bid below minCount bids, none up to
// three bids. With `keepTies`, a bid priced as the first one kept at its end
// is kept too.
KeptRange percentTrim(std::span<const double> sortedPrices, double trimPercent, double minCount, bool keepTies);

}  // namespace bidsim::evaluation
