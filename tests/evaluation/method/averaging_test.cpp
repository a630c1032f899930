/*
 * Checks the averaging rules applied to a list of quotes. sortedEndsOf is compared against a
 * literal neighbour-exchange sort on random lists with many equal entries. applyAveragingRule is
 * checked for each rule number against hand-worked figures, for both RuleUse values and for the
 * exact floating-point order of its operations. It is also checked for the EvaluationError message
 * raised before a division by zero, and for std::out_of_range on an unknown rule number.
 */
#include "evaluation/method/averaging.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/evaluation_types.h"

using namespace bidsim::evaluation;

namespace {

// The neighbour-exchange sort exactly as the rules are defined with: after
// step i, q[i] holds the smallest of q[i] .. q[n-1].
void literalExchangeSort(std::vector<double>& q) {
    const int n = static_cast<int>(q.size());
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = n - 1; j >= i + 1; --j) {
            // The strict > never swaps equal entries; {3, 3, 1} becomes {1, 3, 3} on the first
            // pass and stays so on the second.
            if (q[static_cast<std::size_t>(i)] > q[static_cast<std::size_t>(j)]) std::swap(q[static_cast<std::size_t>(i)], q[static_cast<std::size_t>(j)]);
        }
    }
}

// Forwards unchanged, so each check reads as rule(number, use, quotes, factor).
double rule(int number, RuleUse use, const std::vector<double>& quotes, double factor) {
    return applyAveragingRule(number, use, quotes, factor);
}

}  // namespace

// The rules are defined on the list sorted by neighbour exchange; the ends
// the run reads must be that list's ends, also with many equal entries.
TEST(SortedEnds, EqualTheEndsOfTheNeighbourExchangeOrder) {
    // The exchange order of {3, 3, 1} is {1, 3, 3}, so the second lowest, second highest and
    // highest all read 3.
    const SortedEnds small = sortedEndsOf(std::vector<double>{3, 3, 1});
    EXPECT_EQ(small.lowest, 1);
    EXPECT_EQ(small.secondLowest, 3);
    EXPECT_EQ(small.highest, 3);
    EXPECT_EQ(small.secondHighest, 3);
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        std::uniform_int_distribution<int> length(2, 40);
        std::uniform_int_distribution<int> value(-5, 5);  // few values: many equal entries
        std::vector<double> list(static_cast<std::size_t>(length(random)));
        // Halves from -2.5 to 2.5 are exact doubles, so EXPECT_EQ can compare them without
        // tolerance.
        for (double& v : list) v = value(random) * 0.5;
        std::vector<double> expected = list;
        literalExchangeSort(expected);
        const SortedEnds ends = sortedEndsOf(list);
        EXPECT_EQ(ends.lowest, expected.front());
        EXPECT_EQ(ends.secondLowest, expected[1]);
        EXPECT_EQ(ends.highest, expected.back());
        EXPECT_EQ(ends.secondHighest, expected[expected.size() - 2]);
    }
}

TEST(AveragingRules, QuotesWithSharedHighestPrice) {
    // 100, 90, 100, 80 in row order, F = 1, S = 370.
    const std::vector<double> quotes{100, 90, 100, 80};
    // Worked figures: rule 0 is (370 − 100 − 80) / 2 = 95; rule 1 is 370 − 100 − 100 − 80 = 90;
    // rule 2 is 370 − 100 − 80 − 90 = 100; rule 4 is 370 / 4 = 92.5; rule 5 is (80 + 95) / 2 =
    // 87.5. Rule 3 is left out because four quotes make its divisor zero.
    const std::pair<int, double> expected[] = {{0, 95}, {1, 90}, {2, 100}, {4, 92.5}, {5, 87.5}};
    for (auto [number, figure] : expected) {
        EXPECT_DOUBLE_EQ(rule(number, RuleUse::CostWarning, quotes, 1.0), figure) << "rule " << number;
        EXPECT_DOUBLE_EQ(rule(number, RuleUse::BasePrice, quotes, 1.0), figure) << "rule " << number;
    }
}

TEST(AveragingRules, EdgeCases) {
    // (60 − 30 − 10) / 1 = 20, times 0.95 gives 19.
    EXPECT_DOUBLE_EQ(rule(0, RuleUse::CostWarning, {10, 20, 30}, 0.95), 19);
    // Rule 3 with three quotes removes the middle one twice and divides by -1.
    EXPECT_DOUBLE_EQ(rule(3, RuleUse::CostWarning, {10, 20, 30}, 1.0), 20);
    // Row order does not change the result: 20 × 0.9 = 18.
    EXPECT_DOUBLE_EQ(rule(3, RuleUse::CostWarning, {30, 10, 20}, 0.9), 18);
    // 140 − 50 − 20 − 30 = 40 over one remaining quote.
    EXPECT_DOUBLE_EQ(rule(2, RuleUse::BasePrice, {50, 40, 30, 20}, 1.0), 40);
    // 175 − 50 − 40 − 20 − 30 = 35 over one remaining quote.
    EXPECT_DOUBLE_EQ(rule(3, RuleUse::BasePrice, {50, 40, 30, 20, 35}, 1.0), 35);
    for (int number : {0, 1, 2, 4, 5}) EXPECT_DOUBLE_EQ(rule(number, RuleUse::BasePrice, {100, 100, 100, 100}, 1.0), 100);
    // The exact operation order of the example run: (424 - 91 - 70) / 3 * 0.95.
    EXPECT_EQ(rule(0, RuleUse::CostWarning, {90, 88, 85, 70, 91}, 1 - 5.0 / 100), (424.0 - 91 - 70) / 3 * 0.95);
    // 60 / 3 = 20, times 1.1 gives 22.
    EXPECT_DOUBLE_EQ(rule(4, RuleUse::BasePrice, {10, 20, 30}, 1.1), 22);
}

TEST(AveragingRules, RuleFivePlacesItsFactorDifferentlyForTheTwoFigures) {
    // Trimmed average 95, lowest 80.
    const std::vector<double> quotes{100, 90, 100, 80};
    // Factor on the average only: 80 + 85.5 = 165.5, halved gives 82.75.
    EXPECT_DOUBLE_EQ(rule(5, RuleUse::CostWarning, quotes, 0.9), (80 + 95 * 0.9) / 2);  // 82.75
    // Factor on the whole mean: 175 / 2 = 87.5, times 0.9 gives 78.75.
    EXPECT_DOUBLE_EQ(rule(5, RuleUse::BasePrice, quotes, 0.9), (80 + 95) / 2.0 * 0.9);   // 78.75
}

TEST(AveragingRules, ZeroDivisorIsReportedBeforeDividing) {
    struct Case {
        int number;
        RuleUse use;
        std::vector<double> quotes;
        std::string message;
    };
    const Case cases[] = {
        {1, RuleUse::CostWarning, {10, 20, 30},
         "计算成本警戒值时除数为零：去掉最高、次高、最低报价后的算术平均值需要至少4家有效标，现有3家"},
        {2, RuleUse::CostWarning, {10, 20, 30},
         "计算成本警戒值时除数为零：去掉最高、最低、次低报价后的算术平均值需要至少4家有效标，现有3家"},
        {3, RuleUse::CostWarning, {10, 20, 30, 40},
         "计算成本警戒值时除数为零：去掉最高、次高、最低、次低报价后的算术平均值需要至少5家有效标，现有4家"},
        {3, RuleUse::BasePrice, {10, 20, 30, 40},
         "计算评标基准价时除数为零：去掉最高、次高、最低、次低报价后的算术平均值需要至少5家有效标，现有4家"},
        {0, RuleUse::BasePrice, {10, 20}, "计算评标基准价时除数为零：去掉最高、最低报价后的算术平均值需要至少3家有效标，现有2家"},
        {4, RuleUse::BasePrice, {}, "计算评标基准价时除数为零：直接对有效标进行算术平均值需要至少1家有效标，现有0家"},
        {1, RuleUse::BasePrice, {10, 20}, "计算评标基准价时有效标不足：去掉最高、次高、最低报价后的算术平均值需要至少4家有效标，现有2家"},
    };
    // A case that returns a figure is a failure; any exception other than EvaluationError escapes
    // the loop and errors the whole test.
    for (const Case& c : cases) {
        try {
            rule(c.number, c.use, c.quotes, 1.0);
            ADD_FAILURE() << "rule " << c.number << " gave a figure";
        } catch (const EvaluationError& e) {
            // The whole message text is compared, so any change to its wording fails here.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Rule numbers run from 0 to 5 here; 6 must throw std::out_of_range.
    EXPECT_THROW(rule(6, RuleUse::BasePrice, {1, 2, 3, 4}, 1.0), std::out_of_range);
}
