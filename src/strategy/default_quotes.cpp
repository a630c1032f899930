#include "strategy/default_quotes.h"

#include <initializer_list>
#include <limits>

#include "strategy/strategy_types.h"

namespace bidsim::strategy {

namespace {

// The smallest of 1, 2, 5, 10, 20, 50, … not below `at least`.
long long roundStepOf(long long atLeast) {
    for (long long power = 1;; power *= 10) {
        for (long long figure : {1, 2, 5}) {
            if (figure * power >= atLeast) return figure * power;
        }
        if (power > std::numeric_limits<long long>::max() / 100) return power * 10;
    }
}

// value / divisor rounded towards plus infinity; divisor > 0.
long long ceilingDivision(long long value, long long divisor) {
    const long long quotient = value / divisor;
    return quotient + (value % divisor > 0 ? 1 : 0);
}

}  // namespace

DefaultQuotes defaultQuotes(long long lowFen, long long highFen, long long steps) {
    if (steps <= 0 || lowFen >= highFen) throw StrategyError("报价范围的起点必须小于终点");
    // Both ends lie within what a price cell holds, so the span does not overflow.
    const long long span = highFen - lowFen;
    DefaultQuotes range;
    range.stepFen = roundStepOf(ceilingDivision(span, steps));
    range.fromFen = ceilingDivision(lowFen, range.stepFen) * range.stepFen;
    range.toFen = highFen;
    return range;
}

}  // namespace bidsim::strategy
