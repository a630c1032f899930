#pragma once

#include <string_view>

#include "evaluation/evaluation_types.h"
#include "evaluation/method/judgement.h"
#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

inline constexpr const char* kStandardMethodId = "standard";

// The standard run as a method: the upper limit at or above which a bid is
// invalid, the cost warning value, the base price by one of the six averaging
// rules and the score of 100 less the deduction per per cent.
const MethodProgram& standardMethod();
// The method document the standard method is read from, to view or to copy.
std::string_view standardMethodDocument();

// The K factor a run reads from its text: blank, or a text that is no number, counts as 1.
double kFactorOf(std::string_view text);

// The standard method's values from the evaluation page's parameters.
MethodValues standardValuesOf(const Parameters& parameters);

// Sets one of the standard method's values (basePriceRule, K, belowDeduction,
// aboveDeduction, awardRule) where the page keeps it, in its parameters,
// written as the page reads it back. Throws MethodValueError for another name
// or a bad value.
void setStandardParameter(Parameters& parameters, std::string_view name, std::string_view text);

// The figures every method takes from the evaluation page.
RunInputs runInputsOf(const Parameters& parameters);

}  // namespace bidsim::evaluation
