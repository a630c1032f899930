#pragma once

#include <array>
#include <ostream>
#include <string>

#include "evaluation/evaluation_outcome.h"
#include "grid/grid.h"

namespace bidsim::cli {

// Prints a project as one JSON object: "texts" (the 17 project texts, in file
// order), "rows" (the bid rows) and, after an analysis, "run". Rows and chart
// points are written one per line as they are read, so a large sheet is never
// held a second time as a JSON tree.
void writeProjectJson(std::ostream& out, const std::array<std::string, 17>& texts, const grid::Grid& sheet,
                      const evaluation::EvaluationOutcome* run);

}  // namespace bidsim::cli
