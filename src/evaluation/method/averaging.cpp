/*
 * Applies six averaging rules that turn a list of quotes into a cost warning value or an
 * evaluation base price, once in doubles and once in exact arithmetic. sortedEndsOf finds the two
 * lowest and two highest quotes in one pass. Each rule subtracts the quotes it takes away from the
 * row-order total and divides by the number left. kRemovedQuotes holds how many quotes each rule
 * takes away. keepsQuotes, through averagingRuleHasFigure or requireDivisor, decides before any
 * division whether the rule has a figure. Callers either check first or catch EvaluationError
 * carrying the averagingShortfall message.
 */
#include "evaluation/method/averaging.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "evaluation/evaluation_types.h"
#include "evaluation/method/exact_number.h"

namespace bidsim::evaluation {

SortedEnds sortedEndsOf(std::span<const double> values) {
    SortedEnds e;
    for (double v : values) {
        // The strict comparison sends a repeated lowest value to secondLowest: {5,5} gives lowest
        // 5 and secondLowest 5.
        if (v < e.lowest) {
            e.secondLowest = e.lowest;
            e.lowest = v;
        } else if (v < e.secondLowest) {
            e.secondLowest = v;
        }
        // This test is separate from the one above, so a single value is both lowest and highest.
        if (v > e.highest) {
            e.secondHighest = e.highest;
            e.highest = v;
        } else if (v > e.secondHighest) {
            e.secondHighest = v;
        }
    }
    return e;
}

namespace {

// The total of the quotes added in row order, rounded after each addition.
double sumInRowOrder(std::span<const double> quotes) {
    double sum = 0.0;
    for (double q : quotes) sum += q;
    return sum;
}

// Only the cost warning use gets the first name; every other use gets the base price name.
std::string figureName(RuleUse use) { return use == RuleUse::CostWarning ? "成本警戒值" : "评标基准价"; }

// The rule divides by the number of quotes left once `removed` of them are
// taken away; that number must not be zero, and the list must hold the quotes
// to take away.
constexpr std::size_t kRemovedQuotes[kAveragingRuleCount] = {2, 3, 3, 4, 0, 2};

// The count must exceed the number of quotes taken away. Rule 4 takes none, so any non-empty list
// passes, while rule 1 needs at least 4 quotes.
bool keepsQuotes(std::size_t count, std::size_t removed) {
    return count > removed || (count == removed - 1 && removed == 4);  // rule 3 with n = 3 divides by -1
}

void requireDivisor(RuleUse use, int rule, std::size_t count, std::size_t removed) {
    if (!keepsQuotes(count, removed)) throw EvaluationError(averagingShortfall(use, rule, count));
}

}  // namespace

std::string averagingShortfall(RuleUse use, int rule, std::size_t count) {
    const std::size_t removed = kRemovedQuotes[rule];
    // A count equal to the number taken away means a zero divisor; any other failure means too few
    // quotes. The message asks for one more quote than the rule takes away.
    const std::string problem = count == removed ? "时除数为零：" : "时有效标不足：";
    return "计算" + figureName(use) + problem + kAveragingRuleNames[rule] + "需要至少" + std::to_string(removed + 1) +
           "家有效标，现有" + std::to_string(count) + "家";
}

bool averagingRuleHasFigure(int rule, std::size_t count) {
    return rule >= 0 && rule < kAveragingRuleCount && keepsQuotes(count, kRemovedQuotes[rule]);
}

double applyAveragingRule(int rule, RuleUse use, std::span<const double> quotes, double factor) {
    const std::size_t count = quotes.size();
    const double n = static_cast<double>(count);
    switch (rule) {
        case 0: {
            requireDivisor(use, rule, count, 2);
            const SortedEnds e = sortedEndsOf(quotes);
            // For example, quotes 10, 20, 30 and 40 give (100 - 40 - 10) / 2 = 25, times the
            // factor.
            return (sumInRowOrder(quotes) - e.highest - e.lowest) / (n - 2) * factor;
        }
        case 1: {
            requireDivisor(use, rule, count, 3);
            const SortedEnds e = sortedEndsOf(quotes);
            return (sumInRowOrder(quotes) - e.highest - e.secondHighest - e.lowest) / (n - 3) * factor;
        }
        case 2: {
            requireDivisor(use, rule, count, 3);
            const SortedEnds e = sortedEndsOf(quotes);
            return (sumInRowOrder(quotes) - e.lowest - e.secondLowest - e.highest) / (n - 3) * factor;
        }
        case 3: {
            requireDivisor(use, rule, count, 4);
            const SortedEnds e = sortedEndsOf(quotes);
            return (sumInRowOrder(quotes) - e.lowest - e.secondLowest - e.highest - e.secondHighest) / (n - 4) *
                   factor;
        }
        case 4:
            requireDivisor(use, rule, count, 0);
            // Rule 4 scales the plain mean of all the quotes.
            return factor * (sumInRowOrder(quotes) / n);
        case 5: {
            requireDivisor(use, rule, count, 2);
            const SortedEnds e = sortedEndsOf(quotes);
            const double trimmedAverage = (sumInRowOrder(quotes) - e.highest - e.lowest) / (n - 2);
            if (use == RuleUse::CostWarning) {
                // The warning reduction applies to the trimmed average only.
                const double reducedAverage = trimmedAverage * factor;
                // With quotes 10, 20, 30 and 40, the trimmed average is 25. The cost warning gives
                // (10 + 25·f) / 2, while the base price below gives (10 + 25) / 2 · k = 17.5k.
                return (e.lowest + reducedAverage) / 2;
            }
            // The K factor applies to the whole mean.
            return (e.lowest + trimmedAverage) / 2 * factor;
        }
        default:
            throw std::out_of_range("averaging rule " + std::to_string(rule) + " does not exist");
    }
}

ExactNumber applyAveragingRuleExactly(int rule, RuleUse use, std::span<const ExactNumber> quotes,
                                      const ExactNumber& factor) {
    const std::size_t count = quotes.size();
    // The check runs before the scan, so a list the rule cannot use throws before any quote is
    // indexed.
    requireDivisor(use, rule, count, rule >= 0 && rule < kAveragingRuleCount ? kRemovedQuotes[rule] : 0);
    // The ends of the sorted list, as sortedEndsOf finds them.
    std::size_t lowest = 0, secondLowest = 0, highest = 0, secondHighest = 0;
    bool two = false;
    // Tracks positions rather than values, so no infinities are needed. The first pair fills both
    // second positions; with a single quote every position stays 0. A tie with the lowest or
    // highest goes to the second position, as in sortedEndsOf.
    for (std::size_t k = 1; k < count; ++k) {
        const ExactNumber& q = quotes[k];
        if (!two) {
            if (q < quotes[lowest]) secondLowest = lowest, lowest = k;
            else secondLowest = k;
            if (q > quotes[highest]) secondHighest = highest, highest = k;
            else secondHighest = k;
            two = true;
            continue;
        }
        if (q < quotes[lowest]) secondLowest = lowest, lowest = k;
        else if (q < quotes[secondLowest]) secondLowest = k;
        if (q > quotes[highest]) secondHighest = highest, highest = k;
        else if (q > quotes[secondHighest]) secondHighest = k;
    }
    ExactNumber sum;
    for (const ExactNumber& q : quotes) sum = sum + q;
    const ExactNumber low = quotes[lowest], high = quotes[highest];
    // Divides by count minus the number taken away, as a signed 64-bit value.
    auto over = [&](const ExactNumber& total, std::size_t removed) {
        return total / ExactNumber(static_cast<std::int64_t>(count) - static_cast<std::int64_t>(removed));
    };
    switch (rule) {
    case 0: return over(sum - high - low, 2) * factor;
    case 1: return over(sum - high - quotes[secondHighest] - low, 3) * factor;
    case 2: return over(sum - low - quotes[secondLowest] - high, 3) * factor;
    case 3: return over(sum - low - quotes[secondLowest] - high - quotes[secondHighest], 4) * factor;
    case 4: return sum / ExactNumber(static_cast<std::int64_t>(count)) * factor;
    case 5: {
        const ExactNumber trimmedAverage = over(sum - high - low, 2);
        const ExactNumber two2(2);
        // The warning reduction applies to the trimmed average only, the K factor to the whole mean.
        if (use == RuleUse::CostWarning) return (low + trimmedAverage * factor) / two2;
        return (low + trimmedAverage) / two2 * factor;
    }
    default: throw std::out_of_range("averaging rule " + std::to_string(rule) + " does not exist");
    }
}

}  // namespace bidsim::evaluation
