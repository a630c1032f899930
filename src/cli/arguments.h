#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/checks/price_check_thresholds.h"
#include "evaluation/text/price_header.h"
#include "strategy/strategy_inputs.h"

namespace bidsim::cli {

enum class Command { Help, Version, Show, Evaluate, Build, Import, Export, Strategy, Check, Methods, History };
enum class OutputFormat { Json, Csv, Summary, Text };

// The options of strategy. The texts of the inputs the page 报价策略分析 has
// too are kept as typed and read by the strategy's one reader; --spread,
// --draws and --seed are checked by it at once.
struct StrategyOptions {
    std::optional<int> row;               // --row N, the sheet row (1 = first bid)
    std::optional<std::string> firm;      // --firm NAME
    strategy::StrategyInputs inputs;      // --from ... --seed; --method and --param stay in the Request
    std::optional<evaluation::AwardRule> awardRule;  // the project's own when not given
    int threads = 0;                      // 0: one per processor
    // --rivals history: rivals' prices drawn from the history (--db, --half-life) in place of --spread.
    bool historyRivals = false;
    std::string historyDb;
    double halfLifeDays = 730.0;
    std::optional<double> cost;           // --cost PRICE: our cost, for the expected profit
};

// The option of strategy that gives a field's text.
std::string strategyOptionOf(strategy::InputField field);
// A text of a strategy's field that cannot be read, as a command-line
// error: the option, then the message that names the field and the text.
std::string optionMessage(const strategy::StrategyInputError& error);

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
    // import: --dry-run (print the plan, write nothing), --header-row N (from
    // 1), --unit, --table N (from 1).
    bool dryRun = false;
    std::optional<std::size_t> headerRow;
    std::optional<evaluation::AmountUnit> unit;
    std::size_t table = 1;
    // help: the command whose help is asked for (--help after it, or help
    // COMMAND); the overview when none.
    std::optional<Command> helpFor;
    StrategyOptions strategy;
    // evaluate: the method by id or file (the project's own when empty);
    // strategy has its list among its inputs. For both, parameter values as
    // NAME=VALUE in the order given, and for strategy the candidate lists of
    // drawn parameters as NAME=LIST.
    std::optional<std::string> method;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::pair<std::string, std::string>> candidates;
    evaluation::PriceCheckThresholds thresholds;  // check: the defaults with every --set applied
    std::vector<std::string> historyArgs;         // history: its arguments, which it reads itself
    std::vector<std::string> thresholdNames;      // check: the names --set gave, in order
};

// A command line that does not fit the usage; its text says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command a command line names first, when it names one: the usage
// error's pointer to its help.
std::optional<Command> commandOf(const std::vector<std::string>& args);
// The word of a command ("evaluate").
std::string_view commandWord(Command command);

enum class ExportFormat { Xlsx, Csv };
// What export writes, by the output name's ending (.xlsx or .csv, any case).
std::optional<ExportFormat> exportFormatOf(std::string_view path);

// Parses the arguments after the program name. `--help` or `-h` anywhere asks
// for the help text (of the command named first, if any); `--version` or `-V`
// as the only argument for the version. Options take their value as the next argument or after
// "="; "--" ends the options.
Request parseArguments(const std::vector<std::string>& args);

}  // namespace bidsim::cli
