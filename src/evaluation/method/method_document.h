#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// A method document that cannot be used. The text names the source, the place
// (line and column for bad JSON, the key for a bad value) and what is wrong,
// in Chinese: "source: key: problem".
class MethodFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A method document is a few kilobytes; the bound keeps a hostile file from
// being read whole or parsed (a count table of every bid count fits well within).
inline constexpr std::size_t kMaxMethodDocumentBytes = std::size_t{4} << 20;

// Reads a method document; `source` names it in errors (usually the file's
// path). Keys the reader does not know are refused, except those beginning
// with "_" (the writer's own notes).
MethodProgram readMethodDocument(std::string_view text, const std::string& source);

// "大小为 N 字节，超过了评标办法文件的上限 4 MB".
std::string methodDocumentSizeProblem(std::uintmax_t bytes);

}  // namespace bidsim::evaluation
