#include "evaluation/evaluation_apply.h"

#include <string>
#include <utility>
#include <variant>

#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"

namespace bidsim::evaluation {

namespace {

void clearJudgement(grid::Grid& sheet, int row) {
    for (int col : {kScoreColumn, kStatusColumn, kRemarkColumn, kValidityColumn}) sheet.setText(col, row, {});
}

void applyRow(grid::Grid& sheet, int row, const RowOutcome& outcome) {
    switch (outcome.verdict) {
    case RowVerdict::Untouched: return;
    case RowVerdict::Cleared: clearJudgement(sheet, row); return;
    case RowVerdict::AboveLimit:
    case RowVerdict::BelowWarning:
        clearJudgement(sheet, row);
        markRunInvalid(sheet, row, statusOf(outcome.verdict));
        return;
    case RowVerdict::Valid:
    case RowVerdict::First:
    case RowVerdict::Second:
        clearJudgement(sheet, row);
        markRunValid(sheet, row);
        if (!outcome.score.empty()) sheet.setText(kScoreColumn, row, outcome.score);
        if (outcome.verdict == RowVerdict::First) markFirstCandidate(sheet, row);
        if (outcome.verdict == RowVerdict::Second) markSecondCandidate(sheet, row);
        if (outcome.leftOutOfAverage) sheet.setText(kRemarkColumn, row, std::string(kRemarkLeftOutOfAverage));
        return;
    }
}

}  // namespace

void applyToSheet(grid::Grid& sheet, const EvaluationOutcome& outcome) {
    grid::UpdateBatch batch(sheet);
    grid::Font regular = sheet.font();
    regular.style = 0;
    sheet.setFont(regular);
    sheet.setFontColor(kBlack);
    for (std::size_t row = 1; row < outcome.rows.size(); ++row) applyRow(sheet, static_cast<int>(row), outcome.rows[row]);
    if (const auto* cell = std::get_if<CellPosition>(&outcome.focus)) sheet.setCurrentCell(cell->col, cell->row);
}

void applyEvaluation(Project& project, const EvaluationOutcome& outcome) {
    applyToSheet(project.sheet(), outcome);
    project.setResults(outcome.results);
    if (outcome.end == RunEnd::Completed) project.setChart(std::make_shared<const std::vector<ChartPoint>>(outcome.chart));
}

void applyEvaluation(Project& project, EvaluationOutcome&& outcome) {
    applyToSheet(project.sheet(), outcome);
    project.setResults(outcome.results);
    if (outcome.end == RunEnd::Completed)
        project.setChart(std::make_shared<const std::vector<ChartPoint>>(std::move(outcome.chart)));
    outcome.chart = {};
    outcome.rows = {};
}

void clearRunResults(Project& project) {
    Results results = project.results();
    results.upperLimit.clear();
    results.warningValue.clear();
    results.basePrice.clear();
    results.awardFigure.clear();
    results.validCount.clear();
    project.setResults(results);
    project.setChart(nullptr);
}

EvaluationOutcome evaluateProject(Project& project) {
    EvaluationOutcome outcome =
        computeEvaluation(project.sheet(), project.parameters(), project.results(), project.methodChoice());
    applyEvaluation(project, outcome);
    return outcome;
}

}  // namespace bidsim::evaluation
