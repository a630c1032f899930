#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/project_method.h"
#include "grid/grid.h"

namespace bidsim::cli {

// Prints a project as one JSON object: "texts" (the 17 project texts, in file
// order), "kFactor" (the K factor text) and "award" ("highest" or "lowest"),
// for a method other than the standard one "method" ({"id", "parameters"}),
// "rows" (the bid rows) and, after an analysis, "run" with the values the run's
// method used. Rows and chart points are written one per line as they are
// read, so a large sheet is never held a second time as a JSON tree.
void writeProjectJson(std::ostream& out, const std::array<std::string, 17>& texts,
                      const evaluation::Parameters& parameters, const evaluation::ProjectMethod& method,
                      const grid::Grid& sheet, const evaluation::EvaluationOutcome* run,
                      const evaluation::MethodChoice* runMethod);

// The messages of a run as the user sees them: the run's own, then the general
// error report (the error text under the application title) when a failure ended it.
// A JSON string with the bytes the JSON library writes for it (UTF-8 as it is,
// a byte that is no UTF-8 as U+FFFD), written without building a JSON value.
void writeJsonString(std::ostream& out, std::string_view text);

std::vector<evaluation::RunMessage> shownMessages(const evaluation::EvaluationOutcome& run);

// Prints the short form of an evaluation for batch use: the "run" object and
// the K factor and award rule it ran with (null under another method than the
// standard one, which reads neither), the figures (upper limit, warning
// value, base price, best score with its caption, valid count) and the first
// and second candidates (sheet row, firm, price and score; null when there is none).
// Then the method ("method": id and parameter values), its figures by name and
// the verdict, score text and part in the average of every bid row.
void writeEvaluationSummary(std::ostream& out, const evaluation::Parameters& parameters,
                            const evaluation::Results& results, const grid::Grid& sheet,
                            const evaluation::EvaluationOutcome& run, const evaluation::MethodChoice& method);

}  // namespace bidsim::cli
