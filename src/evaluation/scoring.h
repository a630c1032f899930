#pragma once

#include <vector>

#include "evaluation/evaluation_outcome.h"
#include "evaluation/evaluation_types.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

enum class AwardEnd { RunGoesOn, RunEnds };

// The valid bids when scoring starts: their rows in row order, with their
// prices as read from the price column.
struct ValidBids {
    std::vector<int> rows;
    std::vector<double> prices;
};

// The rows of a sheet marked "1", with their prices.
ValidBids validBidsOf(const grid::Grid& sheet);

// Points a bid keeps: 100 less the deduction for each per cent of distance
// from the base price, on the side where it lies. No lower bound. A price
// equal to the base price is not scored: its score simply reads "100".
double scoreFor(double price, double basePrice, double belowDeduction, double aboveDeduction);

// The last stage of a run, once every bid row has its verdict and the
// evaluation base price is known. Under the highest-score award rule it scores
// the valid rows (in the score format outcome.results.lastScoreFormat); under
// either rule it sets the award figure and its caption and names the first and
// second winning candidates. `outcome.rows` must reach every bid row. Throws
// EvaluationError, before any score is given, when the base price is 0 under
// the highest-score rule.
AwardEnd scoreAndAward(const ValidBids& bids, const Parameters& parameters, double basePrice,
                       EvaluationOutcome& outcome);

}  // namespace bidsim::evaluation
