#pragma once

#include "evaluation/evaluation_outcome.h"
#include "evaluation/project.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// Writes an outcome into the sheet in one update batch: the grid's regular
// black font, each row's marks, texts, colours and styles, and the current
// cell a run sends the focus to. Observers hear once, when the batch ends.
void applyToSheet(grid::Grid& sheet, const EvaluationOutcome& outcome);

// Applies an outcome to the project: the sheet as above, then the results
// and, after a completed run, the chart.
void applyEvaluation(Project& project, const EvaluationOutcome& outcome);
// The same for an outcome that is no longer needed whole: its chart moves
// into the project rather than being copied and its row verdicts, now in the
// sheet, are freed. Its end, results, messages, focus and error stay.
void applyEvaluation(Project& project, EvaluationOutcome&& outcome);

// After the bid rows were replaced or joined by unscored ones (an import): the
// last run's figures and chart describe bids no longer there, so they go; the
// award caption and score format stay for the next run.
void clearRunResults(Project& project);

// What the last run wrote on the bid rows it judged (scores, statuses, marks,
// its remark, its colours) taken away; the user's invalid bids and remarks stay.
void clearRunJudgement(grid::Grid& sheet);

// The analysis command: computes over the project's bids and parameters under its method and
// applies what it decided. The caller shows the messages, the focus, the
// chart and the error the outcome holds.
EvaluationOutcome evaluateProject(Project& project);

}  // namespace bidsim::evaluation
