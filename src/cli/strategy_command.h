#pragma once

#include <ostream>

#include "cli/arguments.h"
#include "strategy/strategy_run.h"

namespace bidsim::cli {

// bidsim-cli strategy: opens the project, tries every quote against every
// scenario and prints the outcomes. Throws FileError for the file and
// strategy::StrategyError for a request the project cannot answer. Returns the
// exit status: kExitStopped, with the reason on `err`, when no analysis of any
// quote gave a result (a check stopped every one).
int strategyCommand(const Request& request, std::ostream& out, std::ostream& err);

// {"row", "firm", "scenarios", "quotes": [...], "best", "bestRanges"}, counts as integers.
void writeStrategyJson(std::ostream& out, const strategy::StrategyResult& result);

}  // namespace bidsim::cli
