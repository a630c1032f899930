#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/evaluation_types.h"

namespace bidsim::cli {

enum class Command { Help, Show, Evaluate, Build, Import, Export };
enum class OutputFormat { Json, Csv, Summary };

// One command line, checked: what to do and with which files and options.
struct Request {
    Command command = Command::Help;
    std::string input;                       // FILE.qtd, or PROJECT.json for build
    OutputFormat format = OutputFormat::Json;
    std::string kFactor = "1";               // evaluate: the K factor text
    evaluation::AwardRule awardRule = evaluation::AwardRule::HighestScore;
    std::optional<std::string> savePath;     // evaluate --save
    std::string outputPath;                  // build, import and export -o
    // import: the project to import into, replace or append, the worksheet,
    // and the columns by header text or letter (guessed when empty).
    std::optional<std::string> intoPath;
    bool append = false;
    std::string sheetName;
    std::string firmColumn;
    std::string priceColumn;
};

// A command line that does not fit the usage; its text says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ExportFormat { Xlsx, Csv };
// What export writes, by the output name's ending (.xlsx or .csv, any case).
std::optional<ExportFormat> exportFormatOf(std::string_view path);

// Parses the arguments after the program name. `--help` or `-h` anywhere asks
// for the help text. Options take their value as the next argument or after
// "="; "--" ends the options.
Request parseArguments(const std::vector<std::string>& args);

}  // namespace bidsim::cli
