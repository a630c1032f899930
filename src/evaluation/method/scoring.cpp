/*
 * Scores a price by its per-cent distance from the base price, taking off belowDeduction or
 * aboveDeduction per per cent; an equal price scores 100.
 */
#include "evaluation/method/scoring.h"

namespace bidsim::evaluation {

double scoreFor(double price, double basePrice, double belowDeduction, double aboveDeduction) {
    if (price < basePrice) {
        const double distance = (basePrice - price) / basePrice * 100;
        return 100 - belowDeduction * distance;
    }
    const double distance = (price - basePrice) / basePrice * 100;
    return 100 - aboveDeduction * distance;
}

}  // namespace bidsim::evaluation
