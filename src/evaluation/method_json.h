#pragma once
// Reading parameter values from JSON, shared by the method reader and by
// values set one at a time.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "evaluation/method_program.h"

namespace bidsim::evaluation {

// Reads a value of parameter `p` into `number` (a number or a word's index)
// or `table`. Returns what is wrong, or an empty text.
std::string readParameterValue(const MethodParameter& p, const nlohmann::json& value, double& number,
                               std::vector<std::vector<double>>& table);

}  // namespace bidsim::evaluation
