#pragma once
// The parts of an evaluation summary that come from the method.

#include <nlohmann/json.hpp>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/method/method_program.h"
#include "grid/grid.h"

namespace bidsim::cli {

// {"id", "parameters": {name: value}}: the values a run of the method uses:
// each parameter a step reads with these values and each option a step fixes
// (named "steps[i].name" where it differs from a value of that name); numbers,
// words and tables as JSON, null for an option left out.
nlohmann::ordered_json methodJson(const evaluation::MethodChoice& method);

// The figures the run reached, by name: upperLimit, warningValue, basePrice and the method's own.
nlohmann::ordered_json figuresJson(const evaluation::MethodProgram& program, const evaluation::EvaluationOutcome& run);

// One {"row", "verdict", "score", "averaged"} per bid row; every verdict is
// "noResult" when the run did not complete.
nlohmann::ordered_json verdictJson(const grid::Grid& sheet, const evaluation::EvaluationOutcome& run, int row);

}  // namespace bidsim::cli
