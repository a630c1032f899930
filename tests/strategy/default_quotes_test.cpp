#include <gtest/gtest.h>

#include "strategy/default_quotes.h"

namespace bidsim::strategy {
namespace {

TEST(DefaultQuotes, StepsAreFiguresABidderWouldChooseAndEndsWholeSteps) {
    struct Case {
        long long low, high;  // fen
        OfferedQuotes expected;
    };
    const Case cases[] = {
        // 8,928,849.50 to 10,000,000: 5,355.75 元 a step becomes 10,000 元.
        {892884950, 1000000000, {893000000, 1000000000, 1000000}},
        // 1,071,150.50 / 200 = 5,355.75 → 10,000; the same span elsewhere.
        {100000001, 207115051, {101000000, 207000000, 1000000}},
        // Exactly 200 steps of 2,000 元.
        {800000000, 840000000, {800000000, 840000000, 200000}},
        // Just over: the next figure, 5,000 元.
        {800000000, 840000100, {800000000, 840000000, 500000}},
        // A tiny range: at least 1 元 a step.
        {9999, 10999, {10000, 10900, 100}},
        // Narrower than one step: its own ends.
        {1001, 1050, {1001, 1050, 100}},
        // 95 to 83.28 元 in the worked example: 0.0586 元 → 1 元.
        {8328, 9500, {8400, 9500, 100}},
    };
    for (const Case& c : cases) {
        const OfferedQuotes got = defaultOfferedQuotes(c.low, c.high, 200);
        EXPECT_EQ(got.from, c.expected.from) << c.low << ".." << c.high;
        EXPECT_EQ(got.to, c.expected.to) << c.low << ".." << c.high;
        EXPECT_EQ(got.step, c.expected.step) << c.low << ".." << c.high;
    }
}

TEST(DefaultQuotes, EveryStepIsOneTwoOrFiveTimesAPowerOfTenYuan) {
    for (long long span = 1; span < 10'000'000'000LL; span = span * 3 + 7) {
        const OfferedQuotes got = defaultOfferedQuotes(50'000, 50'000 + span, 200);
        long long mantissa = got.step / 100;
        ASSERT_EQ(got.step % 100, 0) << span;
        while (mantissa % 10 == 0) mantissa /= 10;
        EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << got.step;
        EXPECT_GE(got.step * 200, span) << span;        // no more than 200 steps
        EXPECT_LT(got.step * 200, span * 5 + 20'000) << span;  // and never needlessly coarse
        EXPECT_GE(got.from, 50'000);
        EXPECT_LE(got.to, 50'000 + span);
    }
}

}  // namespace
}  // namespace bidsim::strategy
