#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strategy/project_bids.h"
#include "strategy/strategy_plan.h"

namespace bidsim::strategy {

// One state of the opening: a value of every candidate list and every bid's price.
struct Scenario {
    // Indexes into the plan's candidate lists.
    std::size_t kFactor = 0;
    std::size_t limitReduction = 0;
    std::size_t warningReduction = 0;
    std::size_t warningRule = 0;
    std::size_t basePriceRule = 0;
    // With several methods: the method's index among the plan's methods and
    // the index of each of its drawn parameters' candidates.
    std::size_t method = 0;
    std::vector<std::size_t> drawnValues;
    // Per bid row (rows[0] = sheet row 1): the price a run reads, and whether it
    // was drawn (then the cell holds it as a whole number of 元) or is the
    // sheet's own text. Our own row's entry is never used.
    std::vector<double> prices;
    std::vector<char> drawn;
};

// Scenario `index` of the plan, 0 ≤ index < plan.scenarioCount. Without a
// spread it is one combination of the cross product (the last list varies
// fastest). With a spread it is a draw that depends on the seed and the index
// alone: every list value uniformly, and the price of every rival that a run
// judges and that has a price uniformly within ±spread % of its sheet price,
// rounded to whole 元; with history rivals, each such rival's price from its
// law (see HistoryRivals).
void scenarioAt(const StrategyPlan& plan, const ProjectBids& bids, std::uint64_t index, Scenario& out);

}  // namespace bidsim::strategy
