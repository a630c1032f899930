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

// The analysis command: computes over the project's bids and parameters and
// applies what it decided. The caller shows the messages, the focus, the
// chart and the error the outcome holds.
EvaluationOutcome evaluateProject(Project& project);

}  // namespace bidsim::evaluation
