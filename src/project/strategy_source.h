#pragma once

#include <QString>

#include "evaluation/project.h"
#include "project/strategy_page.h"

namespace bidsim::project {

// A copy of what the quote strategy takes from a project: its bids, the
// parameters, method and results a run of it would use, and the current row;
// `projectFile` (empty while untitled) names and places the export.
StrategySource strategySourceOf(const evaluation::Project& project, const QString& projectFile = {});

}  // namespace bidsim::project
