#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/price_check_thresholds.h"

namespace bidsim::cli {

enum class Command { Help, Show, Evaluate, Build, Import, Export, Strategy, Check, Methods };
enum class OutputFormat { Json, Csv, Summary, Text };

// The options of strategy, as typed; the lists and amounts are read by the
// strategy itself, which says what is wrong with them.
struct StrategyOptions {
    std::optional<int> row;               // --row N, the sheet row (1 = first bid)
    std::optional<std::string> firm;      // --firm NAME
    std::string from, to, step;           // in 元
    std::optional<std::string> kFactor, limitReduction, warningReduction, costRule, normRule;
    std::optional<evaluation::AwardRule> awardRule;  // the project's own when not given
    std::optional<double> spread;         // per cent
    std::optional<std::uint64_t> draws;
    std::uint64_t seed = 0;
    int threads = 0;                      // 0: one per processor
};

// One command line, checked: what to do and with which files and options.
struct Request {
    Command command = Command::Help;
    std::string input;                       // FILE.qtd, or PROJECT.json for build
    OutputFormat format = OutputFormat::Json;
    // evaluate: the K factor text and the award rule; the project's own when not given.
    std::optional<std::string> kFactor;
    std::optional<evaluation::AwardRule> awardRule;
    std::optional<std::string> savePath;     // evaluate --save
    std::string outputPath;                  // build, import and export -o
    // import: the project to import into, replace or append, the worksheet,
    // and the columns by header text or letter (guessed when empty).
    std::optional<std::string> intoPath;
    bool append = false;
    std::string sheetName;
    std::string firmColumn;
    std::string priceColumn;
    StrategyOptions strategy;
    // evaluate and strategy: the method by id or file (the standard one when
    // empty), parameter values as NAME=VALUE in the order given, and for
    // strategy the candidate lists of drawn parameters as NAME=LIST.
    std::optional<std::string> method;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::pair<std::string, std::string>> candidates;
    evaluation::PriceCheckThresholds thresholds;  // check: the defaults with every --set applied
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
