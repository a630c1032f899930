#pragma once

#include <ostream>

#include "cli/arguments.h"

namespace bidsim::cli {

// bidsim-cli check: opens the project, runs the price pattern checks over its
// bid rows with the upper limit a run of it computes, and prints the findings.
// Rows whose price cannot be checked, and a missing upper limit, are warned
// about on `err` (and listed in the JSON). Throws FileError for the file.
void checkCommand(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace bidsim::cli
