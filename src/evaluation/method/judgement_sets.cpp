// The steps that choose bids and compute figures from them: trimming and statistics.
#include <algorithm>
#include <cmath>

#include "evaluation/method/judgement.h"
#include "evaluation/method/trim_rules.h"

namespace bidsim::evaluation {

namespace {

// Arithmetic mean of the set's prices in binary arithmetic; the only caller reaches it with a
// non-empty set.
double meanOf(std::span<const BidInput> bids, const std::vector<int>& set) {
    double sum = 0;
    for (int i : set) sum += bids[static_cast<std::size_t>(i)].price;
    return sum / static_cast<double>(set.size());
}

// Sorts the values in place, then takes the middle one, or the mean of the two middle ones for an
// even count: {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives 2.5. Its caller always passes at least
// one value.
double medianOf(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// The bids an averaging rule keeps once it has taken away its highest and
// lowest ones (by position among equal prices); none when it takes no average.
void Judge::markStandardAverage(const std::vector<int>& set, int rule) {
    // Set even when too few bids leave nothing to mark, so the method still counts as having an
    // average.
    j_.averages = true;
    const std::size_t n = set.size();
    if (n < 3) return;
    // Taken away at the top and at the bottom, by rule; rule 5 averages its lowest bid again.
    static constexpr std::size_t kHigh[] = {1, 2, 1, 2, 0, 1};
    static constexpr std::size_t kLow[] = {1, 1, 2, 2, 0, 0};
    // Exactly three bids, or a rule outside the table, take one bid away at each end, leaving only
    // the middle bid marked. Example: rule 3 on 6 bids drops the two highest and the two lowest
    // and marks the 3rd and 4th lowest.
    std::size_t high = 1, low = 1;
    if (n > 3 && rule >= 0 && rule < kAveragingRuleCount) {
        high = kHigh[rule];
        low = kLow[rule];
    }
    // Nothing is marked when the rule would take away every bid, as rule 3 does on 4 bids.
    if (high + low >= n) return;
    sorted_.assign(set.begin(), set.end());
    sortByPrice(sorted_);
    // Bids are marked by their position in price order, so among equal prices the order
    // sortByPrice gives decides which of them count as taken away.
    for (std::size_t k = low; k < n - high; ++k) j_.averaged[static_cast<std::size_t>(sorted_[k])] = 1;
}

// Filters the set `from` into the set `into` by the step's trim rule. Each kept bid is marked in
// keep_, which is sized to all bids, and then keepMarked copies the marked bids in row order. The
// count-table and percent rules keep a range of positions in price order; the window and series
// rules test each price, and decimal methods hand those two rules to their exact versions.
bool Judge::trim(const MethodStep& step) {
    const std::vector<int>& from = sets_[static_cast<std::size_t>(step.from)];
    std::vector<int>& into = sets_[static_cast<std::size_t>(step.into)];
    keep_.assign(bids_.size(), 0);
    switch (step.trim) {
    case TrimRule::CountTable:
    case TrimRule::Percent: {
        sorted_.assign(from.begin(), from.end());
        sortByPrice(sorted_);
        KeptRange kept;
        if (step.trim == TrimRule::CountTable) {
            // The count table gives the range of sorted positions to keep from the number of bids
            // alone.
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
        if (decimal()) return trimWindowExactly(step);
        // An empty bound leaves that side open. A NaN bound ends the run as out of range, but an
        // infinite one is allowed and simply keeps or drops every bid on that side.
        const double low = step.low.empty() ? -HUGE_VAL : evaluate(step.low);
        const double high = step.high.empty() ? HUGE_VAL : evaluate(step.high);
        if (std::isnan(low) || std::isnan(high)) return outOfRange(RangeFigure::Figure);
        for (int i : from) {
            const double price = bids_[static_cast<std::size_t>(i)].price;
            keep_[static_cast<std::size_t>(i)] =
                (step.lowStrict ? low < price : low <= price) && (step.highStrict ? price < high : price <= high);
        }
        break;
    }
    case TrimRule::Series: {
        if (decimal()) return trimSeriesExactly(step);
        // Kept: the bids at least `seriesBelow` per cent under the upper limit.
        const double limit = j_.upperLimit;
        const double threshold = value(step.seriesBelow);
        for (int i : from) {
            // Example: a limit of 1,000,000 and a price of 950,000 give (1,000,000 − 950,000) /
            // 1,000,000 × 100 = 5, so the bid is kept under any threshold of 5 or less.
            const double below = (limit - bids_[static_cast<std::size_t>(i)].price) / limit * 100;
            keep_[static_cast<std::size_t>(i)] = below >= threshold;
        }
        break;
    }
    }
    keepMarked(from, into);
    return true;
}

// The marked bids of `from` in row order into `into`, which may be `from`.
void Judge::keepMarked(const std::vector<int>& from, std::vector<int>& into) {
    std::size_t count = 0;
    // When into is from, the kept bids are packed to the front in place; the write position never
    // passes the read position, so no unread entry is overwritten.
    if (&into == &from) {
        for (int i : from)
            if (keep_[static_cast<std::size_t>(i)]) into[count++] = i;
        into.resize(count);
    } else {
        into.clear();
        for (int i : from)
            if (keep_[static_cast<std::size_t>(i)]) into.push_back(i);
    }
}

// Each bound is evaluated once as an exact number with its nearest double, and comparePrice sets
// each bid's price against it. A missing bound leaves that side open, and the high bound is tested
// only when the low one passes.
bool Judge::trimWindowExactly(const MethodStep& step) {
    const std::vector<int>& from = sets_[static_cast<std::size_t>(step.from)];
    std::vector<int>& into = sets_[static_cast<std::size_t>(step.into)];
    const bool hasLow = !step.low.empty(), hasHigh = !step.high.empty();
    const ExactNumber low = hasLow ? evaluateExactly(step.low) : ExactNumber();
    const ExactNumber high = hasHigh ? evaluateExactly(step.high) : ExactNumber();
    const double lowNearest = low.approximate(), highNearest = high.approximate();
    for (int i : from) {
        const auto bid = static_cast<std::size_t>(i);
        bool inside = true;
        if (hasLow) {
            const int side = comparePrice(bid, low, lowNearest);
            inside = step.lowStrict ? side > 0 : side >= 0;
        }
        if (inside && hasHigh) {
            const int side = comparePrice(bid, high, highNearest);
            inside = step.highStrict ? side < 0 : side <= 0;
        }
        keep_[bid] = inside;
    }
    keepMarked(from, into);
    return true;
}

// Kept: the bids with (L − P) / L × 100 ≥ t1, that is P ≤ L·(100 − t1)/100
// for a positive limit (the bound turns round for a negative one).
bool Judge::trimSeriesExactly(const MethodStep& step) {
    const std::vector<int>& from = sets_[static_cast<std::size_t>(step.from)];
    std::vector<int>& into = sets_[static_cast<std::size_t>(step.into)];
    const int limitSign = exactLimit_.sign();
    // A zero limit would make the per-cent formula divide by zero, so it is thrown as the exact
    // range error.
    if (limitSign == 0) throw ExactRangeError();  // divides by the limit
    const ExactNumber hundred(100);
    // Example: a limit of 1,000,000 and t1 = 5 give a bound of 950,000. With a positive limit,
    // bids at or below the bound are kept; with a negative limit, bids at or above it are kept.
    const ExactNumber bound = exactLimit_ * (hundred - exactValue(step.seriesBelow)) / hundred;
    const double nearest = bound.approximate();
    for (int i : from) {
        const int side = comparePrice(static_cast<std::size_t>(i), bound, nearest);
        keep_[static_cast<std::size_t>(i)] = limitSign > 0 ? side <= 0 : side >= 0;
    }
    keepMarked(from, into);
    return true;
}

// Computes one figure from a set of bids and stores it in its value slot; when that slot is the
// program's base slot, the figure also becomes the base price and the run reaches the Base stage.
// The standard rule applies the chosen averaging rule. Under the other rules an empty set uses the
// whenEmpty expression, or ends with NoValidBid when there is none.
bool Judge::statistic(const MethodStep& step) {
    if (decimal()) return statisticExactly(step);
    const std::vector<int>& set = sets_[static_cast<std::size_t>(step.from)];
    double figure = kNoValue;
    if (step.statistic == StatisticRule::StandardRule) {
        prices_.clear();
        for (int i : set) prices_.push_back(bids_[static_cast<std::size_t>(i)].price);
        const std::size_t count = prices_.size();
        // With fewer than 3 bids, the figure is the lowest price.
        if (count < 3) {
            figure = sortedEndsOf(prices_).lowest;
        } else if (count == 3) {
            // Three bids: the middle price, whatever rule and K factor were chosen.
            figure = applyAveragingRule(0, RuleUse::BasePrice, prices_, 1.0);
        } else {
            const int rule = word(step.basePriceRule);
            // A rule index outside the averaging rules is reported as the base price out of range.
            if (rule < 0 || rule >= kAveragingRuleCount) return outOfRange(RangeFigure::BasePrice, step.figure);
            // A rule that needs more bids than there are ends the run, recording the rule, its use
            // and the count for the message.
            if (!averagingRuleHasFigure(rule, count)) {
                j_.shortfall = {rule, RuleUse::BasePrice, count};
                return end(JudgementEnd::RuleShortfall);
            }
            figure = applyAveragingRule(rule, RuleUse::BasePrice, prices_, value(step.kFactor));
        }
        // Three bids or fewer are marked as rule 0, the same rule the figure itself used; with
        // detailed_ off, no bid is marked.
        if (step.averaged && detailed_) markStandardAverage(set, count <= 3 ? 0 : word(step.basePriceRule));
    } else if (set.empty()) {
        if (step.whenEmpty.empty()) return end(JudgementEnd::NoValidBid);
        figure = evaluate(step.whenEmpty);
    } else {
        switch (step.statistic) {
        case StatisticRule::Mean: figure = meanOf(bids_, set); break;
        case StatisticRule::Lowest:
        case StatisticRule::SecondLowest: {
            sorted_.assign(set.begin(), set.end());
            sortByPrice(sorted_);
            // With a single bid, SecondLowest falls back to the lowest price.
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
            // Example: 7 sorted bids average the middle five, while 6 bids average all six.
            if (sorted_.size() >= 7) ++first, --last;
            for (std::size_t k = first; k < last; ++k) sum += bids_[static_cast<std::size_t>(sorted_[k])].price;
            const double average = sum / static_cast<double>(last - first);
            // The band runs from bandLow × average to bandHigh × average. Prices below it merge
            // into one mean and prices above it into another, and the median is taken over the
            // in-band prices plus those means. Example: prices 80, 95, 100, 105, 130 average 102;
            // a band of 0.9 to 1.1 runs from 91.8 to 112.2, so the median is taken over 95, 100,
            // 105, 80 and 130, which gives 100.
            const double low = value(step.bandLow) * average;
            const double high = value(step.bandHigh) * average;
            double belowSum = 0, aboveSum = 0;
            int belowCount = 0, aboveCount = 0;
            prices_.clear();
            for (int i : sorted_) {
                const double price = bids_[static_cast<std::size_t>(i)].price;
                if (price < low) {
                    belowSum += price;
                    ++belowCount;
                } else if (high < price) {
                    aboveSum += price;
                    ++aboveCount;
                } else {
                    prices_.push_back(price);
                }
            }
            if (belowCount > 0) prices_.push_back(belowSum / belowCount);
            if (aboveCount > 0) prices_.push_back(aboveSum / aboveCount);
            figure = medianOf(prices_);
            break;
        }
        case StatisticRule::StandardRule: break;
        }
        // Under the non-standard rules, every bid of the set counts as averaged, whatever the
        // rule.
        if (step.averaged) {
            j_.averages = true;
            for (int i : set) j_.averaged[static_cast<std::size_t>(i)] = 1;
        }
    }
    // Set again after all the branches, so the standard rule's set counts as averaging even when
    // detailed_ skips the marking or fewer than 3 bids leave nothing marked.
    if (step.averaged) j_.averages = true;
    const bool base = step.figure == program_.baseSlot;
    // A non-finite figure ends the run as out of range, named as the base price when it fills the
    // base slot and otherwise by its slot.
    if (!std::isfinite(figure)) return outOfRange(base ? RangeFigure::BasePrice : RangeFigure::Figure, step.figure);
    j_.values[static_cast<std::size_t>(step.figure)] = figure;
    if (base) {
        j_.basePrice = figure;
        j_.reached = JudgementStage::Base;
    }
    return true;
}

// A statistic of a decimal method, in exact arithmetic.
bool Judge::statisticExactly(const MethodStep& step) {
    // The exact counterpart of statistic takes its prices from exactPrices_ and stores the figure
    // through setFigure; the base price is then read back as the double left in that slot.
    // rangeFigure_ and rangeSlot_ name what an exact overflow inside this step is reported as.
    const std::vector<int>& set = sets_[static_cast<std::size_t>(step.from)];
    const bool base = step.figure == program_.baseSlot;
    rangeFigure_ = base ? RangeFigure::BasePrice : RangeFigure::Figure;
    rangeSlot_ = step.figure;
    auto price = [&](int i) -> const ExactNumber& { return exactPrices_[static_cast<std::size_t>(i)]; };
    // Mean over an iterator range of bid indexes; every range it is given here holds at least one
    // bid.
    auto meanOf = [&](auto first, auto last) {
        ExactNumber sum;
        for (auto k = first; k != last; ++k) sum = sum + price(*k);
        return sum / ExactNumber(static_cast<std::int64_t>(last - first));
    };
    ExactNumber figure;
    if (step.statistic == StatisticRule::StandardRule) {
        exactWork_.clear();
        for (int i : set) exactWork_.push_back(price(i));
        const std::size_t count = exactWork_.size();
        // An empty set under the standard rule ends as the base price out of range.
        if (count == 0) return outOfRange(RangeFigure::BasePrice, step.figure);
        if (count < 3) {
            // With one or two bids, the lower of the first and the last is the lowest price.
            figure = min(exactWork_.front(), exactWork_.back());
        } else if (count == 3) {
            // Three bids take rule 0 with a K factor of 1, just as the binary path does.
            figure = applyAveragingRuleExactly(0, RuleUse::BasePrice, exactWork_, ExactNumber(1));
        } else {
            const int rule = word(step.basePriceRule);
            if (rule < 0 || rule >= kAveragingRuleCount) return outOfRange(RangeFigure::BasePrice, step.figure);
            if (!averagingRuleHasFigure(rule, count)) {
                j_.shortfall = {rule, RuleUse::BasePrice, count};
                return end(JudgementEnd::RuleShortfall);
            }
            figure = applyAveragingRuleExactly(rule, RuleUse::BasePrice, exactWork_, exactValue(step.kFactor));
        }
        if (step.averaged && detailed_) markStandardAverage(set, count <= 3 ? 0 : word(step.basePriceRule));
    } else if (set.empty()) {
        if (step.whenEmpty.empty()) return end(JudgementEnd::NoValidBid);
        figure = evaluateExactly(step.whenEmpty);
    } else {
        switch (step.statistic) {
        case StatisticRule::Mean: figure = meanOf(set.begin(), set.end()); break;
        case StatisticRule::Lowest:
        case StatisticRule::SecondLowest: {
            // The doubles order as the decimals they stand for.
            sorted_.assign(set.begin(), set.end());
            sortByPrice(sorted_);
            const bool second = step.statistic == StatisticRule::SecondLowest && sorted_.size() > 1;
            figure = price(sorted_[second ? 1 : 0]);
            break;
        }
        case StatisticRule::GroupMedian: {
            sorted_.assign(set.begin(), set.end());
            sortByPrice(sorted_);
            // The average leaves out the highest and the lowest bid from 7 bids on.
            const std::size_t trim = sorted_.size() >= 7 ? 1 : 0;
            const ExactNumber average = meanOf(sorted_.begin() + static_cast<std::ptrdiff_t>(trim),
                                               sorted_.end() - static_cast<std::ptrdiff_t>(trim));
            const ExactNumber low = exactValue(step.bandLow) * average;
            const ExactNumber high = exactValue(step.bandHigh) * average;
            // In price order the group below the band comes first and the one above it last,
            // so the group values are in order as they are made.
            const double lowNearest = low.approximate(), highNearest = high.approximate();
            // The first scan stops at the first bid not under the band and the second at the first
            // bid over it, which gives the in-band range from first to last. The group means then
            // go before and after that range, so exactWork_ needs no sort before the median is
            // taken.
            auto below = [&](int i) { return comparePrice(static_cast<std::size_t>(i), low, lowNearest) < 0; };
            auto above = [&](int i) { return comparePrice(static_cast<std::size_t>(i), high, highNearest) > 0; };
            auto first = sorted_.begin();
            while (first != sorted_.end() && below(*first)) ++first;
            auto last = first;
            while (last != sorted_.end() && !above(*last)) ++last;
            exactWork_.clear();
            if (first != sorted_.begin()) exactWork_.push_back(meanOf(sorted_.begin(), first));
            for (auto k = first; k != last; ++k) exactWork_.push_back(price(*k));
            if (last != sorted_.end()) exactWork_.push_back(meanOf(last, sorted_.end()));
            const std::size_t n = exactWork_.size();
            // Example: the values 80, 95, 100, 105, 130 give 100; an even count averages its two
            // middle values exactly.
            figure = n % 2 == 1 ? exactWork_[n / 2] : (exactWork_[n / 2 - 1] + exactWork_[n / 2]) / ExactNumber(2);
            break;
        }
        case StatisticRule::StandardRule: break;
        }
        if (step.averaged) {
            j_.averages = true;
            for (int i : set) j_.averaged[static_cast<std::size_t>(i)] = 1;
        }
    }
    if (step.averaged) j_.averages = true;
    // setFigure stores the exact figure for its slot and the nearest double in j_.values, which
    // the base price then copies.
    setFigure(step.figure, figure);
    if (base) {
        j_.basePrice = j_.values[static_cast<std::size_t>(step.figure)];
        j_.reached = JudgementStage::Base;
    }
    return true;
}

}  // namespace bidsim::evaluation
