#pragma once

#include <optional>
#include <vector>

#include "strategy/strategy_run.h"

namespace bidsim::strategy {

// What each quote earns on average against our cost: (quote − cost) × the
// share of scenarios in which it was first; a quote never first earns 0.
struct ProfitSummary {
    double cost = 0.0;
    std::vector<double> expected;  // by quote, in 元
    // The quote of the highest expected profit (ties: the higher quote); none
    // when no quote earns more than 0.
    std::optional<std::size_t> best;
};

ProfitSummary expectedProfits(const StrategyResult& result, double cost);

}  // namespace bidsim::strategy
