#pragma once

namespace bidsim::strategy {

// The quotes a bidder would try first, all in fen: from the first multiple of
// the step at or above `lowFen` up to `highFen`, by the smallest step of 1, 2
// or 5 × 10ⁿ fen that needs no more than `steps` steps for the whole span.
struct DefaultQuotes {
    long long fromFen = 0;
    long long toFen = 0;
    long long stepFen = 1;
};

// lowFen < highFen and steps > 0; otherwise throws StrategyError.
DefaultQuotes defaultQuotes(long long lowFen, long long highFen, long long steps);

}  // namespace bidsim::strategy
