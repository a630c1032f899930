#include "strategy/default_quotes.h"

#include <algorithm>

namespace bidsim::strategy {

namespace {

constexpr long long kFenPerYuan = 100;

// The smallest of 1, 2, 5 × 10ⁿ 元 (n ≥ 0) that is at least `fen`.
long long roundStepUp(long long fen) {
    for (long long decade = kFenPerYuan;; decade *= 10) {
        for (long long factor : {1, 2, 5}) {
            if (factor * decade >= fen) return factor * decade;
        }
    }
}

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

OfferedQuotes defaultOfferedQuotes(long long lowFen, long long highFen, int steps) {
    const long long span = highFen - lowFen;
    const long long raw = (span + steps - 1) / std::max(1, steps);
    const long long step = roundStepUp(std::max(1LL, raw));
    const long long from = -floorDiv(-lowFen, step) * step;  // the first whole step at or above the low end
    const long long to = floorDiv(highFen, step) * step;
    if (from >= to) return {lowFen, highFen, step};
    return {from, to, step};
}

}  // namespace bidsim::strategy
