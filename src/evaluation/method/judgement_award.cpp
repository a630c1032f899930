// The award step: names the first and second winning candidates.
#include <algorithm>
#include <cmath>
#include <string>

#include "evaluation/method/judgement.h"
#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

namespace {

// A score read back from a text of at most 15 significant digits writes the
// same digits in the general form: with at most 6 decimals, true below 10^9.
constexpr double kGeneralFormSafeScore = 1e9;

// The binary error of |P − D| is below 1e-15 of |P| + |D|; two distances
// closer than this share of it are compared exactly.
constexpr double kDistanceSlack = 1e-9;

}  // namespace

bool Judge::award(const MethodStep& step) {
    j_.reached = JudgementStage::Award;
    return step.awardStyle == AwardStyle::Standard ? standardAward() : orderedAward(step);
}

// The award figure is the highest score or the lowest price as written in the
// general form and read back. Every bid whose value equals it is first; every
// bid whose value equals the entry next to the best in the sorted list is
// second, also in place of first, so bids sharing the best value share the
// second place too.
bool Judge::standardAward() {
    const std::vector<int>& valid = sets_[0];
    const bool highestScore = j_.highestScoreAward;
    prices_.clear();
    double first = 0;
    SortedEnds ends;
    if (highestScore) {
        for (int i : valid) prices_.push_back(j_.scores[static_cast<std::size_t>(i)]);
        ends = sortedEndsOf(prices_);
        const double highest = ends.highest;
        j_.awardFigure = highest;
        if (std::fabs(highest) < kGeneralFormSafeScore) {
            if (highest == 0) return end(JudgementEnd::HighestScoreZero);
            first = highest;
        } else {
            const std::string figure = formatGeneral(highest);
            if (figure == "0") return end(JudgementEnd::HighestScoreZero);
            first = readNumber(figure);
        }
    } else {
        bool exact = true;
        double lowest = bids_[static_cast<std::size_t>(valid.front())].price;
        for (int i : valid) {
            const BidInput& bid = bids_[static_cast<std::size_t>(i)];
            prices_.push_back(bid.price);
            if (bid.price <= lowest) {
                lowest = bid.price;
                exact = bid.generalFormExact;
            }
        }
        j_.awardFigure = lowest;
        first = exact ? lowest : readNumber(formatGeneral(lowest));
        ends = sortedEndsOf(prices_);
    }
    const bool hasSecond = prices_.size() > 1;
    const double second = highestScore ? ends.secondHighest : ends.secondLowest;
    for (std::size_t k = 0; k < valid.size(); ++k) {
        RowVerdict& verdict = j_.verdicts[static_cast<std::size_t>(valid[k])];
        if (prices_[k] == first) verdict = RowVerdict::First;
        if (hasSecond && prices_[k] == second) {
            verdict = RowVerdict::Second;
            ++j_.secondCount;
        }
    }
    return true;
}

// Orders the valid bids by the award rule and names the first two.
bool Judge::orderedAward(const MethodStep& step) {
    const auto order = static_cast<AwardOrder>(word(step.award));
    const double base = j_.basePrice;
    const BidInput* bids = bids_.data();
    const double* scores = j_.scores.data();
    // Whether bid a goes before bid b; rows are in ascending order, so the upper row wins a full tie.
    // A decimal method compares scores and distances exactly; equal doubles
    // are equal prices either way, as each stands for one decimal.
    const bool exact = decimal();
    const ExactNumber exactBase = exact && order == AwardOrder::Closest
                                      ? (program_.baseSlot >= 0 ? exact_[static_cast<std::size_t>(program_.baseSlot)]
                                                                : ExactNumber::ofDouble(base))
                                      : ExactNumber();
    auto before = [&](int a, int b) {
        const double pa = bids[a].price, pb = bids[b].price;
        if (order == AwardOrder::Score) {
            if (exact && scoredExactly_) {
                const int side = compare(exactScores_[static_cast<std::size_t>(a)], exactScores_[static_cast<std::size_t>(b)]);
                if (side != 0) return side > 0;
            } else if (scores[a] != scores[b]) {
                return scores[a] > scores[b];
            }
        } else if (order == AwardOrder::Closest) {
            const double da = std::fabs(pa - base), db = std::fabs(pb - base);
            if (!exact) {
                if (da != db) return da < db;
            } else if (std::fabs(da - db) > kDistanceSlack * (std::fabs(pa) + std::fabs(pb) + 2 * std::fabs(base))) {
                // Far beyond the binary error of the two distances.
                return da < db;
            } else {
                const int side = compare((exactPrices_[static_cast<std::size_t>(a)] - exactBase).abs(),
                                         (exactPrices_[static_cast<std::size_t>(b)] - exactBase).abs());
                if (side != 0) return side < 0;
            }
        }
        if (pa != pb) return pa < pb;
        return a < b;
    };
    int best = -1, next = -1;
    for (int i : sets_[0]) {
        if (best < 0 || before(i, best)) {
            next = best;
            best = i;
        } else if (next < 0 || before(i, next)) {
            next = i;
        }
    }
    // The award figure: the best score, or the lowest price under the other orders.
    j_.highestScoreAward = order == AwardOrder::Score;
    j_.awardFigure = order == AwardOrder::Score ? scores[best] : bids[best].price;
    if (order != AwardOrder::Score)
        for (int i : sets_[0]) j_.awardFigure = std::min(j_.awardFigure, bids[i].price);
    j_.verdicts[static_cast<std::size_t>(best)] = RowVerdict::First;
    if (next >= 0) {
        j_.verdicts[static_cast<std::size_t>(next)] = RowVerdict::Second;
        j_.secondCount = 1;
    }
    return true;
}

}  // namespace bidsim::evaluation
