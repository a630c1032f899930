#pragma once

#include "evaluation/evaluation_types.h"

namespace bidsim::evaluation {

// The upper limit price (商务标最高限价) of the parameters as a run computes
// it: reference price × (1 − limit reduction / 100), each text read as a run
// reads it. Throws EvaluationError when the figure overflows.
double upperLimitOf(const Parameters& parameters);

// The same figure from the two numbers; not finite when it overflows.
double upperLimitFrom(double referencePrice, double limitReduction);

}  // namespace bidsim::evaluation
