#pragma once

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// The analysis command of a project window: input checks, upper limit price,
// cost warning value, evaluation base price, scoring and award. Writes marks,
// texts and colours into the sheet and texts into `results`; reports through
// `host`. Throws EvaluationError on an arithmetic failure.
RunOutcome runEvaluation(grid::Grid& sheet, const Parameters& parameters, Results& results, RunHost& host);

}  // namespace bidsim::evaluation
