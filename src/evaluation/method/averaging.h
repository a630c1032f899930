#pragma once

#include <array>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace bidsim::evaluation {

// The two figures an averaging rule is applied for. Only rule 5 places its
// factor differently between them.
enum class RuleUse { CostWarning, BasePrice };

// The list items of the two averaging-rule lists; the index is the rule number.
// A new rule is a new name here (the count follows) and its case in averaging.cpp.
inline constexpr std::array kAveragingRuleNames = {
    "去掉最高、最低报价后的算术平均值",
    "去掉最高、次高、最低报价后的算术平均值",
    "去掉最高、最低、次低报价后的算术平均值",
    "去掉最高、次高、最低、次低报价后的算术平均值",
    "直接对有效标进行算术平均值",
    "去掉最高、最低报价后的平均值再和最低价的求平均值",
};
inline constexpr int kAveragingRuleCount = static_cast<int>(kAveragingRuleNames.size());

// The entries at both ends of the sorted list: q[0], q[1], q[n-1] and q[n-2],
// found in one pass. Entries that do not exist (fewer than two values) stay
// infinite. With three values the middle one is both second lowest and
// second highest, as in the sorted list.
struct SortedEnds {
    double lowest = std::numeric_limits<double>::infinity();
    double secondLowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    double secondHighest = -std::numeric_limits<double>::infinity();
};
SortedEnds sortedEndsOf(std::span<const double> values);

// Whether averaging rule 0 to 5 gives a figure for `count` quotes: it must
// keep a non-zero number of quotes once it has taken away the ones it removes.
bool averagingRuleHasFigure(int rule, std::size_t count);

// What is wrong when averaging rule 0 to 5 has no figure for `count` quotes.
std::string averagingShortfall(RuleUse use, int rule, std::size_t count);

// Applies averaging rule 0 to 5 to the quotes (in sheet row order) with the
// rule factor: 1 - warning reduction / 100 for the cost warning value, the K
// factor for the evaluation base price. Throws EvaluationError, before any
// division, when the rule's divisor would be zero (or the list is too short
// for the quotes the rule removes); std::out_of_range for an unknown rule.
double applyAveragingRule(int rule, RuleUse use, std::span<const double> quotes, double factor);

// The same rule in exact arithmetic, for the methods that decide as decimals
// do; the caller has checked averagingRuleHasFigure.
class ExactNumber;
ExactNumber applyAveragingRuleExactly(int rule, RuleUse use, std::span<const ExactNumber> quotes,
                                      const ExactNumber& factor);

}  // namespace bidsim::evaluation
