#pragma once

#include <span>
#include <vector>

#include "evaluation/method/exact_number.h"
#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// The value of an expression over the value slots; `stack` is working space.
double evaluateExpression(const Expression& expression, std::span<const double> slots, std::vector<double>& stack);

// The same in exact arithmetic; a constant is the decimal its double stands for.
ExactNumber evaluateExactly(const Expression& expression, std::span<const ExactNumber> slots,
                            std::vector<ExactNumber>& stack);

}  // namespace bidsim::evaluation
