#pragma once

#include <vector>

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

enum class AwardEnd { RunGoesOn, RunEnds };

// The valid bids when scoring starts: the rows marked "1" in row order, with
// their prices as read from the price column.
struct ValidBids {
    std::vector<int> rows;
    std::vector<double> prices;
};

ValidBids validBidsOf(const grid::Grid& sheet);

// Points a bid keeps: 100 less the deduction for each per cent of distance
// from the base price, on the side where it lies. No lower bound. A price
// equal to the base price is not scored: its cell simply reads "100".
double scoreFor(double price, double basePrice, double belowDeduction, double aboveDeduction);

// The last stage of a run, once every bid row carries its validity mark and
// the evaluation base price is known. Under the highest-score award rule it
// scores the valid rows (in the score format kept in results.lastScoreFormat);
// under either rule it writes the award figure and its caption and names the
// first and second winning candidates. Throws EvaluationError, before any
// score is written, when the base price is 0 under the highest-score rule.
AwardEnd scoreAndAward(grid::Grid& sheet, const ValidBids& bids, const Parameters& parameters, Results& results,
                       double basePrice, RunHost& host);

// The same for the valid bids the sheet holds.
AwardEnd scoreAndAward(grid::Grid& sheet, const Parameters& parameters, Results& results, double basePrice,
                       RunHost& host);

}  // namespace bidsim::evaluation
