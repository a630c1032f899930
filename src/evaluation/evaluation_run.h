#pragma once

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// The analysis command of a project window: input checks, upper limit price,
// cost warning value, evaluation base price, scoring and award. Writes marks,
// texts and colours into the sheet and texts into `results`; reports through
// `host`. All sheet changes form one update batch; the host hears of messages,
// focus moves, the chart and the progress strip only after the batch has
// ended, so a view shows the state reached before a message appears. Throws
// EvaluationError on an arithmetic failure (the batch is ended all the same).
RunOutcome runEvaluation(grid::Grid& sheet, const Parameters& parameters, Results& results, RunHost& host);

}  // namespace bidsim::evaluation
