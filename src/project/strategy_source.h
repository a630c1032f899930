#pragma once

#include "grid/grid.h"
#include "project/strategy_page.h"
#include "storage/project_file.h"

namespace bidsim::project {

// A copy of what the quote strategy takes from a project window's sheet and fields.
StrategySource strategySourceOf(const grid::Grid& sheet, const storage::ProjectFields& fields);

}  // namespace bidsim::project
