/*
 * Runs the real evaluation on a copy of the project with one scenario and one quote typed in, then
 * reads our row back as a Verdict with flags for coverage. computeEvaluation produces the outcome,
 * and applyToSheet writes marks, status and score into the copy, where they are read. A completed
 * run must leave our row marked first, second, valid or run-invalid with a known status; any other
 * mark throws logic_error.
 */
#include "reference_run.h"

#include <stdexcept>
#include <variant>

#include "evaluation/evaluation_apply.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"

namespace bidsim::strategy::testing {

using namespace evaluation;

ReferenceRun referenceRun(const grid::Grid& projectSheet, const Parameters& projectParameters,
                          const Results& projectResults, const StrategyPlan& plan, const Scenario& scenario,
                          const Quote& quote) {
    grid::Grid sheet = projectSheet;
    for (std::size_t i = 0; i < scenario.drawn.size(); ++i) {
        // Scenario index i is sheet row i + 1; rows not drawn keep their typed prices.
        if (scenario.drawn[i]) sheet.setText(kPriceColumn, static_cast<int>(i) + 1, formatMoney(scenario.prices[i]));
    }
    sheet.setText(kPriceColumn, plan.row, quote.text);
    // A score in our row after the run is then one the run wrote.
    sheet.setText(kScoreColumn, plan.row, "");

    Parameters parameters = projectParameters;
    // Each scenario field indexes the plan's candidate list for that parameter.
    parameters.kFactor = plan.candidates.kFactor[scenario.kFactor];
    parameters.limitReduction = plan.candidates.limitReduction[scenario.limitReduction];
    parameters.warningReduction = plan.candidates.warningReduction[scenario.warningReduction];
    parameters.warningRule = plan.candidates.warningRule[scenario.warningRule];
    parameters.basePriceRule = plan.candidates.basePriceRule[scenario.basePriceRule];
    parameters.awardRule = plan.awardRule;
    Results results = projectResults;
    // Written only once the checks have passed: tells a check's message from later ones.
    results.upperLimit.clear();

    ReferenceRun run;
    const EvaluationOutcome outcome = computeEvaluation(sheet, parameters, results);
    applyToSheet(sheet, outcome);
    const bool error = outcome.end == RunEnd::Error;
    const bool focused = !std::holds_alternative<std::monostate>(outcome.focus);
    // Ended at a check: the run set a focus, or it ended with one message and no upper limit
    // written.
    run.endedAtCheck = focused || (outcome.end == RunEnd::Ended && outcome.messages.size() == 1 &&
                                   outcome.results.upperLimit.empty());
    const std::string_view mark = sheet.text(kValidityColumn, plan.row);
    const std::string_view status = sheet.text(kStatusColumn, plan.row);
    const std::string_view score = sheet.text(kScoreColumn, plan.row);
    if (!score.empty()) {
        run.verdict.scored = true;
        run.verdict.score = readNumber(score);
    }
    // On an error or any end short of completion, the outcome keeps the Verdict's default. The
    // path counts as ending later only if it did not end at a check.
    if (error || outcome.end != RunEnd::Completed) {
        run.endedOtherwise = !run.endedAtCheck;
        return run;
    }
    // Row 0 is skipped; every other row is counted, ours included.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const std::string_view m = sheet.text(kValidityColumn, row);
        if (m == kMarkSecond) ++run.secondCandidates;
        if (m == kMarkValid || m == kMarkFirst || m == kMarkSecond) ++run.validBids;
    }
    if (mark == kMarkFirst) run.verdict.outcome = Outcome::First;
    else if (mark == kMarkSecond) run.verdict.outcome = Outcome::Second;
    else if (mark == kMarkValid) run.verdict.outcome = Outcome::Valid;
    else if (mark == kMarkRunInvalid && status == kStatusAboveLimit) run.verdict.outcome = Outcome::AboveLimit;
    else if (mark == kMarkRunInvalid && status == kStatusBelowWarning) run.verdict.outcome = Outcome::BelowWarning;
    else throw std::logic_error("a completed run left our row with the mark '" + std::string(mark) + "'");
    return run;
}

}  // namespace bidsim::strategy::testing
