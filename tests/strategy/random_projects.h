#pragma once
// Random small projects for comparing the strategy with the real run: prices
// from a small pool around the reference price (so equal prices and shared
// scores are common), and parameter texts that take every path of a run:
// blanks, unreadable texts, negative and extreme rates, every rule.

#include <random>
#include <string>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"
#include "strategy/strategy_plan.h"

namespace bidsim::strategy::testing {

struct RandomProject {
    grid::Grid sheet;
    evaluation::Parameters parameters;
    evaluation::Results results;
    StrategyRequest request;
};

RandomProject randomProject(std::mt19937_64& random);

}  // namespace bidsim::strategy::testing
