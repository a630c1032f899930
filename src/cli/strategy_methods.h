#pragma once

#include <vector>

#include "cli/arguments.h"
#include "evaluation/project.h"
#include "strategy/strategy_plan.h"

namespace bidsim::cli {

// The methods a strategy tries, from --method (one id, name or file, or a
// list of them separated by commas, as an opening that draws the method;
// without it the project's own method), --set and --param NAME=LIST. Empty
// for the standard run alone, which takes its candidates from --k,
// --limit-reduction and the other lists. An unknown method is a UsageError;
// a name no chosen method has, or a bad value, a strategy::StrategyError
// naming the option.
std::vector<strategy::MethodCandidates> strategyMethodsOf(const Request& request, const evaluation::Project& project);

}  // namespace bidsim::cli
