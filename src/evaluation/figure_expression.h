#pragma once

#include <span>
#include <vector>

#include "evaluation/method_program.h"

namespace bidsim::evaluation {

// The value of an expression over the value slots; `stack` is working space.
double evaluateExpression(const Expression& expression, std::span<const double> slots, std::vector<double>& stack);

}  // namespace bidsim::evaluation
