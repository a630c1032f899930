#pragma once

#include <vector>

#include "cli/arguments.h"
#include "evaluation/project.h"
#include "strategy/strategy_plan.h"

namespace bidsim::cli {

// The methods a strategy tries, from --method (one id or file, or a list of
// them separated by commas, as an opening that draws the method; without it
// the project's own method), --set and --param NAME=LIST. Empty for the
// standard run alone, which takes its candidates from --k, --limit-reduction
// and the other lists. A name no chosen method has, or a bad value, is a
// UsageError.
std::vector<strategy::MethodCandidates> strategyMethodsOf(const Request& request, const evaluation::Project& project);

}  // namespace bidsim::cli
