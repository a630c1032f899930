// The steps that choose bids and compute figures from them: trimming and statistics.
#include <algorithm>
#include <cmath>

#include "evaluation/decimal_rules.h"
#include "evaluation/judgement.h"
#include "evaluation/trim_rules.h"

namespace bidsim::evaluation {

namespace {

// Sums the set's prices in set order and divides by the count; statistic calls it only after
// handling an empty set.
double meanOf(std::span<const BidInput> bids, const std::vector<int>& set) {
    double sum = 0;
    for (int i : set) sum += bids[static_cast<std::size_t>(i)].price;
    return sum / static_cast<double>(set.size());
}

// Sorts the caller's vector in place. For an even count it takes the mean of the two middle
// values, e.g. {4,1,3,2} gives (2+3)/2 = 2.5.
double medianOf(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// The bids an averaging rule keeps once it has taken away its highest and
// lowest ones (by position among equal prices); none when it takes no average.
void Judge::markStandardAverage(const std::vector<int>& set, int rule) {
    // The flag is set even when the early returns below mark no bid.
    j_.averages = true;
    const std::size_t n = set.size();
    if (n < 3) return;
    // Taken away at the top and at the bottom, by rule; rule 5 averages its lowest bid again.
    static constexpr std::size_t kHigh[] = {1, 2, 1, 2, 0, 1};
    static constexpr std::size_t kLow[] = {1, 1, 2, 2, 0, 0};
    // With exactly three bids, or a rule outside the table, one bid goes from each end, which
    // keeps the middle bid.
    std::size_t high = 1, low = 1;
    if (n > 3 && rule >= 0 && rule < kAveragingRuleCount) {
        high = kHigh[rule];
        low = kLow[rule];
    }
    // When nothing would remain, no bid is marked: e.g. rule 3 with four bids takes away 2 + 2 = 4
    // ≥ 4.
    if (high + low >= n) return;
    sorted_.assign(set.begin(), set.end());
    sortByPrice(sorted_);
    // sorted_ is ascending, so the kept positions run from low to n - high - 1. For example, n = 6
    // under rule 1 (high 2, low 1) marks positions 1 to 3.
    for (std::size_t k = low; k < n - high; ++k) j_.averaged[static_cast<std::size_t>(sorted_[k])] = 1;
}

// Sets one keep_ flag per row for the bids of `from` under the step's rule, then writes the kept
// rows to `into` in the order of `from`.
bool Judge::trim(const MethodStep& step) {
    const std::vector<int>& from = sets_[static_cast<std::size_t>(step.from)];
    std::vector<int>& into = sets_[static_cast<std::size_t>(step.into)];
    // keep_ spans every row so that any row index can be flagged; rows outside `from` stay 0.
    keep_.assign(bids_.size(), 0);
    const bool decimal = program_.decimalArithmetic;
    switch (step.trim) {
    case TrimRule::CountTable:
    case TrimRule::Percent: {
        sorted_.assign(from.begin(), from.end());
        sortByPrice(sorted_);
        KeptRange kept;
        if (step.trim == TrimRule::CountTable) {
            // The count and percent trims work on positions in the price-sorted list and return a
            // range of positions to keep, from first up to but not including last.
            kept = countTableTrim(sorted_.size(), values_->tables[static_cast<std::size_t>(step.table)]);
        } else {
            prices_.clear();
            for (int i : sorted_) prices_.push_back(bids_[static_cast<std::size_t>(i)].price);
            kept = percentTrim(prices_, value(step.trimPercent), value(step.minCount),
                               static_cast<TieAtCut>(word(step.tieAtCut)) == TieAtCut::Keep);
        }
        for (std::size_t k = kept.first; k < kept.last; ++k) keep_[static_cast<std::size_t>(sorted_[k])] = 1;
        break;
    }
    case TrimRule::Window: {
        // An empty bound expression stands for no bound on that side.
        const double low = step.low.empty() ? -HUGE_VAL : evaluate(step.low);
        const double high = step.high.empty() ? HUGE_VAL : evaluate(step.high);
        // A NaN bound stops the run as an out-of-range figure.
        if (std::isnan(low) || std::isnan(high)) return outOfRange(RangeFigure::Figure);
        // Each bound taken to 9 decimals once; binary arithmetic compares as it stands.
        const std::int64_t lowNano = toNano(low), highNano = toNano(high);
        for (int i : from) {
            const double price = bids_[static_cast<std::size_t>(i)].price;
            bool inside = false;
            // With decimal arithmetic, prices and bounds are compared as whole nanos. The strict
            // flags choose < over <= at each end.
            if (decimal) {
                const std::int64_t p = toNano(price);
                inside = (step.lowStrict ? lowNano < p : lowNano <= p) && (step.highStrict ? p < highNano : p <= highNano);
            } else {
                inside = (step.lowStrict ? low < price : low <= price) && (step.highStrict ? price < high : price <= high);
            }
            keep_[static_cast<std::size_t>(i)] = inside;
        }
        break;
    }
    case TrimRule::Series: {
        // Kept: the bids at least `seriesBelow` per cent under the upper limit.
        const double limit = j_.upperLimit;
        const double threshold = value(step.seriesBelow);
        const std::int64_t thresholdNano = toNano(threshold);
        for (int i : from) {
            // below is the per cent under the upper limit. For example, limit 200 and price 170
            // give 15, which is kept for any seriesBelow up to 15.
            const double below = (limit - bids_[static_cast<std::size_t>(i)].price) / limit * 100;
            keep_[static_cast<std::size_t>(i)] = decimal ? toNano(below) >= thresholdNano : below >= threshold;
        }
        break;
    }
    }
    // Kept bids in row order; `into` may be `from`.
    std::size_t count = 0;
    // In place, count never passes the read position, so each entry is read before any write can
    // reach it.
    if (&into == &from) {
        for (int i : from)
            if (keep_[static_cast<std::size_t>(i)]) into[count++] = i;
        into.resize(count);
    } else {
        into.clear();
        for (int i : from)
            if (keep_[static_cast<std::size_t>(i)]) into.push_back(i);
    }
    return true;
}

// Computes one figure from the set and stores it in j_.values at step.figure. When that slot is
// the base slot, the figure also becomes the base price and the stage reaches Base.
bool Judge::statistic(const MethodStep& step) {
    const std::vector<int>& set = sets_[static_cast<std::size_t>(step.from)];
    double figure = kNoValue;
    if (step.statistic == StatisticRule::StandardRule) {
        prices_.clear();
        for (int i : set) prices_.push_back(bids_[static_cast<std::size_t>(i)].price);
        const std::size_t count = prices_.size();
        if (count < 3) {
            // One or two bids give the lowest price. With no bids, the lowest stays infinite, and
            // the finiteness check below reports the base price out of range.
            figure = sortedEndsOf(prices_).lowest;
        } else if (count == 3) {
            // Three bids: the middle price, whatever rule and K factor were chosen.
            figure = applyAveragingRule(0, RuleUse::BasePrice, prices_, 1.0);
        } else {
            const int rule = word(step.basePriceRule);
            if (rule < 0 || rule >= kAveragingRuleCount) return outOfRange(RangeFigure::BasePrice, step.figure);
            if (!averagingRuleHasFigure(rule, count)) {
                // The rule, the use and the count are kept for the shortfall report before the run
                // ends.
                j_.shortfall = {rule, RuleUse::BasePrice, count};
                return end(JudgementEnd::RuleShortfall);
            }
            figure = applyAveragingRule(rule, RuleUse::BasePrice, prices_, value(step.kFactor));
        }
        // The marking uses rule 0 at three or fewer bids, the same rule the figure was computed
        // with.
        if (step.averaged && detailed_) markStandardAverage(set, count <= 3 ? 0 : word(step.basePriceRule));
    } else if (set.empty()) {
        // For the other statistics, an empty set takes the whenEmpty expression or ends the run
        // with no valid bid.
        if (step.whenEmpty.empty()) return end(JudgementEnd::NoValidBid);
        figure = evaluate(step.whenEmpty);
    } else {
        switch (step.statistic) {
        case StatisticRule::Mean: figure = meanOf(bids_, set); break;
        case StatisticRule::Lowest:
        case StatisticRule::SecondLowest: {
            sorted_.assign(set.begin(), set.end());
            sortByPrice(sorted_);
            // SecondLowest on a one-bid set falls back to the lowest price.
            const bool second = step.statistic == StatisticRule::SecondLowest && sorted_.size() > 1;
            figure = bids_[static_cast<std::size_t>(sorted_[second ? 1 : 0])].price;
            break;
        }
        case StatisticRule::GroupMedian: {
            sorted_.assign(set.begin(), set.end());
            sortByPrice(sorted_);
            // The average leaves out the highest and the lowest bid from 7 bids on.
            double sum = 0;
            std::size_t first = 0, last = sorted_.size();
            // From 7 bids on, sorted positions 1 to n-2 are averaged; with 7 bids that is
            // positions 1 to 5.
            if (sorted_.size() >= 7) ++first, --last;
            for (std::size_t k = first; k < last; ++k) sum += bids_[static_cast<std::size_t>(sorted_[k])].price;
            const double average = sum / static_cast<double>(last - first);
            // The band runs from bandLow to bandHigh times the average, in nanos. With average
            // 100, bandLow 0.9 and bandHigh 1.1, prices under 90 merge into one average and prices
            // over 110 into another.
            const std::int64_t low = toNano(value(step.bandLow) * average);
            const std::int64_t high = toNano(value(step.bandHigh) * average);
            double belowSum = 0, aboveSum = 0;
            int belowCount = 0, aboveCount = 0;
            prices_.clear();
            for (int i : sorted_) {
                const double price = bids_[static_cast<std::size_t>(i)].price;
                const std::int64_t nano = toNano(price);
                if (nano < low) {
                    belowSum += price;
                    ++belowCount;
                } else if (high < nano) {
                    aboveSum += price;
                    ++aboveCount;
                } else {
                    prices_.push_back(price);
                }
            }
            if (belowCount > 0) prices_.push_back(belowSum / belowCount);
            if (aboveCount > 0) prices_.push_back(aboveSum / aboveCount);
            // The median is taken over the in-band prices plus at most two group averages.
            figure = medianOf(prices_);
            break;
        }
        case StatisticRule::StandardRule: break;
        }
        if (step.averaged) {
            j_.averages = true;
            for (int i : set) j_.averaged[static_cast<std::size_t>(i)] = 1;
        }
    }
    // The flag is set on every path, including the standard rule.
    if (step.averaged) j_.averages = true;
    const bool base = step.figure == program_.baseSlot;
    // A non-finite figure is reported as the base price when it fills the base slot, otherwise as
    // a figure.
    if (!std::isfinite(figure)) return outOfRange(base ? RangeFigure::BasePrice : RangeFigure::Figure, step.figure);
    // With decimal arithmetic the stored figure is taken to 9 decimals through a nano round trip.
    if (program_.decimalArithmetic) figure = fromNano(toNano(figure));
    j_.values[static_cast<std::size_t>(step.figure)] = figure;
    if (base) {
        j_.basePrice = figure;
        j_.reached = JudgementStage::Base;
    }
    return true;
}

}  // namespace bidsim::evaluation
