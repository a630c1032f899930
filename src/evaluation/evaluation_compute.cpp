/*
 * Computes an evaluation from a read-only grid and the project's parameters without touching the
 * sheet. runSteps checks the parameters the chosen method reads, reads the bid rows, runs the
 * judge, copies its verdicts into per-row outcomes, lets writeJudgement fill results and messages,
 * and builds the chart. Each step that stops the run returns Ended after leaving a message and,
 * where it can, a focus. computeEvaluation starts from the previous results and catches
 * exceptions, so a failing run returns what it had decided so far with the error text.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/method/averaging.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/method/finite_figure.h"
#include "evaluation/text/numbers.h"
#include "evaluation/method/judgement.h"
#include "evaluation/method/judgement_outcome.h"
#include "evaluation/sheet.h"
#include "evaluation/method/standard_method.h"

namespace bidsim::evaluation {

namespace {


// Appended with the prompt caption and a question icon; the caller shows the messages in order.
void askToCorrect(EvaluationOutcome& outcome, std::string message) {
    outcome.messages.push_back({std::move(message), std::string(kPromptCaption), MessageIcon::Question});
}

// A rule is chosen when it is an index in 0 to kAveragingRuleCount − 1; any other value, such as
// −1, counts as missing.
bool ruleChosen(int rule) { return rule >= 0 && rule < kAveragingRuleCount; }

// The first missing parameter is named and its field takes the focus.
bool parametersComplete(const Parameters& p, const MethodChoice& method, EvaluationOutcome& outcome) {
    // Compared by address: the standard method is the one object standardMethod returns.
    const bool standard = &method.program == &standardMethod();
    struct Check {
        bool missing;
        const char* message;
        ParameterField field;
    };
    // The array's order is the order of reporting; only the first missing field the method reads
    // is named.
    const Check checks[] = {
        {isBlankText(p.referencePrice), "标底价不能为空，请重新输入", ParameterField::ReferencePrice},
        {isBlankText(p.limitReduction), "商务标最高限价下浮率不能为空，请重新输入", ParameterField::LimitReduction},
        {isBlankText(p.warningReduction), "成本警戒值下浮率不能为空，请重新输入", ParameterField::WarningReduction},
        {isBlankText(p.belowDeduction), "低于评标基准价，每下降1%扣分规则不能为空，请重新输入",
         ParameterField::BelowDeduction},
        {isBlankText(p.aboveDeduction), "低于评标基准价，每上升1%扣分规则不能为空，请重新输入",
         ParameterField::AboveDeduction},
        {!ruleChosen(p.warningRule), "成本警戒值计算方法不能为空，请重新选择", ParameterField::WarningRule},
        {!ruleChosen(p.basePriceRule), "评标基准价计算方法不能为空，请重新选择", ParameterField::BasePriceRule},
    };
    // Another method reads the reference price and the limit reduction, and the
    // warning figures only when its floor is the cost warning value.
    const bool warningFloor = usesWarningFloor(method.program, method.values);
    for (const Check& check : checks) {
        // The standard method reads all seven; the two deduction rules and the base price rule are
        // read by no other method.
        const bool read = standard || check.field == ParameterField::ReferencePrice ||
                          check.field == ParameterField::LimitReduction ||
                          (warningFloor && (check.field == ParameterField::WarningReduction ||
                                            check.field == ParameterField::WarningRule));
        if (read && check.missing) {
            askToCorrect(outcome, check.message);
            outcome.focus = check.field;
            return false;
        }
    }
    return true;
}

std::vector<BidInput> bidsOf(const grid::Grid& sheet) {
    // Bid i comes from sheet row i + 1; a grid with only a header row gives no bids.
    std::vector<BidInput> bids(static_cast<std::size_t>(std::max(0, sheet.rowCount() - 1)));
    for (int row = 1; row < sheet.rowCount(); ++row) {
        BidInput& bid = bids[static_cast<std::size_t>(row - 1)];
        const std::string_view price = sheet.text(kPriceColumn, row);
        bid.blank = isBlankText(price);
        // A blank price is kept as 0 with its blank flag so the judge can stop at it and name its
        // row.
        bid.price = bid.blank ? 0.0 : readNumber(price);
        bid.userInvalid = sheet.text(kValidityColumn, row) == kMarkUserInvalid;
    }
    return bids;
}

// The charted bids: every bid still valid when scoring began (the valid bids
// and the candidates) in row order, with its score as it read back (0 when
// none was given) and its price text exactly as typed.
std::vector<ChartPoint> chartOf(const grid::Grid& sheet, const Judgement& judgement) {
    auto charted = [](RowVerdict v) { return v == RowVerdict::Valid || v == RowVerdict::First || v == RowVerdict::Second; };
    std::vector<ChartPoint> points;
    points.reserve(static_cast<std::size_t>(std::count_if(judgement.verdicts.begin(), judgement.verdicts.end(), charted)));
    for (std::size_t i = 0; i < judgement.verdicts.size(); ++i) {
        if (!charted(judgement.verdicts[i])) continue;
        // Verdict i belongs to sheet row i + 1, as the bids were read.
        const int row = static_cast<int>(i) + 1;
        points.push_back({row, judgement.scored[i] ? judgement.scores[i] : 0.0, std::string(sheet.text(kPriceColumn, row))});
    }
    return points;
}

// The figures of the method's own that the run reached, in the method's order.
std::vector<MethodFigure> figuresOf(const MethodProgram& program, const Judgement& j) {
    std::vector<MethodFigure> figures;
    for (std::size_t i = 0; i < program.figureNames.size(); ++i) {
        // The judgement's values hold the method's parameters first and then its figures, so
        // figure i sits after them; a slot beyond the values or one not finite was not reached and
        // is left out.
        const std::size_t slot = program.parameters.size() + i;
        if (slot < j.values.size() && std::isfinite(j.values[slot])) figures.push_back({program.figureNames[i], j.values[slot]});
    }
    return figures;
}

// Valid bids the method scores but leaves out of its average get a remark.
void markLeftOutOfAverage(const Judgement& j, std::vector<RowOutcome>& rows) {
    // Bounded by all three sizes, so a judgement shorter than the rows cannot index past either.
    for (std::size_t i = 0; i < j.verdicts.size() && i < j.averaged.size() && i + 1 < rows.size(); ++i) {
        const RowVerdict v = j.verdicts[i];
        const bool valid = v == RowVerdict::Valid || v == RowVerdict::First || v == RowVerdict::Second;
        // Written for every row, so invalid rows get false.
        rows[i + 1].leftOutOfAverage = valid && j.averaged[i] == 0;
    }
}

RunEnd runSteps(const grid::Grid& sheet, const Parameters& parameters, const MethodChoice& method,
                EvaluationOutcome& outcome) {
    Results& results = outcome.results;
    if (!parametersComplete(parameters, method, outcome)) return RunEnd::Ended;
    const std::vector<BidInput> bids = bidsOf(sheet);
    // A decimals text outside 0 to 6 keeps the score format of the previous run.
    const std::string scoreFormat = scoreFormatFromDecimals(parameters.scoreDecimals).value_or(results.lastScoreFormat);
    const ScoreReadBack readBack(scoreFormat);
    RunInputs inputs = runInputsOf(parameters);
    // The judge gets a pointer to this local read-back, which lives only until runSteps returns.
    inputs.scoreReadBack = &readBack;
    Judge judge(method.program);
    // This end leaves the outcome's rows empty, so applying it writes no row.
    if (judge.run(bids, inputs, method.values).end == JudgementEnd::TooFewBidRows) {
        askToCorrect(outcome, "投标单位必须有3家以上，才构成投标。");
        return RunEnd::Ended;
    }
    // The score format is remembered only once the judge accepted enough bid rows.
    results.lastScoreFormat = scoreFormat;
    // Sized to the whole grid so that an index is a sheet row; index 0, the header, keeps its
    // default verdict.
    outcome.rows.resize(static_cast<std::size_t>(sheet.rowCount()));
    outcome.judgement = judge.takeJudgement();
    const Judgement& j = outcome.judgement;
    // Verdicts are copied before the blank check, so a run stopped by a blank price still applies
    // the verdicts the judgement holds.
    for (std::size_t i = 0; i < bids.size(); ++i) outcome.rows[i + 1].verdict = j.verdicts[i];
    if (j.end == JudgementEnd::BlankPrice) {
        // blankIndex counts bids, hence the + 1 for the sheet row.
        const int row = static_cast<int>(j.blankIndex) + 1;
        askToCorrect(outcome, "投标单位：" + std::string(sheet.text(kFirmColumn, row)) + "工程报价为空，请重新输入。");
        outcome.focus = CellPosition{kPriceColumn, row};
        return RunEnd::Ended;
    }
    std::vector<int> rows(bids.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i) + 1;
    // Cleared for every run that gets this far; the standard method leaves the figures empty.
    results.figures.clear();
    // A method without the warning floor computes no warning value; one left from another method's run would mislead.
    if (!usesWarningFloor(method.program, method.values)) results.warningValue.clear();
    if (&method.program != &standardMethod()) {
        results.figures = figuresOf(method.program, j);
        // The remark is given only when the method averages and its judgement ran to the end.
        if (j.averages && j.end == JudgementEnd::Completed) markLeftOutOfAverage(j, outcome.rows);
    }
    if (writeJudgement(j, bids, rows, scoreFormat, method.program, outcome) == RunEnd::Ended) return RunEnd::Ended;
    // The chart is built only on completion; an earlier return leaves it empty, and applying keeps
    // the old chart.
    outcome.chart = chartOf(sheet, j);
    return RunEnd::Completed;
}

}  // namespace

EvaluationOutcome computeEvaluation(const grid::Grid& sheet, const Parameters& parameters, const Results& previous) {
    // Without a method choice the standard method runs, with values taken from the parameters.
    return computeEvaluation(sheet, parameters, previous, MethodChoice{standardMethod(), standardValuesOf(parameters)});
}

EvaluationOutcome computeEvaluation(const grid::Grid& sheet, const Parameters& parameters, const Results& previous,
                                    const MethodChoice& method) {
    EvaluationOutcome outcome;
    // Results the run does not set carry over from the previous run.
    outcome.results = previous;
    try {
        outcome.end = runSteps(sheet, parameters, method, outcome);
    } catch (const std::exception& e) {
        // What was decided before the failure stays in the outcome.
        outcome.end = RunEnd::Error;
        outcome.error = e.what();
    }
    return outcome;
}

std::string_view markOf(RowVerdict verdict) {
    switch (verdict) {
    case RowVerdict::AboveLimit:
    case RowVerdict::BelowWarning:
    // The three invalid verdicts share one mark; statusOf tells them apart.
    case RowVerdict::BelowFloor: return kMarkRunInvalid;
    case RowVerdict::Valid: return kMarkValid;
    case RowVerdict::First: return kMarkFirst;
    case RowVerdict::Second: return kMarkSecond;
    case RowVerdict::Untouched:
    case RowVerdict::Cleared: break;
    }
    return {};
}

// A BelowFloor status puts the floor ratio, formatted by formatGeneral, into its text.
std::string statusOf(RowVerdict verdict, double floorRatio) {
    switch (verdict) {
    case RowVerdict::AboveLimit: return std::string(kStatusAboveLimit);
    case RowVerdict::BelowWarning: return std::string(kStatusBelowWarning);
    case RowVerdict::BelowFloor: return "低于最高限价的" + formatGeneral(floorRatio) + "%，无效标";
    case RowVerdict::First: return std::string(kStatusFirst);
    case RowVerdict::Second: return std::string(kStatusSecond);
    case RowVerdict::Untouched:
    case RowVerdict::Cleared:
    case RowVerdict::Valid: break;
    }
    // Valid, Untouched and Cleared get an empty status.
    return {};
}

}  // namespace bidsim::evaluation
