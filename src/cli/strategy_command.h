#pragma once

#include <ostream>

#include "cli/arguments.h"
#include "strategy/expected_profit.h"
#include "strategy/strategy_run.h"

namespace bidsim::cli {

// bidsim-cli strategy: opens the project, tries every quote against every
// scenario and prints the outcomes. Throws FileError for the file and
// strategy::StrategyError for a request the project cannot answer. Returns the
// exit status: kExitStopped, with the reason on `err`, when no analysis of any
// quote gave a result (a check stopped every one).
int strategyCommand(const Request& request, std::ostream& out, std::ostream& err);

// What a strategy adds to its result when asked: the rivals drawn from the
// history, our cost's expected profits.
struct StrategyExtras {
    const strategy::HistoryRivals* rivals = nullptr;
    std::string db;
    std::int64_t historyTenders = 0;
    double commonShare = 0.0;
    const strategy::ProfitSummary* profit = nullptr;
};

// {"row", "firm", "scenarios", "quotes": [...], "best", "bestRanges"}, counts
// as integers; with rivals from the history a "rivals" object, with a cost
// each quote's "expectedProfit" and "bestProfit".
void writeStrategyJson(std::ostream& out, const strategy::StrategyResult& result, const StrategyExtras& extras = {});

}  // namespace bidsim::cli
