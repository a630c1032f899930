/*
 * Judges one run of a tender evaluation method. It checks the bid rows, takes the upper limit and
 * floors that sort rows into verdicts, then runs the program's trim, statistic, compose, score and
 * award steps. The Judge holds all per-run state: the Judgement j_ with its double value slots,
 * the row sets in sets_ (sets_[0] is the valid rows), and, for decimal methods, an exact mirror of
 * the slots and of the bid prices. run judges from scratch; prepare followed by rerun judges once
 * without one varying bid, then redoes only that bid and the later steps; scoreAndAward starts
 * from a given base price. begin resets the judgement for each path, and guarded turns an
 * ExactRangeError into an out-of-range end.
 */
#include "evaluation/method/judgement.h"

#include <algorithm>
#include <cmath>

#include "evaluation/method/figure_expression.h"
#include "evaluation/method/upper_limit.h"

namespace bidsim::evaluation {

namespace {

// Three bidders make a tender ("3家以上" includes three); fewer mean a new tender.
constexpr std::size_t kMinimumBidRows = 3;

}  // namespace

// At least one set is kept even when the program names none, because sets_[0] always holds the
// valid rows.
Judge::Judge(const MethodProgram& program) : program_(program) {
    sets_.resize(std::max<std::size_t>(1, program.setNames.size()));
    j_.values.resize(static_cast<std::size_t>(program.slotCount()));
}

double Judge::value(const ValueRef& ref) const {
    return ref.slot < 0 ? ref.constant : j_.values[static_cast<std::size_t>(ref.slot)];
}

int Judge::word(const ValueRef& ref) const {
    // Word indexes and rule numbers are small; anything else reads as none (-1).
    const double v = value(ref);
    // For example, 2.0 reads as 2, while 1024, −0.5 and NaN all fail the test and read as −1.
    return v >= 0 && v < 1024 ? static_cast<int>(v) : -1;
}

double Judge::evaluate(const Expression& expression) { return evaluateExpression(expression, j_.values, stack_); }

ExactNumber Judge::exactValue(const ValueRef& ref) const {
    return ref.slot < 0 ? ExactNumber::ofDouble(ref.constant) : exact_[static_cast<std::size_t>(ref.slot)];
}

ExactNumber Judge::evaluateExactly(const Expression& expression) {
    return bidsim::evaluation::evaluateExactly(expression, exact_, exactStack_);
}

// Keeps both mirrors of a slot in step, so double-based steps and the judgement's output see the
// nearest double of the exact figure.
void Judge::setFigure(int slot, const ExactNumber& figure) {
    exact_[static_cast<std::size_t>(slot)] = figure;
    j_.values[static_cast<std::size_t>(slot)] = figure.toDouble();
}

// The exact value slots of a decimal method: its parameters and the reference
// price; with `convert` also the judged bids' prices, and the parameters read
// again. A prepared run converts only the varying price.
void Judge::loadExact(bool convert) {
    if (convert) {
        exactParameters_.clear();
        for (double number : values_->numbers) exactParameters_.push_back(ExactNumber::ofDouble(number));
        exactReference_ = ExactNumber::ofDouble(inputs_->referencePrice);
        // Rows the user invalidated or left blank keep zero.
        exactPrices_.assign(bids_.size(), ExactNumber());
        for (std::size_t i = 0; i < bids_.size(); ++i)
            if (!bids_[i].userInvalid && !bids_[i].blank) exactPrices_[i] = ExactNumber::ofDouble(bids_[i].price);
    }
    // Slots other than the parameters and the reference start absent, so arithmetic on a figure
    // not yet composed throws. The parameters occupy the leading slots, as begin also assumes for
    // the doubles.
    exact_.assign(static_cast<std::size_t>(program_.slotCount()), ExactNumber::absent());
    std::copy(exactParameters_.begin(), exactParameters_.end(), exact_.begin());
    if (program_.referenceSlot >= 0) exact_[static_cast<std::size_t>(program_.referenceSlot)] = exactReference_;
}

// A bid's price against an exact figure: their doubles decide when they lie
// farther apart than a wide bound of their binary error (1e-9 of their size,
// where the error is below 1e-15), the exact numbers otherwise. `nearest` is
// the figure's double or an approximation within a few units in the last place.
int Judge::comparePrice(std::size_t bid, const ExactNumber& figure, double nearest) const {
    // For example, a price of 100 against a nearest of 100.00000005 gives a margin near 2e-7 and a
    // gap of 5e-8, so the exact numbers decide. A price of 99 is below at once, with no exact
    // arithmetic.
    constexpr double kSlack = 1e-9;
    const double price = bids_[bid].price;
    const double margin = kSlack * (std::fabs(price) + std::fabs(nearest));
    if (price < nearest - margin) return -1;
    if (price > nearest + margin) return 1;
    return compare(exactPrices_[bid], figure);
}

template <class Steps>
bool Judge::guarded(Steps steps) {
    try {
        // The figure and slot are those the current step last recorded in rangeFigure_ and
        // rangeSlot_, so an overflow is blamed on that step's figure.
        return steps();
    } catch (const ExactRangeError&) {
        return outOfRange(rangeFigure_, rangeSlot_);
    }
}

bool Judge::end(JudgementEnd how) {
    // Returning false lets a step stop the chain with return end(...).
    j_.end = how;
    return false;
}

bool Judge::outOfRange(RangeFigure figure, int slot) {
    j_.outOfRange = figure;
    j_.outOfRangeSlot = slot;
    return end(JudgementEnd::OutOfRange);
}

void Judge::sortByPrice(std::vector<int>& set) {
    // Ties in row order; a plain sort with the row as second key allocates nothing
    // once the keys' buffer is sized. The prices sit beside their rows so that
    // a comparison reads no other memory.
    sortKeys_.clear();
    // For example, prices {5, 3, 5} on rows {0, 1, 2} sort to rows 1, 0, 2.
    for (int row : set) sortKeys_.emplace_back(bids_[static_cast<std::size_t>(row)].price, row);
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    for (std::size_t k = 0; k < set.size(); ++k) set[k] = sortKeys_[k].second;
}

void Judge::begin(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values) {
    // Only the span and pointers are kept, so the bids, inputs and values must outlive the Judge's
    // later steps and every rerun.
    bids_ = bids;
    inputs_ = &inputs;
    values_ = &values;
    const std::size_t n = bids.size();
    j_.end = JudgementEnd::Completed;
    j_.reached = JudgementStage::Started;
    // Scores are read only where `scored` is set.
    j_.verdicts.resize(n);
    j_.rawScores.resize(n);
    j_.scores.resize(n);
    j_.scored.assign(n, 0);
    j_.averaged.assign(n, 0);
    j_.averages = false;
    j_.standardScores = false;
    scoredExactly_ = false;
    j_.hasWarningValue = false;
    j_.secondCount = 0;
    j_.validAfterLimit = j_.validCount = 0;
    // Every slot is reset to kNoValue, then the parameters fill the leading slots.
    std::fill(j_.values.begin(), j_.values.end(), kNoValue);
    std::copy(values.numbers.begin(), values.numbers.end(), j_.values.begin());
}

bool Judge::runSteps(bool fromScores) {
    for (const MethodStep& step : program_.steps) {
        bool goesOn = true;
        // Before each step, the figure an overflow would be blamed on is set. With fromScores, the
        // steps before scoring count as done, while scoring and award always run. The first step
        // that returns false stops the chain.
        rangeSlot_ = -1;
        switch (step.kind) {
        case StepKind::Validity: rangeFigure_ = RangeFigure::UpperLimit; break;
        case StepKind::Score: rangeFigure_ = RangeFigure::Score; break;
        case StepKind::Award: rangeFigure_ = RangeFigure::BasePrice; break;
        case StepKind::Trim:
        case StepKind::Statistic:
        case StepKind::Compose: rangeFigure_ = RangeFigure::Figure; break;
        }
        switch (step.kind) {
        case StepKind::Validity: goesOn = fromScores || validity(step); break;
        case StepKind::Trim: goesOn = fromScores || trim(step); break;
        case StepKind::Statistic: goesOn = fromScores || statistic(step); break;
        case StepKind::Compose: goesOn = fromScores || compose(step); break;
        case StepKind::Score: goesOn = score(step); break;
        case StepKind::Award: goesOn = award(step); break;
        }
        if (!goesOn) return false;
    }
    return true;
}

// The checks before any step: enough bid rows, and every price present.
bool Judge::start(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values) {
    begin(bids, inputs, values);
    const std::size_t n = bids.size();
    if (n < kMinimumBidRows) {
        // With fewer than three rows nothing is judged, so every verdict stays untouched.
        std::fill(j_.verdicts.begin(), j_.verdicts.end(), RowVerdict::Untouched);
        return end(JudgementEnd::TooFewBidRows);
    }
    // Every row the user has not invalidated is cleared, down to the first
    // without a price; the rows below it stay untouched.
    for (std::size_t i = 0; i < n; ++i) {
        j_.verdicts[i] = bids[i].userInvalid ? RowVerdict::Untouched : RowVerdict::Cleared;
        // For example, with five rows and row 2 blank, rows 0 to 2 are cleared (unless the user
        // invalidated them), rows 3 and 4 stay untouched, and blankIndex is 2.
        if (bids[i].blank) {
            std::fill(j_.verdicts.begin() + static_cast<std::ptrdiff_t>(i) + 1, j_.verdicts.end(), RowVerdict::Untouched);
            j_.blankIndex = i;
            return end(JudgementEnd::BlankPrice);
        }
    }
    if (program_.referenceSlot >= 0) j_.values[static_cast<std::size_t>(program_.referenceSlot)] = inputs.referencePrice;
    return true;
}

const Judgement& Judge::run(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values) {
    prepared_ = false;
    if (start(bids, inputs, values)) {
        guarded([&] {
            // A failure while converting the prices before the first step is blamed on the upper
            // limit.
            rangeFigure_ = RangeFigure::UpperLimit;
            if (decimal()) loadExact(true);
            return runSteps(false);
        });
    }
    return j_;
}

void Judge::prepare(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values,
                    std::size_t varying) {
    prepared_ = false;
    varying_ = varying;
    // Judges up to the upper limit with the varying bid left out, using the program's first step
    // for the limit rule. preparedEnds_ records a run that already ended, which rerun then returns
    // unchanged.
    preparedEnds_ = !start(bids, inputs, values) || !guarded([&] {
        rangeFigure_ = RangeFigure::UpperLimit;
        if (decimal()) loadExact(true);
        return upperLimit(program_.steps.front(), varying);
    });
    if (preparedEnds_) return;
    preparedVerdicts_ = j_.verdicts;
    preparedValid_ = sets_[0];
    // upperLimit lists rows in ascending order, so lower_bound finds where the varying row
    // belongs. For example, a set {0, 2, 5} with varying row 3 gives position 2.
    varyingSlot_ = static_cast<std::size_t>(
        std::lower_bound(preparedValid_.begin(), preparedValid_.end(), static_cast<int>(varying)) -
        preparedValid_.begin());
    prepared_ = true;
}

const Judgement& Judge::rerun() {
    if (preparedEnds_) return j_;  // ended before any bid was judged: nothing depends on the varying bid
    // Restores what prepare left, then converts and tests only the varying bid's price, which may
    // change between calls. The parameters, reference and other prices are reused from prepare.
    begin(bids_, *inputs_, *values_);
    j_.verdicts = preparedVerdicts_;
    j_.upperLimit = limit_;
    if (program_.referenceSlot >= 0) j_.values[static_cast<std::size_t>(program_.referenceSlot)] = inputs_->referencePrice;
    if (program_.limitSlot >= 0) j_.values[static_cast<std::size_t>(program_.limitSlot)] = limit_;
    j_.reached = JudgementStage::Limit;
    std::vector<int>& valid = sets_[0];
    valid = preparedValid_;
    guarded([&] {
        if (decimal()) {
            rangeFigure_ = RangeFigure::UpperLimit;
            loadExact(false);
            if (program_.limitSlot >= 0) exact_[static_cast<std::size_t>(program_.limitSlot)] = exactLimit_;
            exactPrices_[varying_] = ExactNumber::ofDouble(bids_[varying_].price);
        }
        const bool above = isAbove(varying_);
        j_.verdicts[varying_] = above ? RowVerdict::AboveLimit : RowVerdict::Valid;
        // Inserting at varyingSlot_ keeps the set in row order, so {0, 2, 5} with row 3 becomes
        // {0, 2, 3, 5}.
        if (!above) valid.insert(valid.begin() + static_cast<std::ptrdiff_t>(varyingSlot_), static_cast<int>(varying_));
        j_.validAfterLimit = j_.validCount = valid.size();
        return runSteps(false);
    });
    return j_;
}

const Judgement& Judge::scoreAndAward(std::span<const BidInput> bids, double basePrice, const RunInputs& inputs,
                                      const MethodValues& values) {
    begin(bids, inputs, values);
    // Every given bid counts as valid and the base price is given, so only scoring and award run.
    // An empty list returns at the base stage.
    sets_[0].clear();
    for (std::size_t i = 0; i < bids.size(); ++i) {
        j_.verdicts[i] = RowVerdict::Valid;
        sets_[0].push_back(static_cast<int>(i));
    }
    j_.validAfterLimit = j_.validCount = bids.size();
    j_.basePrice = basePrice;
    if (program_.baseSlot >= 0) j_.values[static_cast<std::size_t>(program_.baseSlot)] = basePrice;
    j_.reached = JudgementStage::Base;
    if (bids.empty()) return j_;
    guarded([&] {
        if (decimal()) {
            rangeFigure_ = RangeFigure::BasePrice;
            loadExact(true);
            if (program_.baseSlot >= 0) setFigure(program_.baseSlot, ExactNumber::ofDouble(basePrice));
        }
        return runSteps(true);
    });
    return j_;
}

bool Judge::isAbove(std::size_t bid) const {
    if (decimal()) {
        const int side = comparePrice(bid, exactLimit_, limit_);
        // With AtOrAbove, a price equal to the limit is above it; otherwise only a strictly
        // greater price is.
        return atOrAbove_ ? side >= 0 : side > 0;
    }
    const double price = bids_[bid].price;
    return atOrAbove_ ? price >= limit_ : price > limit_;
}

// The upper limit and the bids above it, every bid but `skip`.
bool Judge::upperLimit(const MethodStep& step, std::size_t skip) {
    double limit = 0;
    if (decimal()) {
        // reference × (1 − reduction / 100), as decimals.
        const ExactNumber hundred(100);
        // For example, a reference of 1000000 with a reduction of 3 gives 1000000 × 97/100 =
        // 970000 exactly.
        exactLimit_ = exactReference_ * ((hundred - ExactNumber::ofDouble(inputs_->limitReduction)) / hundred);
        if (program_.limitSlot >= 0) exact_[static_cast<std::size_t>(program_.limitSlot)] = exactLimit_;
        limit = exactLimit_.toDouble();
    } else {
        limit = upperLimitFrom(inputs_->referencePrice, inputs_->limitReduction);
        // In doubles, an overflowing limit ends the run here. The exact path throws instead, and
        // guarded catches it.
        if (!std::isfinite(limit)) return outOfRange(RangeFigure::UpperLimit);
    }
    limit_ = limit;
    atOrAbove_ = static_cast<LimitRule>(word(step.limitRule)) == LimitRule::AtOrAbove;
    j_.upperLimit = limit;
    if (program_.limitSlot >= 0) j_.values[static_cast<std::size_t>(program_.limitSlot)] = limit;
    j_.reached = JudgementStage::Limit;

    // Without branches on the verdicts: prices around the limit would defeat prediction.
    std::vector<int>& valid = sets_[0];
    const std::size_t n = bids_.size();
    valid.resize(n);
    int* out = valid.data();
    std::size_t count = 0;
    static_assert(static_cast<int>(RowVerdict::Valid) - static_cast<int>(RowVerdict::AboveLimit) == 2 &&
                  static_cast<int>(RowVerdict::Untouched) == 0);
    for (std::size_t i = 0; i < n; ++i) {
        const BidInput& bid = bids_[i];
        const unsigned above = isAbove(i) ? 1u : 0u;
        const unsigned judged = !bid.userInvalid && i != skip;
        // verdict = judged × (Valid − 2·above). A judged bid at or under the limit gets Valid, one
        // above it gets AboveLimit, and an unjudged bid gets 0, which is Untouched.
        j_.verdicts[i] = static_cast<RowVerdict>(judged * (static_cast<unsigned>(RowVerdict::Valid) - 2 * above));
        // Every row is written at out[count], but count advances only for kept rows, so a rejected
        // row is overwritten by the next write. Because valid was sized n, no write overruns.
        out[count] = static_cast<int>(i);
        count += judged & (above ^ 1u);
    }
    valid.resize(count);
    return true;
}

bool Judge::validity(const MethodStep& step) {
    std::vector<int>& valid = sets_[0];
    // In a prepared run, prepare and rerun have already set the limit and the verdicts, so only
    // the counts and floors are done here.
    if (!prepared_ && !upperLimit(step, static_cast<std::size_t>(-1))) return false;
    j_.validAfterLimit = j_.validCount = valid.size();
    // minValid counts the bids left under the limit. Falling short ends the run before any floor
    // is taken.
    if (step.minValid > 0 && valid.size() < static_cast<std::size_t>(step.minValid)) return end(JudgementEnd::TooFewValid);
    if (decimal()) return validityExactly(step);

    const auto floor = static_cast<FloorRule>(word(step.floor));
    double floorValue = -HUGE_VAL;
    if (floor == FloorRule::Warning) {
        prices_.clear();
        for (int i : valid) prices_.push_back(bids_[static_cast<std::size_t>(i)].price);
        // The warning rule needs enough prices to give a figure. Otherwise the run ends, recording
        // the rule, its use and how many prices there were.
        if (!averagingRuleHasFigure(inputs_->warningRule, prices_.size())) {
            j_.shortfall = {inputs_->warningRule, RuleUse::CostWarning, prices_.size()};
            return end(JudgementEnd::RuleShortfall);
        }
        floorValue = applyAveragingRule(inputs_->warningRule, RuleUse::CostWarning, prices_, inputs_->warningFactor);
        if (!std::isfinite(floorValue)) return outOfRange(RangeFigure::WarningValue);
        j_.warningValue = floorValue;
        j_.hasWarningValue = true;
        if (program_.warningSlot >= 0) j_.values[static_cast<std::size_t>(program_.warningSlot)] = floorValue;
    } else if (floor == FloorRule::Ratio) {
        j_.floorRatio = value(step.floorRatio);
        // For example, a floor ratio of 80 with a limit of 970000 gives a floor of 776000.
        floorValue = j_.floorRatio * limit_ / 100;
    }
    if (floor != FloorRule::None) {
        // The prices in `prices_` are those of `valid` when the warning value was taken.
        const bool pricesCopied = floor == FloorRule::Warning;
        const RowVerdict belowVerdict = floor == FloorRule::Warning ? RowVerdict::BelowWarning : RowVerdict::BelowFloor;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < valid.size(); ++k) {
            const int i = valid[k];
            const double price = pricesCopied ? prices_[k] : bids_[static_cast<std::size_t>(i)].price;
            const bool below = price < floorValue;
            RowVerdict& verdict = j_.verdicts[static_cast<std::size_t>(i)];
            // The verdict is overwritten only for a bid below the floor. The same compaction as in
            // upperLimit keeps the others in row order.
            verdict = static_cast<RowVerdict>(below ? static_cast<unsigned>(belowVerdict) : static_cast<unsigned>(verdict));
            valid[kept] = i;
            kept += static_cast<std::size_t>(!below);
        }
        valid.resize(kept);
    }
    j_.validCount = valid.size();
    j_.reached = JudgementStage::Floor;
    // If nothing is left, the end reported depends on whether the step set a minimum number of
    // valid bids.
    if (valid.empty()) return end(step.minValid > 0 ? JudgementEnd::NoneAboveWarning : JudgementEnd::NoValidBid);
    return true;
}

// The floors of a decimal method, after the upper limit.
bool Judge::validityExactly(const MethodStep& step) {
    std::vector<int>& valid = sets_[0];
    const auto floor = static_cast<FloorRule>(word(step.floor));
    ExactNumber floorValue;
    const ExactNumber hundred(100);
    if (floor == FloorRule::Warning) {
        rangeFigure_ = RangeFigure::WarningValue;
        if (!averagingRuleHasFigure(inputs_->warningRule, valid.size())) {
            j_.shortfall = {inputs_->warningRule, RuleUse::CostWarning, valid.size()};
            return end(JudgementEnd::RuleShortfall);
        }
        exactWork_.clear();
        for (int i : valid) exactWork_.push_back(exactPrices_[static_cast<std::size_t>(i)]);
        // For example, a warning reduction of 5 makes the factor 95/100 exactly.
        const ExactNumber factor = (hundred - ExactNumber::ofDouble(inputs_->warningReduction)) / hundred;
        floorValue = applyAveragingRuleExactly(inputs_->warningRule, RuleUse::CostWarning, exactWork_, factor);
        j_.warningValue = floorValue.toDouble();
        j_.hasWarningValue = true;
        if (program_.warningSlot >= 0) setFigure(program_.warningSlot, floorValue);
    } else if (floor == FloorRule::Ratio) {
        j_.floorRatio = value(step.floorRatio);
        floorValue = exactValue(step.floorRatio) * exactLimit_ / hundred;
    }
    if (floor != FloorRule::None) {
        const RowVerdict belowVerdict = floor == FloorRule::Warning ? RowVerdict::BelowWarning : RowVerdict::BelowFloor;
        // One approximation serves every comparison, so most prices are decided by doubles alone.
        const double nearest = floorValue.approximate();
        std::size_t kept = 0;
        for (int i : valid) {
            const bool below = comparePrice(static_cast<std::size_t>(i), floorValue, nearest) < 0;
            if (below) j_.verdicts[static_cast<std::size_t>(i)] = belowVerdict;
            valid[kept] = i;
            kept += static_cast<std::size_t>(!below);
        }
        valid.resize(kept);
    }
    j_.validCount = valid.size();
    j_.reached = JudgementStage::Floor;
    if (valid.empty()) return end(step.minValid > 0 ? JudgementEnd::NoneAboveWarning : JudgementEnd::NoValidBid);
    return true;
}

bool Judge::composeExactly(const MethodStep& step) {
    const bool base = step.figure == program_.baseSlot;
    rangeFigure_ = base ? RangeFigure::BasePrice : RangeFigure::Figure;
    // An overflow while composing is blamed on the base price or on this figure's slot. The base
    // price shown is the nearest double that setFigure stored.
    rangeSlot_ = step.figure;
    setFigure(step.figure, evaluateExactly(step.expression));
    if (base) {
        j_.basePrice = j_.values[static_cast<std::size_t>(step.figure)];
        j_.reached = JudgementStage::Base;
    }
    return true;
}

bool Judge::compose(const MethodStep& step) {
    if (decimal()) return composeExactly(step);
    const double figure = evaluate(step.expression);
    // In doubles, a division by zero or an overflow shows up as a non-finite figure, which ends
    // the run as out of range.
    if (!std::isfinite(figure)) return outOfRange(step.figure == program_.baseSlot ? RangeFigure::BasePrice : RangeFigure::Figure, step.figure);
    j_.values[static_cast<std::size_t>(step.figure)] = figure;
    if (step.figure == program_.baseSlot) {
        j_.basePrice = figure;
        j_.reached = JudgementStage::Base;
    }
    return true;
}

}  // namespace bidsim::evaluation
