/*
 * Judges our quote under one sampled scenario at a time. The constructor builds one Judge per
 * candidate method, or a single standard Judge when the plan lists none. It also caches each row's
 * blank flags and general-form check, and reads the candidate lists into numbers. setScenario must
 * run first: it picks the judge and the values, decides whether the scenario's parameters end the
 * run, fills in the other bidders' prices and prepares the judge. verdictFor may then be called
 * for many quotes, rewriting only our row and rerunning.
 */
#include "strategy/outcome_kernel.h"

#include "evaluation/method/averaging.h"
#include "evaluation/text/numbers.h"
#include "evaluation/method/standard_method.h"
#include "strategy/general_form.h"

namespace bidsim::strategy {

namespace {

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

// Both floor verdicts count as BelowWarning, while Untouched and Cleared give NoResult.
Outcome outcomeOf(evaluation::RowVerdict verdict) {
    switch (verdict) {
    case evaluation::RowVerdict::First: return Outcome::First;
    case evaluation::RowVerdict::Second: return Outcome::Second;
    case evaluation::RowVerdict::Valid: return Outcome::Valid;
    case evaluation::RowVerdict::AboveLimit: return Outcome::AboveLimit;
    case evaluation::RowVerdict::BelowWarning:
    case evaluation::RowVerdict::BelowFloor: return Outcome::BelowWarning;
    case evaluation::RowVerdict::Untouched:
    case evaluation::RowVerdict::Cleared: break;
    }
    return Outcome::NoResult;
}

}  // namespace

// plan.row is 1-based: row 1 is index 0 of bids.rows.
OutcomeKernel::OutcomeKernel(const ProjectBids& bids, const StrategyPlan& plan)
    : plan_(plan),
      ourIndex_(static_cast<std::size_t>(plan.row - 1)),
      // A decimals text outside 0 to 6 keeps the score format of the previous run.
      scoreReadBack_(evaluation::scoreFormatFromDecimals(bids.parameters.scoreDecimals).value_or(bids.lastScoreFormat)) {
    // With no methods, judges_ holds the standard judge alone and methodValues_ stays empty, so
    // the standard path uses values_.
    if (plan.methods.empty()) judges_.push_back(std::make_unique<evaluation::Judge>(evaluation::standardMethod()));
    for (const MethodCandidates& method : plan.methods) {
        judges_.push_back(std::make_unique<evaluation::Judge>(*method.program));
        methodValues_.push_back(method.values);
    }
    for (auto& judge : judges_) judge->setDetailed(false);
    const evaluation::Parameters& p = bids.parameters;
    referenceBlank_ = evaluation::isBlankText(p.referencePrice);
    // These texts do not change between scenarios, so the standard method's blank checks are made
    // once here.
    fixedChecksFail_ = evaluation::isBlankText(p.referencePrice) || evaluation::isBlankText(p.belowDeduction) ||
                       evaluation::isBlankText(p.aboveDeduction);
    for (const BidRow& row : bids.rows) {
        sheetPriceKeepsGeneralForm_.push_back(keepsGeneralForm(row.price));
        evaluation::BidInput bid;
        bid.blank = row.blankPrice;
        bid.userInvalid = row.userInvalid;
        scenarioBids_.push_back(bid);
    }
    // Our price cell holds a quote, never an empty text, and is always judged.
    scenarioBids_[ourIndex_].blank = false;
    scenarioBids_[ourIndex_].userInvalid = false;
    inputs_ = evaluation::runInputsOf(p);
    inputs_.scoreReadBack = &scoreReadBack_;
    evaluation::Parameters standard = p;
    // The standard values take the plan's award rule in place of the page's.
    standard.awardRule = plan.awardRule;
    values_ = evaluation::standardValuesOf(standard);

    const CandidateLists& c = plan.candidates;
    kFactors_ = numbersOf(c.kFactor, 1.0);
    limitReductions_ = numbersOf(c.limitReduction, 0.0);
    warningReductions_ = numbersOf(c.warningReduction, 0.0);
    limitBlank_ = blanksOf(c.limitReduction);
    warningBlank_ = blanksOf(c.warningReduction);
}

void OutcomeKernel::setScenario(const Scenario& scenario) {
    judge_ = judges_[scenario.method].get();
    const evaluation::MethodProgram& method = judge_->program();
    const bool standard = &method == &evaluation::standardMethod();
    // The standard method shares values_; every other method writes into its own slot of
    // methodValues_.
    evaluation::MethodValues& values = standard ? values_ : methodValues_[scenario.method];
    const CandidateLists& c = plan_.candidates;
    const int warningRule = c.warningRule[scenario.warningRule];
    const int basePriceRule = c.basePriceRule[scenario.basePriceRule];
    if (!standard) {
        // The method's values with this scenario's draw of its drawn parameters.
        const MethodCandidates& candidates = plan_.methods[scenario.method];
        // Restores the plan's values so no draw from an earlier scenario lingers, then writes the
        // drawn ones. If drawn[k] is parameter 3 with values {0.9, 0.95} and drawnValues[k] is 1,
        // slot 3 becomes 0.95.
        std::copy(candidates.values.numbers.begin(), candidates.values.numbers.end(), values.numbers.begin());
        for (std::size_t k = 0; k < candidates.drawn.size(); ++k)
            values.numbers[candidates.drawn[k].parameter] = candidates.drawn[k].values[scenario.drawnValues[k]];
    }
    // The parameter checks of a run, by method.
    const bool warningRead = standard || evaluation::usesWarningFloor(method, values);
    // The standard method ends on a blank fixed text or a base-price rule out of range, other
    // methods only on a blank reference price. Any method ends on a blank limit reduction. A
    // method that reads the warning floor also ends on a blank warning reduction or a warning rule
    // out of range.
    scenarioEnds_ = (standard ? fixedChecksFail_ || !ruleChosen(basePriceRule) : referenceBlank_) ||
                    limitBlank_[scenario.limitReduction] ||
                    (warningRead && (warningBlank_[scenario.warningReduction] || !ruleChosen(warningRule)));
    if (scenarioEnds_) return;
    inputs_.warningRule = warningRule;
    inputs_.limitReduction = limitReductions_[scenario.limitReduction];
    inputs_.warningReduction = warningReductions_[scenario.warningReduction];
    // A reduction of 5 gives a factor of 0.95.
    inputs_.warningFactor = 1 - inputs_.warningReduction / 100;
    if (standard) {
        // Only the standard method takes K and the base-price rule from the candidate lists.
        values_.numbers[static_cast<std::size_t>(method.parameterIndex("normRule"))] = basePriceRule;
        values_.numbers[static_cast<std::size_t>(method.parameterIndex("K"))] = kFactors_[scenario.kFactor];
    }
    for (std::size_t i = 0; i < scenarioBids_.size(); ++i) {
        if (i == ourIndex_) continue;
        const double price = scenario.prices[i];
        scenarioBids_[i].price = price;
        // Drawn prices are checked afresh, while sheet prices reuse the check the constructor made
        // once.
        scenarioBids_[i].generalFormExact =
            scenario.drawn[i] ? keepsGeneralForm(price) : sheetPriceKeepsGeneralForm_[i] != 0;
    }
    // Preparing once per scenario lets verdictFor only rerun with our price changed.
    judge_->prepare(scenarioBids_, inputs_, values, ourIndex_);
}

Verdict OutcomeKernel::verdictFor(const Quote& quote) {
    // An ended scenario gives the default Verdict for every quote.
    if (scenarioEnds_) return {};
    evaluation::BidInput& ours = scenarioBids_[ourIndex_];
    ours.price = quote.value;
    ours.generalFormExact = quote.keepsGeneralForm;
    const evaluation::Judgement& j = judge_->rerun();
    Verdict verdict;
    verdict.scored = j.scored[ourIndex_] != 0;
    if (verdict.scored) verdict.score = j.scores[ourIndex_];
    // The outcome is set only when the judgement completed, so a score may be present without one.
    if (j.end == evaluation::JudgementEnd::Completed) verdict.outcome = outcomeOf(j.verdicts[ourIndex_]);
    return verdict;
}

}  // namespace bidsim::strategy
