#pragma once

#include "evaluation/project.h"
#include "project/strategy_page.h"

namespace bidsim::project {

// A copy of what the quote strategy takes from a project: its bids, the
// parameters and results a run of it would use, and the current row.
StrategySource strategySourceOf(const evaluation::Project& project);

}  // namespace bidsim::project
