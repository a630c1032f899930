#pragma once
// Reading parameter values from JSON, shared by the method reader and by
// values set one at a time.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/method_program.h"

namespace bidsim::evaluation {

// Reads a value of parameter `p` into `number` (a number or a word's index)
// or `table`. Returns what is wrong, or an empty text.
std::string readParameterValue(const MethodParameter& p, const nlohmann::json& value, double& number,
                               std::vector<std::vector<double>>& table);

// A parameter value typed as text: JSON, or for a word parameter also the
// bare word. Discarded when the text is no value.
nlohmann::json parameterValueFromText(std::string_view text, bool word);

}  // namespace bidsim::evaluation
