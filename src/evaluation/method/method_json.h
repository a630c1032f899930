#pragma once
// Reading parameter values from JSON, shared by the method reader and by
// values set one at a time.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// The most rows a table parameter takes: a count table has at most one row
// for each number of bids a project can hold (0 to 65,535), and no curve needs
// more breakpoints than that.
inline constexpr std::size_t kMaxMethodTableRows = 65'536;

// Reads a value of parameter `p` into `number` (a number or a word's index)
// or `table`. Returns what is wrong (a phrase in Chinese), or an empty text.
std::string readParameterValue(const MethodParameter& p, const nlohmann::json& value, double& number,
                               std::vector<std::vector<double>>& table);

// A parameter value typed as text: JSON, or for a word parameter also the
// bare word. Discarded when the text is no value; `problem` then says why
// when the text is too long or nests too deep, else it is empty.
nlohmann::json parameterValueFromText(std::string_view text, bool word, std::string& problem);

}  // namespace bidsim::evaluation
