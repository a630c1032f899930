/*
 * Writes an evaluation outcome into the grid and project, and takes a former run's marks and
 * figures away again. applyToSheet walks the outcome's row verdicts inside one update batch;
 * applyRow turns each verdict into cleared cells, status text, marks and a score. applyEvaluation
 * then stores the results and, after a completed run, the chart. evaluateProject computes first
 * and only then applies, so a run that ends early or fails still writes whatever rows, results and
 * focus its outcome holds.
 */
#include "evaluation/evaluation_apply.h"

#include <string>
#include <utility>
#include <variant>

#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"

namespace bidsim::evaluation {

namespace {

// A row the run judges again starts from nothing: a former candidate's score
// colour goes with its score.
void clearJudgement(grid::Grid& sheet, int row) {
    for (int col : {kScoreColumn, kStatusColumn, kRemarkColumn, kValidityColumn}) sheet.setText(col, row, {});
    sheet.setCellFontColor(kScoreColumn, row, grid::kColorWindowText);
}

// Every verdict but Untouched clears the row first, so a row judged differently from the last run
// carries no stale score, status or mark.
void applyRow(grid::Grid& sheet, int row, const RowOutcome& outcome, double floorRatio) {
    switch (outcome.verdict) {
    case RowVerdict::Untouched: return;
    case RowVerdict::Cleared: clearJudgement(sheet, row); return;
    case RowVerdict::AboveLimit:
    case RowVerdict::BelowWarning:
    case RowVerdict::BelowFloor:
        clearJudgement(sheet, row);
        // floorRatio is used only by the BelowFloor status text; the other invalid verdicts have
        // fixed texts.
        markRunInvalid(sheet, row, statusOf(outcome.verdict, floorRatio));
        return;
    case RowVerdict::Valid:
    case RowVerdict::First:
    case RowVerdict::Second:
        clearJudgement(sheet, row);
        markRunValid(sheet, row);
        if (!outcome.score.empty()) sheet.setText(kScoreColumn, row, outcome.score);
        if (outcome.verdict == RowVerdict::First) markFirstCandidate(sheet, row);
        if (outcome.verdict == RowVerdict::Second) markSecondCandidate(sheet, row);
        // The remark column was just emptied by clearJudgement, so this remark replaces whatever
        // the row held there.
        if (outcome.leftOutOfAverage) sheet.setText(kRemarkColumn, row, std::string(kRemarkLeftOutOfAverage));
        return;
    }
}

}  // namespace

void applyToSheet(grid::Grid& sheet, const EvaluationOutcome& outcome) {
    // The batch lives until the function returns, so observers hear once, after every row and the
    // current cell are set.
    grid::UpdateBatch batch(sheet);
    grid::Font regular = sheet.font();
    regular.style = 0;
    sheet.setFont(regular);
    sheet.setFontColor(kBlack);
    // Row 0 is the header and is skipped. A run that ended before sizing the rows leaves them
    // empty, and then no row is written.
    for (std::size_t row = 1; row < outcome.rows.size(); ++row) applyRow(sheet, static_cast<int>(row), outcome.rows[row], outcome.judgement.floorRatio);
    // Only a cell position moves the grid's current cell; a parameter field as focus is left to
    // the caller.
    if (const auto* cell = std::get_if<CellPosition>(&outcome.focus)) sheet.setCurrentCell(cell->col, cell->row);
}

void applyEvaluation(Project& project, const EvaluationOutcome& outcome) {
    applyToSheet(project.sheet(), outcome);
    project.setResults(outcome.results);
    // Only a completed run replaces the chart; after any other end the project keeps its previous
    // chart.
    if (outcome.end == RunEnd::Completed) project.setChart(std::make_shared<const std::vector<ChartPoint>>(outcome.chart));
}

void applyEvaluation(Project& project, EvaluationOutcome&& outcome) {
    applyToSheet(project.sheet(), outcome);
    project.setResults(outcome.results);
    if (outcome.end == RunEnd::Completed)
        project.setChart(std::make_shared<const std::vector<ChartPoint>>(std::move(outcome.chart)));
    // A moved-from vector has an unspecified state; assigning empty makes the chart certainly
    // empty, and the row verdicts are freed with it.
    outcome.chart = {};
    outcome.rows = {};
}

void clearRunJudgement(grid::Grid& sheet) {
    grid::UpdateBatch batch(sheet);
    // Starts at the grid's fixed rows rather than at row 1.
    for (int row = sheet.fixedRows(); row < sheet.rowCount(); ++row) {
        const std::string_view mark = sheet.text(kValidityColumn, row);
        // The user's invalid mark is not among these, so rows the user invalidated keep
        // everything.
        const bool judgedByRun = mark == kMarkValid || mark == kMarkRunInvalid || mark == kMarkFirst || mark == kMarkSecond;
        if (!judgedByRun) continue;
        // The user's own remark stays; only the run's goes.
        const bool runRemark = sheet.text(kRemarkColumn, row) == kRemarkLeftOutOfAverage;
        for (int col : {kScoreColumn, kStatusColumn, kValidityColumn}) sheet.setText(col, row, {});
        if (runRemark) sheet.setText(kRemarkColumn, row, {});
        for (int col : {kFirmColumn, kPriceColumn, kStatusColumn}) sheet.setCellFontColor(col, row, kBlack);
        sheet.setCellFontColor(kScoreColumn, row, grid::kColorWindowText);
        sheet.setCellFontStyle(kFirmColumn, row, 0);
    }
}

void clearRunResults(Project& project) {
    // A copy: only the run's figures are emptied, the other results go back unchanged.
    Results results = project.results();
    results.upperLimit.clear();
    results.warningValue.clear();
    results.basePrice.clear();
    results.awardFigure.clear();
    results.validCount.clear();
    results.figures.clear();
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
