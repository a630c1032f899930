#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "evaluation/method_program.h"

namespace bidsim::evaluation {

// A method document that cannot be used. The text names the source, the place
// (line and column for bad JSON, the key for a bad value) and what is wrong.
class MethodFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a method document; `source` names it in errors (usually the file's path).
MethodProgram readMethodDocument(std::string_view text, const std::string& source);

}  // namespace bidsim::evaluation
