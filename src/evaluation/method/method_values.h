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
// A number that reads but lies outside the parameter's range.
class MethodValueRangeError : public MethodValueError {
public:
    using MethodValueError::MethodValueError;
};

// How a message names a parameter: by its caption, followed by the name a
// command line types when the caption does not show it ("系数C",
// "区间下限（占标底价）（bandLow）").
std::string parameterLabel(const MethodParameter& p);

// Sets parameter `name` from its text: a number, a word, or a table written
// as JSON ("[[0,0,0],[4,1,1]]"). Throws MethodValueError for an unknown name
// or a bad value.
void setMethodValue(const MethodProgram& program, MethodValues& values, std::string_view name, std::string_view text);

// The value of parameter `index` as text, as setMethodValue reads it back.
std::string methodValueText(const MethodProgram& program, const MethodValues& values, std::size_t index);

}  // namespace bidsim::evaluation
