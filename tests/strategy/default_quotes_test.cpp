#include <gtest/gtest.h>

#include <tuple>

#include "strategy/default_quotes.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {
namespace {

TEST(DefaultQuotes, StepsAreOneTwoOrFiveTimesAPowerOfTenAndQuotesStartOnAStep) {
    struct Case {
        long long low, high, steps;
        long long from, to, step;
    };
    const Case cases[] = {
        // 8,928,849.50 to 9,500,000 元: 2,855.76 元 a step at the least, so 5,000 元.
        {892884950, 950000000, 200, 893000000, 950000000, 500000},
        // A span of exactly 200 round steps (500 元) keeps that step and both ends.
        {90000000, 100000000, 200, 90000000, 100000000, 50000},
        // Just over 200 steps of 2,000 元 takes the next figure, 5,000 元.
        {90000000, 130000100, 200, 90000000, 130000100, 500000},
        {100, 300, 200, 100, 300, 1},          // 0.01 元 steps for a span of 2 元
        {101, 399, 200, 102, 399, 2},          // 2.98 元: 0.02 元, from the next even fen
        {0, 1000, 200, 0, 1000, 5},            // 10 元: 0.05 元
        {-250, 250, 200, -250, 250, 5},         // 5 元: 0.05 元, from the low end, a multiple of it
        {1, 2, 200, 1, 2, 1},
        {99999999999999989, 99999999999999999, 3, 99999999999999990, 99999999999999999, 5},
    };
    for (const Case& c : cases) {
        const DefaultQuotes r = defaultQuotes(c.low, c.high, c.steps);
        EXPECT_EQ(r.fromFen, c.from) << c.low << ".." << c.high;
        EXPECT_EQ(r.toFen, c.to) << c.low << ".." << c.high;
        EXPECT_EQ(r.stepFen, c.step) << c.low << ".." << c.high;
        EXPECT_LE((c.high - c.low) / r.stepFen, c.steps) << c.low << ".." << c.high;
    }
    for (auto [low, high, steps] : {std::tuple{5LL, 5LL, 200LL}, {6LL, 5LL, 200LL}, {0LL, 5LL, 0LL}}) {
        EXPECT_THROW(defaultQuotes(low, high, steps), StrategyError) << low << ".." << high;
    }
}

}  // namespace
}  // namespace bidsim::strategy
