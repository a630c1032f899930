// Each kind of step on its edge cases: trimming at equal prices and when it
// would empty the set, windows without a bid, band edges, score caps and
// floors, whole per-cent steps, half-up rounding and ties in the award.
#include <gtest/gtest.h>

#include "evaluation/method/score_curves.h"
#include "evaluation/method/trim_rules.h"
#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

using testing::preset;
using testing::runMethod;

// By these cases a table row reads {from count, bids dropped from the high end, bids dropped from
// the low end}, and KeptRange is the half-open index range [first, last) left in the sorted
// prices.
TEST(CountTableTrim, TheRowWithTheLargestFromCountAtMostNApplies) {
    const std::vector<std::vector<double>> table = {{0, 0, 0}, {4, 1, 1}, {10, 2, 1}};
    struct Case {
        std::size_t n;
        KeptRange kept;
    };
    // n = 3 is under the second row's from count of 4, so row {0, 0, 0} keeps [0, 3). n = 9 still
    // uses {4, 1, 1}, giving [1, 8). n = 10 equals the last row's from count, so that row applies:
    // one dropped low and two high gives [1, 8). n = 12 gives [1, 10).
    for (const Case& c : {Case{3, {0, 3}}, Case{4, {1, 3}}, Case{9, {1, 8}}, Case{10, {1, 8}}, Case{12, {1, 10}}}) {
        const KeptRange kept = countTableTrim(c.n, table);
        EXPECT_EQ(kept.first, c.kept.first) << c.n;
        EXPECT_EQ(kept.last, c.kept.last) << c.n;
    }
}

// Row {2, 1, 1} would drop one low and one high bid out of two, leaving none. The range falls back
// to all of them, [0, 2).
TEST(CountTableTrim, DropsNothingWhenItWouldDropEveryBid) {
    const KeptRange kept = countTableTrim(2, {{0, 0, 0}, {2, 1, 1}});
    EXPECT_EQ(kept.first, 0u);
    EXPECT_EQ(kept.last, 2u);
}

// c is the number of bids dropped at each end, taken as a share of the count. The cases pin a few
// things: a three-bid set is left whole; below minCount only the single highest bid goes; a
// fractional c rounds half up; and c is cut back when 2c would reach n.
TEST(PercentTrim, CasesByCountAndTies) {
    struct Case {
        const char* what;
        std::vector<double> sorted;
        double percent, minCount;
        bool keepTies;
        KeptRange kept;
    };
    // Price 2 sits at indexes 1 and 2, and 8 at indexes 8 and 9. With c = 2 the low cut falls
    // between two equal prices, while both 8s are dropped together.
    const std::vector<double> ten = {1, 2, 2, 3, 4, 5, 6, 7, 8, 8};
    // Case by case: 20 % of 10 is 2, giving [2, 8), or [1, 8) when the 2 at index 1 ties the kept
    // 2. 25 % of 10 is 2.5, which rounds up to 3, giving [3, 7). 50 % of 7 is 3.5, which rounds to
    // 4. Since 8 >= 7, c becomes (7 - 1) / 2 = 3 and one bid is left, [3, 4).
    const Case cases[] = {
        {"three bids: none dropped", {1, 2, 3}, 20, 0, true, {0, 3}},
        {"under minCount: the one highest", {1, 2, 3, 4, 5}, 20, 7, true, {0, 4}},
        {"c = 2 by position", ten, 20, 7, false, {2, 8}},
        {"c = 2, a tie at the low cut is kept", ten, 20, 7, true, {1, 8}},
        {"2.5 rounds half up to 3", ten, 25, 7, false, {3, 7}},
        {"2c >= n: c = (n - 1) / 2", {1, 2, 3, 4, 5, 6, 7}, 50, 7, false, {3, 4}},
    };
    for (const Case& c : cases) {
        const KeptRange kept = percentTrim(c.sorted, c.percent, c.minCount, c.keepTies);
        EXPECT_EQ(kept.first, c.kept.first) << c.what;
        EXPECT_EQ(kept.last, c.kept.last) << c.what;
    }
}

TEST(PercentTrim, TieAtCutKeepAndDropThroughTheMethod) {
    // 10 bids, c = 2: the two highest are 990 and 990 against a kept 920 (both
    // dropped either way); at the low end 800 and 850 against a kept 850.
    const std::vector<double> prices = {800, 850, 850, 870, 880, 890, 900, 920, 990, 990};
    // With no overrides the preset keeps a tie at the cut. The second run switches tieAtCut to
    // drop.
    const auto keep = runMethod(preset("percent-trim"), prices);
    const auto drop = runMethod(preset("percent-trim"), prices, {{"tieAtCut", "drop"}});
    // keep: 850 850 870 880 890 900 920 → 6160 / 7 = 880; drop: 850 870 880 890 900 920 → 5310 / 6 = 885.
    EXPECT_NEAR(keep.judgement.basePrice, 880, 1e-9);
    EXPECT_NEAR(drop.judgement.basePrice, 885, 1e-9);
    // Index 1 is the first 850. It is averaged only when ties are kept; under drop it goes by
    // position while index 2 stays in.
    EXPECT_TRUE(keep.judgement.averaged[1] && keep.judgement.averaged[2]);
    EXPECT_TRUE(!drop.judgement.averaged[1] && drop.judgement.averaged[2]);
}

TEST(WindowTrim, AnEmptyWindowFallsBackToTheFirstAverage) {
    // A zero-width window around A1 = 2830/3 holds no bid: A2 = A1, shown as its nearest double.
    const auto run = runMethod(preset("second-average"), {700, 900, 950, 1000, 980},
                               {{"windowBelow", "0"}, {"windowAbove", "0"}});
    // The empty window must not end the run; it only falls back.
    ASSERT_EQ(run.judgement.end, JudgementEnd::Completed);
    // 2830 = 900 + 950 + 980, the middle three of the five prices. An exact comparison checks that
    // A2 is A1 itself and not a recomputed value.
    EXPECT_EQ(run.judgement.basePrice, 2830.0 / 3);
    // The window holds no bid, so none of the five is flagged as averaged.
    for (char averaged : run.judgement.averaged) EXPECT_FALSE(averaged);
}

TEST(SeriesTrim, ABidExactlyT1UnderTheLimitBelongsToSeriesB) {
    // 870 is exactly 13 % under 1000: series B, averaged; 871 is in series A.
    const auto run = runMethod(preset("group-median"), {870, 871, 800, 820});
    // Index 0 is 870, which lands in series B and is averaged. Index 1 is 871, which stays in
    // series A.
    EXPECT_TRUE(run.judgement.averaged[0]);
    EXPECT_FALSE(run.judgement.averaged[1]);
}

TEST(GroupMedian, BandEdgesBelongToTheBand) {
    // B = 900, 1000, 1100 (limit 2000, t1 13; 1800 is series A): avg = 1000,
    // the band [900, 1100] holds all three as groups of their own: M = 1000.
    const auto inside = runMethod(preset("group-median"), {900, 1000, 1100, 1800}, {}, 2000);
    EXPECT_NEAR(inside.figure("M"), 1000, 1e-9);
    // 875 = 3500 / 4, and the band is 0.9 × 875 to 1.1 × 875. No bid falls inside it. The lower
    // pair and the upper pair each form one group, and the median of the two group values 725 and
    // 1025 is 875.
    const auto below = runMethod(preset("group-median"), {700, 750, 1000, 1050}, {}, 2000);
    // avg = 875: band [787.5, 962.5]: 700, 750 → one group 725; 1000, 1050 → one group 1025; M = 875.
    EXPECT_NEAR(below.figure("M"), 875, 1e-9);
}

TEST(ScoreCurve, CapsFloorsStepsAndRounding) {
    struct Case {
        const char* what;
        double price, base;
        CurveSettings settings;
        double score;
    };
    // Builds default CurveSettings and applies one change to them, so each case states only how it
    // differs from the defaults.
    auto with = [](auto change) {
        CurveSettings s;
        change(s);
        return s;
    };
    // Points are {deviation in per cent, score} pairs. Deviations beyond the end points follow
    // leftSlope and rightSlope.
    const std::vector<std::vector<double>> points = {{-10, 80}, {0, 100}, {5, 80}, {10, 65}};
    auto curve = [&](CurveSettings& s) {
        s.curve = ScoreCurve::Curve;
        s.points = &points;
        s.leftSlope = 1;
        s.rightSlope = -2;
    };
    // Traces under the defaults (1 point per per cent above, 0.5 below): 20 % above would cost 20,
    // capped to 10. 50 % below would cost 25, capped to 5. 150 % above gives −50 with no floor.
    // Ratio gives 100 × 1000 / 800 = 125. Ceil on −2.3 % counts 3 per cent below, for 98.5.
    // 1012.36 is 1.236 %, taken as 1.2, for 98.8. Curve cases: −12 % gives 80 − 2 = 78; −5 % is
    // halfway between 80 and 100; 7 % gives 80 − 3 × 2 = 74; 12 % gives 65 − 2 × 2 = 61.
    const Case cases[] = {
        {"above: 1 point per per cent", 1020, 1000, {}, 98},
        {"below: half a point", 980, 1000, {}, 99},
        {"the above deduction capped", 1200, 1000, with([](CurveSettings& s) { s.maxAboveDeduction = 10; }), 90},
        {"the below deduction capped", 500, 1000, with([](CurveSettings& s) { s.maxBelowDeduction = 5; }), 95},
        {"the score floor", 1600, 1000, with([](CurveSettings& s) { s.minScore = 60; }), 60},
        {"no floor set: below 0", 2500, 1000, with([](CurveSettings& s) { s.minScore = kNoValue; }), -50},
        {"ratio capped at its maximum", 800, 1000,
         with([](CurveSettings& s) { s.curve = ScoreCurve::Ratio; s.maxScore = 100; }), 100},
        {"ratio uncapped", 800, 1000, with([](CurveSettings& s) { s.curve = ScoreCurve::Ratio; }), 125},
        {"ceil: 2.3 % counts as 3", 1023, 1000, with([](CurveSettings& s) { s.percentStep = PercentStep::Ceil; }), 97},
        {"floor: 2.3 % counts as 2", 1023, 1000, with([](CurveSettings& s) { s.percentStep = PercentStep::Floor; }), 98},
        {"ceil below keeps the sign", 977, 1000, with([](CurveSettings& s) { s.percentStep = PercentStep::Ceil; }), 98.5},
        {"exactly 2 % stays 2 under ceil", 1.122, 1.1, with([](CurveSettings& s) { s.percentStep = PercentStep::Ceil; }), 98},
        {"99.495 rounds half up", 98.99, 100, {}, 99.5},
        {"one decimal: 96.45 to 96.5", 1035.5, 1000, with([](CurveSettings& s) { s.scoreDecimals = 1; }), 96.5},
        {"deviation to 1 decimal first", 1012.36, 1000,
         with([](CurveSettings& s) { s.deviationDecimals = 1; }), 98.8},
        {"curve left of the points", 880, 1000, with(curve), 78},
        {"curve between points", 950, 1000, with(curve), 90},
        {"curve between later points", 1070, 1000, with(curve), 74},
        {"curve right of the points", 1120, 1000, with(curve), 61},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so results such as 98.5 from a
    // division pass without exact bits.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(curveScore(c.price, c.base, c.settings), c.score) << c.what;
}

TEST(Award, TiesGoToTheLowerPriceThenTheUpperRow) {
    // limit-draw with r = 50 under a 2000 limit: D = 1000.
    struct Case {
        const char* what;
        std::vector<double> prices;
        const char* award;
        int first, second;
    };
    const Case cases[] = {
        // 990 and 1005 both score 99.5.
        {"equal scores: lower price", {1005, 990, 1500, 1600}, "score", 1, 0},
        {"equal scores and prices: upper row", {1500, 990, 990, 1600}, "score", 1, 2},
        {"lowest price, upper row on a tie", {990, 980, 980, 1600}, "lowest", 1, 2},
        {"closest: 900 and 1100 as close, lower price", {1100, 900, 1500, 1600}, "closest", 1, 0},
        {"closest: equal prices, upper row", {1500, 1000, 1000, 1600}, "closest", 1, 2},
    };
    for (const Case& c : cases) {
        // r and award override the preset; the limit is given as 2000.
        const auto run = runMethod(preset("limit-draw"), c.prices, {{"r", "50"}, {"award", c.award}}, 2000);
        ASSERT_EQ(run.judgement.end, JudgementEnd::Completed) << c.what;
        // Every row other than the expected first and second must stay plain Valid.
        for (std::size_t i = 0; i < c.prices.size(); ++i) {
            const RowVerdict expected = static_cast<int>(i) == c.first    ? RowVerdict::First
                                        : static_cast<int>(i) == c.second ? RowVerdict::Second
                                                                          : RowVerdict::Valid;
            EXPECT_EQ(run.judgement.verdicts[i], expected) << c.what << ", bid " << i + 1;
        }
    }
}

TEST(Validity, LimitRuleAndFloors) {
    // Limit 1000: above (default) keeps 1000, atOrAbove drops it; a ratio floor of 85 % drops 849.
    const std::vector<double> prices = {849, 850, 1000, 900};
    const auto above = runMethod(preset("lowest"), prices);
    // With the default rule, a price equal to the limit stays valid.
    EXPECT_EQ(above.judgement.verdicts[2], RowVerdict::Valid);
    const auto atOrAbove = runMethod(preset("lowest"), prices, {{"limitRule", "atOrAbove"}});
    EXPECT_EQ(atOrAbove.judgement.verdicts[2], RowVerdict::AboveLimit);
    const auto floored = runMethod(preset("lowest"), prices, {{"floor", "ratio"}});
    EXPECT_EQ(floored.judgement.verdicts[0], RowVerdict::BelowFloor);
    EXPECT_DOUBLE_EQ(floored.judgement.floorRatio, 85);
    // 850 is exactly 85 % of 1000, so it is not below the floor. As the lowest valid price it is
    // named first.
    EXPECT_EQ(floored.judgement.verdicts[1], RowVerdict::First);
}

TEST(Validity, NoValidBidEndsTheRun) {
    // Every price lies above the limit that runMethod uses when none is given, so none survives
    // validity.
    const auto run = runMethod(preset("trimmed-mean"), {1100, 1200, 1300, 1400});
    EXPECT_EQ(run.judgement.end, JudgementEnd::NoValidBid);
    EXPECT_EQ(run.judgement.validCount, 0u);
}

}  // namespace
}  // namespace bidsim::evaluation
