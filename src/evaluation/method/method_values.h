#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// A parameter value that a method does not accept; the text names the
// parameter and says what is wrong.
class MethodValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets parameter `name` from its text: a number, a word, or a table written
// as JSON ("[[0,0,0],[4,1,1]]"). Throws MethodValueError for an unknown name
// or a bad value.
void setMethodValue(const MethodProgram& program, MethodValues& values, std::string_view name, std::string_view text);

// The value of parameter `index` as text, as setMethodValue reads it back.
std::string methodValueText(const MethodProgram& program, const MethodValues& values, std::size_t index);

}  // namespace bidsim::evaluation
