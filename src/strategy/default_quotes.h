#pragma once

namespace bidsim::strategy {

// The quotes a strategy run offers before the user chooses any, in fen.
struct OfferedQuotes {
    long long from = 0;
    long long to = 0;
    long long step = 0;
};

// From the cost warning value `lowFen` to the upper limit price `highFen` in
// about `steps` steps, in figures a bidder would quote: the step is rounded up
// to 1, 2 or 5 × 10ⁿ 元 (at least 1 元) and the ends to whole steps within the
// range. A range narrower than one step keeps its own ends. Needs lowFen < highFen.
OfferedQuotes defaultOfferedQuotes(long long lowFen, long long highFen, int steps);

}  // namespace bidsim::strategy
