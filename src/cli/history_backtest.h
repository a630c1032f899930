#pragma once

#include <ostream>

#include "cli/history_arguments.h"

namespace bidsim::cli {

// history backtest: the scores against the uniform baseline and the reliability table.
void printBacktest(const HistoryRequest& request, std::ostream& out);

}  // namespace bidsim::cli
