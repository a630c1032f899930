/*
 * Computes the upper limit price from the reference price and the limit reduction in per cent;
 * upperLimitOf reads the page texts and refuses a figure that is not finite.
 */
#include "evaluation/method/upper_limit.h"

#include "evaluation/method/finite_figure.h"
#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

double upperLimitOf(const Parameters& parameters) {
    const double referencePrice = readNumber(parameters.referencePrice);
    const double limitReduction = readNumber(parameters.limitReduction);
    return requireFinite(upperLimitFrom(referencePrice, limitReduction), "商务标最高限价");
}

double upperLimitFrom(double referencePrice, double limitReduction) {
    // For example, 2000 with a reduction of 5 gives 1900.
    return referencePrice * (1 - limitReduction / 100);
}

}  // namespace bidsim::evaluation
