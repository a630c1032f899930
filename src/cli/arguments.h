#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "evaluation/evaluation_types.h"

namespace bidsim::cli {

enum class Command { Help, Show, Evaluate, Build };
enum class OutputFormat { Json, Csv };

// One command line, checked: what to do and with which files and options.
struct Request {
    Command command = Command::Help;
    std::string input;                       // FILE.qtd, or PROJECT.json for build
    OutputFormat format = OutputFormat::Json;
    std::string kFactor = "1";               // evaluate: the K factor text
    evaluation::AwardRule awardRule = evaluation::AwardRule::HighestScore;
    std::optional<std::string> savePath;     // evaluate --save
    std::string outputPath;                  // build -o
};

// A command line that does not fit the usage; its text says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. `--help` or `-h` anywhere asks
// for the help text. Options take their value as the next argument or after
// "="; "--" ends the options.
Request parseArguments(const std::vector<std::string>& args);

}  // namespace bidsim::cli
