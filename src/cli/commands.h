#pragma once

#include <ostream>

#include "cli/arguments.h"

namespace bidsim::cli {

// The commands. Each prints its result to `out` and throws FileError
// when a file cannot be read, written or parsed.
void showCommand(const Request& request, std::ostream& out);
// Returns the exit status: kExitStopped, with the run's messages on `err`,
// when the analysis stopped before its result.
int evaluateCommand(const Request& request, std::ostream& out, std::ostream& err);
void buildCommand(const Request& request);

}  // namespace bidsim::cli
