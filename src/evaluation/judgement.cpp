/*
 * Judge runs a method program's steps (validity, trim, statistic, compose, score, award) over the
 * bids and writes verdicts, figures and scores into one reusable Judgement. run makes a full pass.
 * prepare followed by rerun lets a caller vary one bid's price again and again: every other bid
 * keeps the upper-limit verdict prepare gave it, and only the varying bid is judged afresh.
 * scoreAndAward starts from a given base price with every bid valid and runs only the score and
 * award steps. begin resets the judgement before each pass; sets_[0] holds the valid row indexes
 * that the steps narrow.
 */
#include "evaluation/judgement.h"

#include <algorithm>
#include <cmath>

#include "evaluation/decimal_rules.h"
#include "evaluation/figure_expression.h"
#include "evaluation/upper_limit.h"

namespace bidsim::evaluation {

namespace {

// Three bidders make a tender ("3家以上" includes three); fewer mean a new tender.
constexpr std::size_t kMinimumBidRows = 3;

}  // namespace

Judge::Judge(const MethodProgram& program) : program_(program) {
    // At least one set always exists, because sets_[0] is the valid set that validity and rerun
    // use even when the program names no sets.
    sets_.resize(std::max<std::size_t>(1, program.setNames.size()));
    j_.values.resize(static_cast<std::size_t>(program.slotCount()));
}

double Judge::value(const ValueRef& ref) const {
    // A negative slot marks a constant operand; otherwise the value comes from a slot that begin
    // or an earlier step filled.
    return ref.slot < 0 ? ref.constant : j_.values[static_cast<std::size_t>(ref.slot)];
}

int Judge::word(const ValueRef& ref) const {
    // Word indexes and rule numbers are small; anything else reads as none (-1).
    const double v = value(ref);
    // For example, 2.7 reads as 2, while -1, 5000 and NaN all give -1 (NaN fails both
    // comparisons).
    return v >= 0 && v < 1024 ? static_cast<int>(v) : -1;
}

double Judge::evaluate(const Expression& expression) { return evaluateExpression(expression, j_.values, stack_); }

bool Judge::end(JudgementEnd how) {
    j_.end = how;
    // Always false, so a step can write return end(...) and runSteps stops at once.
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
    for (int row : set) sortKeys_.emplace_back(bids_[static_cast<std::size_t>(row)].price, row);
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
        // Price first, then row index, gives a strict ordering: two bids at the same price keep
        // ascending row order, as a stable sort would.
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    for (std::size_t k = 0; k < set.size(); ++k) set[k] = sortKeys_[k].second;
}

void Judge::begin(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values) {
    // Bids, inputs and values are held by span and pointer, so they must outlive the pass and any
    // later rerun that reads them.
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
    j_.hasWarningValue = false;
    j_.secondCount = 0;
    j_.validAfterLimit = j_.validCount = 0;
    // Every slot is first set to kNoValue so that no figure of an earlier pass survives; the copy
    // assumes values.numbers has no more entries than the program has slots.
    std::fill(j_.values.begin(), j_.values.end(), kNoValue);
    std::copy(values.numbers.begin(), values.numbers.end(), j_.values.begin());
}

// With fromScores set, each step before Score counts as passed without running. The first step
// that returns false ends the pass.
bool Judge::runSteps(bool fromScores) {
    for (const MethodStep& step : program_.steps) {
        bool goesOn = true;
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
    // For example, two bids end with TooFewBidRows and leave every row Untouched.
    if (n < kMinimumBidRows) {
        std::fill(j_.verdicts.begin(), j_.verdicts.end(), RowVerdict::Untouched);
        return end(JudgementEnd::TooFewBidRows);
    }
    // Every row the user has not invalidated is cleared, down to the first
    // without a price; the rows below it stay untouched.
    for (std::size_t i = 0; i < n; ++i) {
        // For example, with five rows and row 2 blank, rows 0 to 2 become Cleared unless the user
        // invalidated them, rows 3 and 4 stay Untouched, and blankIndex is 2.
        j_.verdicts[i] = bids[i].userInvalid ? RowVerdict::Untouched : RowVerdict::Cleared;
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
    // Clearing prepared_ makes validity compute the upper limit itself rather than reuse a
    // prepared set.
    prepared_ = false;
    if (start(bids, inputs, values)) runSteps(false);
    return j_;
}

void Judge::prepare(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values,
                    std::size_t varying) {
    prepared_ = false;
    varying_ = varying;
    // The limit rule is read from the first step, so the program needs at least one step. The
    // varying bid is skipped, and its verdict stays Untouched.
    preparedEnds_ = !start(bids, inputs, values) || !upperLimit(program_.steps.front(), varying);
    if (preparedEnds_) return;
    preparedVerdicts_ = j_.verdicts;
    preparedValid_ = sets_[0];
    // This is where the varying row would sit in the ascending valid list: for valid {0,2,5} and
    // varying 3 the slot is 2, and inserting there gives {0,2,3,5}.
    varyingSlot_ = static_cast<std::size_t>(
        std::lower_bound(preparedValid_.begin(), preparedValid_.end(), static_cast<int>(varying)) -
        preparedValid_.begin());
    // While prepared_ is set, validity skips the upper limit and starts from the set that rerun
    // rebuilds.
    prepared_ = true;
}

const Judgement& Judge::rerun() {
    if (preparedEnds_) return j_;  // ended before any bid was judged: nothing depends on the varying bid
    // begin wipes the figures, so the limit and the reference price are written back into the
    // judgement and the slots by hand.
    begin(bids_, *inputs_, *values_);
    j_.verdicts = preparedVerdicts_;
    j_.upperLimit = limit_;
    if (program_.referenceSlot >= 0) j_.values[static_cast<std::size_t>(program_.referenceSlot)] = inputs_->referencePrice;
    if (program_.limitSlot >= 0) j_.values[static_cast<std::size_t>(program_.limitSlot)] = limit_;
    j_.reached = JudgementStage::Limit;
    std::vector<int>& valid = sets_[0];
    valid = preparedValid_;
    // Only the varying bid is judged, against the stored limit; every other verdict comes from
    // prepare.
    const bool above = isAbove(bids_[varying_].price);
    j_.verdicts[varying_] = above ? RowVerdict::AboveLimit : RowVerdict::Valid;
    if (!above) valid.insert(valid.begin() + static_cast<std::ptrdiff_t>(varyingSlot_), static_cast<int>(varying_));
    j_.validAfterLimit = j_.validCount = valid.size();
    runSteps(false);
    return j_;
}

const Judgement& Judge::scoreAndAward(std::span<const BidInput> bids, double basePrice, const RunInputs& inputs,
                                      const MethodValues& values) {
    // Every bid counts as valid and the base price is given, so no limit or floor applies. With no
    // bids, nothing runs and reached stays at Base.
    begin(bids, inputs, values);
    sets_[0].clear();
    for (std::size_t i = 0; i < bids.size(); ++i) {
        j_.verdicts[i] = RowVerdict::Valid;
        sets_[0].push_back(static_cast<int>(i));
    }
    j_.validAfterLimit = j_.validCount = bids.size();
    j_.basePrice = basePrice;
    if (program_.baseSlot >= 0) j_.values[static_cast<std::size_t>(program_.baseSlot)] = basePrice;
    j_.reached = JudgementStage::Base;
    if (!bids.empty()) runSteps(true);
    return j_;
}

bool Judge::isAbove(double price) const {
    // In decimal mode the toNano integers are compared rather than the doubles. atOrAbove_ makes a
    // price equal to the limit count as above.
    if (program_.decimalArithmetic) return atOrAbove_ ? toNano(price) >= limitNano_ : toNano(price) > limitNano_;
    return atOrAbove_ ? price >= limit_ : price > limit_;
}

// The upper limit and the bids above it, every bid but `skip`.
bool Judge::upperLimit(const MethodStep& step, std::size_t skip) {
    const bool decimal = program_.decimalArithmetic;
    double limit = upperLimitFrom(inputs_->referencePrice, inputs_->limitReduction);
    // A limit that is not finite ends the pass with OutOfRange. In decimal mode the limit is
    // rounded through toNano so that limit_ and limitNano_ agree.
    if (!std::isfinite(limit)) return outOfRange(RangeFigure::UpperLimit);
    if (decimal) limit = fromNano(toNano(limit));
    limit_ = limit;
    limitNano_ = toNano(limit);
    // Any rule word other than AtOrAbove, including -1, counts only a price strictly above the
    // limit as above.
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
        const unsigned above = isAbove(bid.price) ? 1u : 0u;
        const unsigned judged = !bid.userInvalid && i != skip;
        // A bid that is not judged gets 0 (Untouched); a judged bid gets Valid, or Valid minus 2
        // (AboveLimit) when it is above. The static_assert holds the enum layout this relies on.
        j_.verdicts[i] = static_cast<RowVerdict>(judged * (static_cast<unsigned>(RowVerdict::Valid) - 2 * above));
        // The index is always written at out[count], but count advances only for valid bids, so
        // the next write covers a rejected one. For bids 0 valid, 1 above and 2 valid, the result
        // is {0,2}. valid was sized to n, so no write passes its end.
        out[count] = static_cast<int>(i);
        count += judged & (above ^ 1u);
    }
    valid.resize(count);
    return true;
}

bool Judge::validity(const MethodStep& step) {
    const bool decimal = program_.decimalArithmetic;
    std::vector<int>& valid = sets_[0];
    // Casting -1 to size_t gives the largest size, so no bid is skipped.
    if (!prepared_ && !upperLimit(step, static_cast<std::size_t>(-1))) return false;
    j_.validAfterLimit = j_.validCount = valid.size();
    // A minValid of 0 or less turns this check off.
    if (step.minValid > 0 && valid.size() < static_cast<std::size_t>(step.minValid)) return end(JudgementEnd::TooFewValid);

    const auto floor = static_cast<FloorRule>(word(step.floor));
    double floorValue = -HUGE_VAL;
    if (floor == FloorRule::Warning) {
        prices_.clear();
        for (int i : valid) prices_.push_back(bids_[static_cast<std::size_t>(i)].price);
        // If the rule cannot give a figure from this many prices, the run ends, recording the
        // rule, its use and the price count.
        if (!averagingRuleHasFigure(inputs_->warningRule, prices_.size())) {
            j_.shortfall = {inputs_->warningRule, RuleUse::CostWarning, prices_.size()};
            return end(JudgementEnd::RuleShortfall);
        }
        floorValue = applyAveragingRule(inputs_->warningRule, RuleUse::CostWarning, prices_, inputs_->warningFactor);
        if (!std::isfinite(floorValue)) return outOfRange(RangeFigure::WarningValue);
        if (decimal) floorValue = fromNano(toNano(floorValue));
        j_.warningValue = floorValue;
        j_.hasWarningValue = true;
        if (program_.warningSlot >= 0) j_.values[static_cast<std::size_t>(program_.warningSlot)] = floorValue;
    } else if (floor == FloorRule::Ratio) {
        j_.floorRatio = value(step.floorRatio);
        // The floor is a per cent of the upper limit, rounded through toNano even without decimal
        // arithmetic: ratio 85 with a limit of 1,000,000 gives 850,000.
        floorValue = fromNano(toNano(j_.floorRatio * limit_ / 100));
    }
    if (floor != FloorRule::None) {
        // The prices in `prices_` are those of `valid` when the warning value was taken.
        const bool pricesCopied = floor == FloorRule::Warning;
        const RowVerdict belowVerdict = floor == FloorRule::Warning ? RowVerdict::BelowWarning : RowVerdict::BelowFloor;
        const std::int64_t floorNano = toNano(floorValue);
        std::size_t kept = 0;
        for (std::size_t k = 0; k < valid.size(); ++k) {
            const int i = valid[k];
            const double price = pricesCopied ? prices_[k] : bids_[static_cast<std::size_t>(i)].price;
            const bool below = decimal ? toNano(price) < floorNano : price < floorValue;
            RowVerdict& verdict = j_.verdicts[static_cast<std::size_t>(i)];
            // A bid below the floor takes the floor's verdict and the others keep theirs. The same
            // overwrite trick as above compacts valid in place, in order.
            verdict = static_cast<RowVerdict>(below ? static_cast<unsigned>(belowVerdict) : static_cast<unsigned>(verdict));
            valid[kept] = i;
            kept += static_cast<std::size_t>(!below);
        }
        valid.resize(kept);
    }
    j_.validCount = valid.size();
    j_.reached = JudgementStage::Floor;
    // An empty set ends with NoneAboveWarning when a minimum was set, and with NoValidBid
    // otherwise.
    if (valid.empty()) return end(step.minValid > 0 ? JudgementEnd::NoneAboveWarning : JudgementEnd::NoValidBid);
    return true;
}

bool Judge::compose(const MethodStep& step) {
    double figure = evaluate(step.expression);
    // Only a finite figure is rounded. A figure that is not finite ends the pass with OutOfRange,
    // named BasePrice when the step writes the base slot.
    if (program_.decimalArithmetic && std::isfinite(figure)) figure = fromNano(toNano(figure));
    if (!std::isfinite(figure)) return outOfRange(step.figure == program_.baseSlot ? RangeFigure::BasePrice : RangeFigure::Figure, step.figure);
    j_.values[static_cast<std::size_t>(step.figure)] = figure;
    // The base slot's figure is also kept as the judgement's base price and marks the Base stage
    // as reached.
    if (step.figure == program_.baseSlot) {
        j_.basePrice = figure;
        j_.reached = JudgementStage::Base;
    }
    return true;
}

}  // namespace bidsim::evaluation
