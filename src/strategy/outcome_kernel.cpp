#include "strategy/outcome_kernel.h"

#include <cmath>
#include <span>

#include "evaluation/averaging.h"
#include "evaluation/numbers.h"
#include "evaluation/scoring.h"
#include "strategy/general_form.h"

namespace bidsim::strategy {

namespace {

using evaluation::RuleUse;

constexpr int kMinimumRowCount = 5;  // the header row and at least 4 bids
constexpr std::size_t kMinimumValidBids = 3;
constexpr std::size_t kNotValid = static_cast<std::size_t>(-1);
// A score read back from a text of at most 15 significant digits writes the
// same digits in the general form: with at most 6 decimals, true below 10^9.
constexpr double kGeneralFormSafeScore = 1e9;

bool ruleChosen(int rule) { return rule >= 0 && rule < evaluation::kAveragingRuleCount; }

std::vector<double> numbersOf(const std::vector<std::string>& texts, double fallback) {
    std::vector<double> numbers;
    for (const std::string& text : texts) numbers.push_back(evaluation::readNumber(text, fallback));
    return numbers;
}

std::vector<char> blanksOf(const std::vector<std::string>& texts) {
    std::vector<char> blanks;
    for (const std::string& text : texts) blanks.push_back(evaluation::isBlankText(text));
    return blanks;
}

}  // namespace

OutcomeKernel::OutcomeKernel(const ProjectBids& bids, const StrategyPlan& plan)
    : bids_(bids),
      plan_(plan),
      ourIndex_(static_cast<std::size_t>(plan.row - 1)),
      highestScore_(plan.awardRule == evaluation::AwardRule::HighestScore),
      // A decimals text outside 0 to 6 keeps the score format of the previous run.
      scoreReadBack_(evaluation::scoreFormatFromDecimals(bids.parameters.scoreDecimals).value_or(bids.lastScoreFormat)) {
    const evaluation::Parameters& p = bids.parameters;
    fixedChecksFail_ = evaluation::isBlankText(p.referencePrice) || evaluation::isBlankText(p.belowDeduction) ||
                       evaluation::isBlankText(p.aboveDeduction) || bids.sheetRowCount < kMinimumRowCount;
    for (std::size_t i = 0; i < bids.rows.size(); ++i) {
        // Our price cell holds a quote, never an empty text.
        if (i != ourIndex_ && bids.rows[i].blankPrice) fixedChecksFail_ = true;
        sheetPriceKeepsGeneralForm_.push_back(keepsGeneralForm(bids.rows[i].price));
    }
    referencePrice_ = evaluation::readNumber(p.referencePrice);
    belowDeduction_ = evaluation::readNumber(p.belowDeduction);
    aboveDeduction_ = evaluation::readNumber(p.aboveDeduction);
    // A decimals text outside 0 to 6 keeps the score format of the previous run.

    const CandidateLists& c = plan.candidates;
    kFactors_ = numbersOf(c.kFactor, 1.0);
    limitReductions_ = numbersOf(c.limitReduction, 0.0);
    warningReductions_ = numbersOf(c.warningReduction, 0.0);
    limitBlank_ = blanksOf(c.limitReduction);
    warningBlank_ = blanksOf(c.warningReduction);
}

void OutcomeKernel::setScenario(const Scenario& scenario) {
    const CandidateLists& c = plan_.candidates;
    costRule_ = c.costRule[scenario.costRule];
    normRule_ = c.normRule[scenario.normRule];
    kFactor_ = kFactors_[scenario.kFactor];
    scenarioEnds_ = fixedChecksFail_ || limitBlank_[scenario.limitReduction] ||
                    warningBlank_[scenario.warningReduction] || !ruleChosen(costRule_) || !ruleChosen(normRule_);
    if (scenarioEnds_) return;
    upperLimit_ = referencePrice_ * (1 - limitReductions_[scenario.limitReduction] / 100);
    scenarioEnds_ = !std::isfinite(upperLimit_);
    warningFactor_ = 1 - warningReductions_[scenario.warningReduction] / 100;

    rivalsBelowLimit_.clear();
    ourSlot_ = 0;
    for (std::size_t i = 0; i < bids_.rows.size(); ++i) {
        if (i == ourIndex_) {
            ourSlot_ = rivalsBelowLimit_.size();
            continue;
        }
        if (bids_.rows[i].userInvalid) continue;
        const double price = scenario.prices[i];
        if (price < upperLimit_) {
            const bool keeps = scenario.drawn[i] ? keepsGeneralForm(price) : sheetPriceKeepsGeneralForm_[i] != 0;
            rivalsBelowLimit_.push_back({price, keeps, false});
        }
    }
}

Verdict OutcomeKernel::verdictFor(const Quote& quote) {
    if (scenarioEnds_) return {};
    const bool ourBelowLimit = quote.value < upperLimit_;
    valid_.assign(rivalsBelowLimit_.begin(), rivalsBelowLimit_.begin() + static_cast<std::ptrdiff_t>(ourSlot_));
    if (ourBelowLimit) valid_.push_back({quote.value, quote.keepsGeneralForm, true});
    valid_.insert(valid_.end(), rivalsBelowLimit_.begin() + static_cast<std::ptrdiff_t>(ourSlot_),
                  rivalsBelowLimit_.end());
    if (valid_.size() < kMinimumValidBids) return {};

    prices_.clear();
    for (const Bid& bid : valid_) prices_.push_back(bid.price);
    if (!evaluation::averagingRuleHasFigure(costRule_, prices_.size())) return {};
    const double warningValue =
        evaluation::applyAveragingRule(costRule_, RuleUse::CostWarning, prices_, warningFactor_);
    if (!std::isfinite(warningValue)) return {};

    stillValid_.clear();
    std::size_t ourPosition = kNotValid;
    for (const Bid& bid : valid_) {
        if (bid.price < warningValue) continue;
        if (bid.ours) ourPosition = stillValid_.size();
        stillValid_.push_back(bid);
    }
    if (stillValid_.empty()) return {};

    prices_.clear();
    for (const Bid& bid : stillValid_) prices_.push_back(bid.price);
    double basePrice = 0.0;
    const std::size_t count = prices_.size();
    if (count < 3) {
        basePrice = evaluation::sortedEndsOf(prices_).lowest;
    } else if (count == 3) {
        // Three bids: the middle price, whatever rule and K factor were chosen.
        basePrice = evaluation::applyAveragingRule(0, RuleUse::BasePrice, prices_, 1.0);
    } else {
        if (!evaluation::averagingRuleHasFigure(normRule_, count)) return {};
        basePrice = evaluation::applyAveragingRule(normRule_, RuleUse::BasePrice, prices_, kFactor_);
    }
    if (!std::isfinite(basePrice)) return {};

    Verdict verdict = award(stillValid_, ourPosition, basePrice);
    if (verdict.outcome == Outcome::NoResult || ourPosition != kNotValid) return verdict;
    verdict.outcome = ourBelowLimit ? Outcome::BelowWarning : Outcome::AboveLimit;
    return verdict;
}

Verdict OutcomeKernel::award(const std::vector<Bid>& valid, std::size_t ourPosition, double basePrice) {
    Verdict verdict;
    const bool oursValid = ourPosition != kNotValid;
    double first = 0.0;
    if (highestScore_) {
        if (basePrice == 0) return verdict;  // an arithmetic error before any score is written
        values_.clear();
        for (std::size_t i = 0; i < valid.size(); ++i) {
            const double price = valid[i].price;
            if (price == basePrice) {
                values_.push_back(100.0);
                continue;
            }
            const double score = evaluation::scoreFor(price, basePrice, belowDeduction_, aboveDeduction_);
            if (!std::isfinite(score)) {
                // The run stops at this row; the scores of the rows above it stay.
                if (oursValid && ourPosition < i) verdict = {Outcome::NoResult, true, values_[ourPosition]};
                return verdict;
            }
            values_.push_back(scoreReadBack_(score));
        }
        if (oursValid) verdict = {Outcome::NoResult, true, values_[ourPosition]};
        const double highest = evaluation::sortedEndsOf(values_).highest;
        if (std::fabs(highest) < kGeneralFormSafeScore) {
            if (highest == 0) return verdict;  // "商务标最高得分都为0": the run ends
            first = highest;
        } else {
            const std::string figure = evaluation::formatGeneral(highest);
            if (figure == "0") return verdict;
            first = evaluation::readNumber(figure);
        }
    } else {
        values_.clear();
        bool lowestKeeps = true;
        double lowest = valid.front().price;
        for (const Bid& bid : valid) {
            values_.push_back(bid.price);
            if (bid.price <= lowest) {
                lowest = bid.price;
                lowestKeeps = bid.keepsGeneralForm;
            }
        }
        first = lowestKeeps ? lowest : evaluation::readNumber(evaluation::formatGeneral(lowest));
    }
    if (!oursValid) {
        verdict.outcome = Outcome::Valid;  // replaced by the caller: our bid was judged invalid
        return verdict;
    }
    const evaluation::SortedEnds ends = evaluation::sortedEndsOf(values_);
    const double ours = values_[ourPosition];
    verdict.outcome = Outcome::Valid;
    if (ours == first) verdict.outcome = Outcome::First;
    if (values_.size() > 1 && ours == (highestScore_ ? ends.secondHighest : ends.secondLowest)) {
        verdict.outcome = Outcome::Second;
    }
    return verdict;
}

}  // namespace bidsim::strategy
