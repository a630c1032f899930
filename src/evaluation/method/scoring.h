#pragma once

namespace bidsim::evaluation {

// Points a bid keeps: 100 less the deduction for each per cent of distance
// from the base price, on the side where it lies. No lower bound. A price
// equal to the base price is not scored: its score simply reads "100".
double scoreFor(double price, double basePrice, double belowDeduction, double aboveDeduction);

}  // namespace bidsim::evaluation
