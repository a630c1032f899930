/*
 * Turns the command-line arguments into a Request. parseArguments sends history and help straight
 * out, then reads the command word. It walks the rest as options and positionals, giving each
 * option to applyOption, and finally checks which options each command needs or refuses together.
 * The kOptions table decides which options exist and which command may take each. kStrategyFields
 * maps strategy options to StrategyInputs fields, both to store their text and to name the option
 * in an error message. Any refused input throws UsageError with a message for the user.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <system_error>
#include <string_view>

#include "cli/history_arguments.h"
#include "cli/parameter_names.h"
#include "evaluation/text/numbers.h"
#include "evaluation/text/typed_number.h"
#include "strategy/typed_text.h"

namespace bidsim::cli {

// Only the last five characters are lowered and compared, so "A.XLSX" is Xlsx and "table.csv.bak"
// has no format.
std::optional<ExportFormat> exportFormatOf(std::string_view path) {
    std::string lower(path.size() >= 5 ? path.substr(path.size() - 5) : path);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.ends_with(".xlsx")) return ExportFormat::Xlsx;
    if (lower.ends_with(".csv")) return ExportFormat::Csv;
    return std::nullopt;
}

namespace {

// Whether the path ends in `ending` (lower case), whatever its case.
bool hasEnding(std::string_view path, std::string_view ending) {
    // The ending must already be lower case: only the path's characters are lowered before
    // comparing.
    if (path.size() < ending.size()) return false;
    const std::string_view tail = path.substr(path.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

struct OptionSpec {
    std::string_view name;
    Command command;
};

// One entry per option and command that accepts it, so an option shared by several commands
// appears once for each. knownOption looks only at names; optionBelongsTo matches name and
// command.
constexpr OptionSpec kOptions[] = {
    {"--format", Command::Show}, {"--format", Command::Evaluate}, {"--k", Command::Evaluate},
    {"--award", Command::Evaluate}, {"--save", Command::Evaluate}, {"-o", Command::Build},
    {"-o", Command::Import}, {"--into", Command::Import}, {"--append", Command::Import},
    {"--sheet", Command::Import}, {"--firm-column", Command::Import}, {"--price-column", Command::Import},
    {"--dry-run", Command::Import}, {"--header-row", Command::Import}, {"--unit", Command::Import},
    {"--table", Command::Import},
    {"-o", Command::Export},
    {"--row", Command::Strategy}, {"--firm", Command::Strategy}, {"--from", Command::Strategy},
    {"--to", Command::Strategy}, {"--step", Command::Strategy}, {"--k", Command::Strategy},
    {"--limit-reduction", Command::Strategy}, {"--warning-reduction", Command::Strategy},
    {"--cost-rule", Command::Strategy}, {"--norm-rule", Command::Strategy}, {"--award", Command::Strategy},
    {"--spread", Command::Strategy}, {"--draws", Command::Strategy}, {"--seed", Command::Strategy},
    {"--threads", Command::Strategy}, {"--format", Command::Strategy},
    {"--rivals", Command::Strategy}, {"--db", Command::Strategy}, {"--half-life", Command::Strategy},
    {"--cost", Command::Strategy},
    {"--method", Command::Evaluate}, {"--set", Command::Evaluate},
    {"--method", Command::Strategy}, {"--set", Command::Strategy}, {"--param", Command::Strategy},
    {"--format", Command::Methods},
    {"--set", Command::Check}, {"--format", Command::Check},
};

// Options that may be given more than once.
bool isRepeatable(std::string_view name) { return name == "--set" || name == "--param"; }

// NAME=VALUE of --set and --param.
std::pair<std::string, std::string> assignment(std::string_view option, const std::string& value) {
    const std::size_t equals = value.find('=');
    // An empty name (a value starting with "=") is refused, while an empty value after "=", as in
    // "NAME=", is kept.
    if (equals == std::string::npos || equals == 0)
        throw UsageError(std::string(option) + " 的值应为“名称=值”的形式，不是“" + value + "”");
    return {value.substr(0, equals), value.substr(equals + 1)};
}

// Options that take no value.
bool isFlag(std::string_view name) { return name == "--append" || name == "--dry-run"; }

bool optionBelongsTo(std::string_view name, Command command) {
    return std::any_of(std::begin(kOptions), std::end(kOptions),
                       [&](const OptionSpec& o) { return o.name == name && o.command == command; });
}

// Tells an unknown option apart from a known one that the command lacks, so each gets its own
// message.
bool knownOption(std::string_view name) {
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const OptionSpec& o) { return o.name == name; });
}

constexpr std::pair<std::string_view, Command> kCommandWords[] = {
    {"show", Command::Show},         {"evaluate", Command::Evaluate}, {"build", Command::Build},
    {"import", Command::Import},     {"export", Command::Export},     {"strategy", Command::Strategy},
    {"check", Command::Check},       {"methods", Command::Methods},   {"history", Command::History},
    {"help", Command::Help},
};

// "help" is found here like any command; commandOf turns it into no command.
std::optional<Command> commandWordOf(std::string_view word) {
    for (const auto& [name, command] : kCommandWords)
        if (name == word) return command;
    return std::nullopt;
}

Command commandNamed(const std::string& word) {
    if (const auto command = commandWordOf(word)) return *command;
    throw UsageError("没有命令“" + word + "”（可用的命令：show、evaluate、build、import、export、strategy、check、methods、history）");
}

// methods takes only json and text. Other commands take json or csv, with summary added for
// evaluate and text for check, and the message lists the choices of the asking command.
OutputFormat formatNamed(const std::string& value, Command command) {
    if (command == Command::Methods) {
        if (value == "json") return OutputFormat::Json;
        if (value == "text") return OutputFormat::Text;
        throw UsageError("--format 只能是 json 或 text，不是“" + value + "”");
    }
    if (value == "json") return OutputFormat::Json;
    if (value == "csv") return OutputFormat::Csv;
    if (value == "summary" && command == Command::Evaluate) return OutputFormat::Summary;
    if (value == "text" && command == Command::Check) return OutputFormat::Text;
    if (command == Command::Evaluate) throw UsageError("--format 只能是 json、csv 或 summary，不是“" + value + "”");
    if (command == Command::Check) throw UsageError("--format 只能是 json、csv 或 text，不是“" + value + "”");
    throw UsageError("--format 只能是 json 或 csv，不是“" + value + "”");
}

// The rule names are read by awardRuleNamed; this only turns an unknown one into a usage error.
evaluation::AwardRule awardNamed(const std::string& value) {
    if (const auto rule = awardRuleNamed(value)) return *rule;
    throw UsageError("--award 只能是 highest（最高得分）或 lowest（最低有效报价），不是“" + value + "”");
}

// A whole number from min to max, all of the text.
std::uint64_t wholeNumber(std::string_view name, const std::string& value, std::uint64_t min, std::uint64_t max) {
    // from_chars skips no spaces and accepts no sign, and it reports a 64-bit overflow as an
    // error. All of these get the same message, and "12abc" fails the end check.
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < min || number > max) {
        throw UsageError(std::string(name) + " 需要 " + std::to_string(min) + " 到 " + std::to_string(max) +
                         " 之间的整数，不是“" + value + "”");
    }
    return number;
}

// The K factor text of evaluate, full-width forms read as plain ones: blank
// (the program counts it as 1) or a number the program reads. Any other text
// would silently count as 1.
std::string kFactorNamed(const std::string& value) {
    // The converted text, not the text as typed, is returned and stored.
    const std::string text = strategy::plainWidthText(value);
    if (!evaluation::isBlankText(text) && !isKFactorNumber(text)) throw UsageError("--k 需要一个数，如 0.97，不是“" + value + "”");
    return text;
}

using strategy::InputField;

// The options that give the texts of the strategy's fields, in one table.
struct StrategyField {
    std::string_view option;
    InputField field;
    // A pointer to the StrategyInputs member that receives the option's text.
    std::string strategy::StrategyInputs::*text;
};
constexpr StrategyField kStrategyFields[] = {
    {"--from", InputField::QuoteFrom, &strategy::StrategyInputs::quoteFrom},
    {"--to", InputField::QuoteTo, &strategy::StrategyInputs::quoteTo},
    {"--step", InputField::QuoteStep, &strategy::StrategyInputs::quoteStep},
    {"--k", InputField::KFactors, &strategy::StrategyInputs::kFactors},
    {"--limit-reduction", InputField::LimitReductions, &strategy::StrategyInputs::limitReductions},
    {"--warning-reduction", InputField::WarningReductions, &strategy::StrategyInputs::warningReductions},
    {"--cost-rule", InputField::WarningRules, &strategy::StrategyInputs::warningRules},
    {"--norm-rule", InputField::BasePriceRules, &strategy::StrategyInputs::basePriceRules},
    {"--method", InputField::Methods, &strategy::StrategyInputs::methods},
    {"--spread", InputField::Spread, &strategy::StrategyInputs::spread},
    {"--draws", InputField::Draws, &strategy::StrategyInputs::draws},
    {"--seed", InputField::Seed, &strategy::StrategyInputs::seed},
};

// Options of the strategy command go through here. Those with a meaning of their own are checked
// and stored by their branch, and any option in kStrategyFields is then stored as raw text.
void applyStrategyOption(StrategyOptions& s, std::string_view name, const std::string& value) {
    // --row is 1-based and capped at a million; --threads runs from 1 to 64.
    if (name == "--row") s.row = static_cast<int>(wholeNumber(name, value, 1, 1'000'000));
    else if (name == "--firm") s.firm = value;
    else if (name == "--award") s.awardRule = awardNamed(value);
    else if (name == "--threads") s.threads = static_cast<int>(wholeNumber(name, value, 1, 64));
    else if (name == "--rivals") {
        // "spread" passes without setting anything.
        if (value == "history") s.historyRivals = true;
        else if (value != "spread") throw UsageError("--rivals 只能是 history（按历史开标记录）或 spread（按当前报价浮动），不是“" + value + "”");
    } else if (name == "--db") {
        if (value.empty()) throw UsageError("--db 需要文件名");
        s.historyDb = value;
    } else if (name == "--half-life") s.halfLifeDays = halfLifeOption(std::string(name), value);
    else if (name == "--cost") {
        // Our cost may be any amount from 0 up, typed as a price is typed.
        const std::optional<std::string> plain = evaluation::readTypedDecimal(value);
        // An unreadable amount becomes −1, so the single check below refuses it along with
        // negative and non-finite amounts.
        const double cost = plain ? std::strtod(plain->c_str(), nullptr) : -1.0;
        if (!plain || !std::isfinite(cost) || cost < 0) throw UsageError("--cost 需要不小于 0 的金额（元），不是“" + value + "”");
        s.cost = cost;
    }
    // Runs after the branches above for every option. Options in the table, such as --k and
    // --method of strategy, are stored exactly as typed here, unchecked.
    for (const StrategyField& f : kStrategyFields)
        if (f.option == name) s.inputs.*f.text = value;
}

// Checks the combinations of strategy options after all were read; `seen` holds each option name
// as given.
void checkStrategyOptions(const StrategyOptions& s, const std::vector<std::string>& seen) {
    const auto given = [&](std::string_view name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
    // Exactly one of --row and --firm is needed; giving both or neither is refused.
    if (s.row.has_value() == s.firm.has_value()) throw UsageError("strategy 需要 --row N 或 --firm 单位名称，两者给出一个");
    for (const char* needed : {"--from", "--to", "--step"}) {
        if (!given(needed)) throw UsageError(std::string("strategy 需要 ") + needed);
    }
    if (s.historyRivals && given("--spread"))
        throw UsageError("--spread 与 --rivals history 不能同时给出：对手报价或按当前报价浮动，或按历史开标记录");
    if (!s.historyRivals && (given("--db") || given("--half-life")))
        throw UsageError("--db 和 --half-life 只与 --rivals history 一起使用");
    // --draws and --seed need rivals that are drawn, either from --spread or from history.
    if (!given("--spread") && !s.historyRivals && (given("--draws") || given("--seed")))
        throw UsageError("--draws 和 --seed 只能与 --spread 或 --rivals history 一起给出");
    // The spread and its draws are checked now, so that nothing is opened for a line that cannot run.
    try {
        // Only a thrown error matters; the computed spread is discarded. optionMessage prefixes
        // the message with the option of the field at fault.
        strategy::spreadOf(s.inputs);
    } catch (const strategy::StrategyInputError& e) {
        throw UsageError(optionMessage(e));
    }
}

// --set NAME=VALUE: one threshold of the price checks.
void applyThreshold(evaluation::PriceCheckThresholds& thresholds, const std::string& assignment) {
    // Split at the first "=", so a value may itself hold "=". An empty name is passed on to
    // setThreshold.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) throw UsageError("--set 的值应为“名称=值”的形式，不是“" + assignment + "”");
    try {
        evaluation::setThreshold(thresholds, assignment.substr(0, equals), assignment.substr(equals + 1));
    } catch (const evaluation::ThresholdError& e) {
        throw UsageError(std::string("--set: ") + e.what());
    }
}

// Two options that set one value would let one of them win without a word.
void refuseSameNameTwice(const Request& request) {
    // Each entry is "OPTION NAME". A clash is a later name equal to the text after the first space
    // of an earlier entry. The same option twice gets one message; --set and --param on one name
    // get another, naming the earlier entry first.
    std::vector<std::string> names;
    const auto add = [&](const std::string& option, const std::string& name) {
        for (const std::string& earlier : names)
            if (earlier.substr(earlier.find(' ') + 1) == name) {
                if (earlier == option + " " + name) throw UsageError(earlier + " 给出了两次");
                throw UsageError(earlier + " 和 " + option + " " + name + " 设的是同一个值，只能给出一个");
            }
        names.push_back(option + " " + name);
    };
    // Settings come before candidates, so a clash between --set k and --param k is always told as
    // "--set k 和 --param k".
    for (const auto& setting : request.settings) add("--set", setting.first);
    for (const auto& candidates : request.candidates) add("--param", candidates.first);
    for (const std::string& name : request.thresholdNames) add("--set", name);
}

// Stores one option's value into the request, by option and command; the checks of combinations
// come later in parseArguments.
void applyOption(Request& request, std::string_view name, const std::string& value) {
    // For check, --set names a price-check threshold and is applied at once. Its name, the text
    // before the first "=", is kept for the duplicate and unused-threshold checks. A value without
    // "=" has already thrown in applyThreshold.
    if (name == "--set" && request.command == Command::Check) {
        applyThreshold(request.thresholds, value);
        request.thresholdNames.push_back(value.substr(0, value.find('=')));
    }
    else if (name == "--set") request.settings.push_back(assignment(name, value));
    else if (name == "--param") request.candidates.push_back(assignment(name, value));
    else if (request.command == Command::Strategy && name != "--format") applyStrategyOption(request.strategy, name, value);
    else if (name == "--format") request.format = formatNamed(value, request.command);
    else if (name == "--method") request.method = value;
    else if (name == "--k") request.kFactor = kFactorNamed(value);
    else if (name == "--award") request.awardRule = awardNamed(value);
    else if (name == "--save") request.savePath = value;
    else if (name == "-o") request.outputPath = value;
    else if (name == "--into") request.intoPath = value;
    else if (name == "--append") request.append = true;
    else if (name == "--sheet") request.sheetName = value;
    else if (name == "--firm-column") request.firmColumn = value;
    else if (name == "--price-column") request.priceColumn = value;
    else if (name == "--dry-run") request.dryRun = true;
    else if (name == "--header-row" || name == "--table") {
        std::size_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The same 1-to-1,000,000 range as a table program's row numbers, read into size_t.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < 1 || number > 1'000'000)
            throw UsageError(std::string(name) + " 需要从 1 起的整数（表格程序显示的行号或第几个表格），不是“" + value + "”");
        // --table keeps the 1-based number, while --header-row becomes 0-based: --header-row 3
        // stores 2.
        if (name == "--table") request.table = number;
        else request.headerRow = number - 1;
    } else if (name == "--unit") {
        if (value == "元") request.unit = evaluation::AmountUnit::Yuan;
        else if (value == "万元") request.unit = evaluation::AmountUnit::TenThousandYuan;
        else if (value == "千元") request.unit = evaluation::AmountUnit::ThousandYuan;
        else throw UsageError("--unit 只能是 元、万元 或 千元，不是“" + value + "”");
    }
}

// Names the expected input file in the message when none is given.
const char* inputName(Command command) {
    switch (command) {
    case Command::Build: return "PROJECT.json";
    case Command::Import: return "TABLE.csv|xlsx|xls";
    case Command::Export: return "PROJECT.qtd";
    default: return "FILE.qtd";
    }
}

}  // namespace

std::string strategyOptionOf(strategy::InputField field) {
    for (const StrategyField& f : kStrategyFields)
        if (f.field == field) return std::string(f.option);
    // A field with no option gives an empty name, so optionMessage then begins with ": ".
    return {};
}

std::string optionMessage(const strategy::StrategyInputError& error) {
    return strategyOptionOf(error.field()) + ": " + error.what();
}

std::optional<Command> commandOf(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    const auto command = commandWordOf(args.front());
    // help as the first word counts as no command, as does an unknown word, so help then covers
    // the whole program.
    if (command == Command::Help) return std::nullopt;
    return command;
}

std::string_view commandWord(Command command) {
    for (const auto& [name, c] : kCommandWords)
        if (c == command) return name;
    return {};
}

Request parseArguments(const std::vector<std::string>& args) {
    const auto helpAsked = [](const std::string& a) { return a == "--help" || a == "-h"; };
    // history has actions of its own, each with its options and help.
    if (!args.empty() && args.front() == "history") {
        Request history;
        history.command = Command::History;
        history.historyArgs.assign(args.begin() + 1, args.end());
        return history;
    }
    // --help and -h count only before a "--"; after it they are file names. They win over every
    // other error: "evaluate --bogus --help" still asks for help.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), optionsEnd, helpAsked)) {
        Request help;
        help.helpFor = commandOf(args);
        return help;
    }
    if (args.empty()) throw UsageError("没有给出命令");
    // --version is honoured only as the first argument, and only alone.
    if (args.front() == "--version" || args.front() == "-V") {
        if (args.size() > 1) throw UsageError(args.front() + " 不带其他参数");
        Request version;
        version.command = Command::Version;
        return version;
    }

    Request request;
    request.command = commandNamed(args.front());
    if (request.command == Command::Help) {
        if (args.size() > 2) throw UsageError("help 后面至多给出一个命令名");
        if (args.size() == 2) request.helpFor = commandNamed(args[1]);
        // "help help" is the same as plain help.
        if (request.helpFor == Command::Help) request.helpFor.reset();
        return request;
    }

    std::vector<std::string> positionals;
    std::vector<std::string> seen;
    bool optionsDone = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", anything after "--", and every argument not starting with "-" are
        // positionals.
        if (optionsDone || arg == "-" || !arg.starts_with("-")) {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        // Both "--k=0.97" and "--k 0.97" are read; only the text before the first "=" names the
        // option.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!knownOption(name)) throw UsageError("没有选项“" + name + "”");
        if (!optionBelongsTo(name, request.command)) throw UsageError(args.front() + " 命令没有选项 " + name);
        // --set and --param may repeat. A second copy of any other option is refused, whichever
        // way its value was written.
        if (!isRepeatable(name) && std::find(seen.begin(), seen.end(), name) != seen.end())
            throw UsageError(name + " 给出了两次");
        seen.push_back(name);
        std::string value;
        if (isFlag(name)) {
            if (equals != std::string::npos) throw UsageError(name + " 不带值");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else {
            // The next argument is taken as the value even when it begins with "-", so "--firm -x"
            // gives the firm "-x".
            if (i + 1 >= args.size()) throw UsageError(name + " 缺少它的值");
            value = args[++i];
        }
        applyOption(request, name, value);
    }

    if (request.command == Command::Methods) {
        if (!positionals.empty()) throw UsageError("多余的参数“" + positionals.front() + "”");
        // methods defaults to text output when --format is not given.
        if (std::find(seen.begin(), seen.end(), "--format") == seen.end()) request.format = OutputFormat::Text;
        return request;
    }
    const char* what = inputName(request.command);
    if (positionals.empty()) throw UsageError(args.front() + " 需要给出文件 " + what);
    // Every other command takes exactly one input file.
    if (positionals.size() > 1) throw UsageError("多余的参数“" + positionals[1] + "”（只能给出一个文件）");
    request.input = positionals.front();
    // These rules need the whole line, so they run after every option was read. build needs -o;
    // import needs -o unless --dry-run is given, and refuses -o with it.
    if (request.command == Command::Build && request.outputPath.empty())
        throw UsageError("build 需要 -o OUT.qtd（要写出的工程文件）");
    if (request.command == Command::Import && request.outputPath.empty() && !request.dryRun)
        throw UsageError("import 需要 -o OUT.qtd（或 --dry-run 只显示读取结果）");
    if (request.command == Command::Import && request.dryRun && !request.outputPath.empty())
        throw UsageError("import 的 --dry-run 不写文件，不要同时给出 -o");
    // The .qtd ending is checked whatever its letter case.
    if (request.command == Command::Import && !request.dryRun && !hasEnding(request.outputPath, ".qtd"))
        throw UsageError("import 写出的是工程文件，-o 须以 .qtd 结尾，不是“" + request.outputPath + "”");
    if (request.command == Command::Export && request.outputPath.empty())
        throw UsageError("export 需要 -o OUT.xlsx 或 -o OUT.csv（要写出的文件）");
    if (request.command == Command::Export && !exportFormatOf(request.outputPath))
        throw UsageError("export 写出的是 .xlsx 或 .csv 文件，-o 不能是“" + request.outputPath + "”");
    // "--into=" or "--save=" gives an empty file name, refused here.
    if (request.intoPath && request.intoPath->empty()) throw UsageError("--into 需要一个文件名");
    if (request.savePath && request.savePath->empty()) throw UsageError("--save 需要一个文件名");
    if (request.command == Command::Strategy) checkStrategyOptions(request.strategy, seen);
    refuseSameNameTwice(request);
    // A threshold that the check would not read under the other settings is refused.
    // unreadThreshold names the setting that makes it unused.
    for (const std::string& name : request.thresholdNames) {
        const std::string under = evaluation::unreadThreshold(request.thresholds, name);
        if (!under.empty()) throw UsageError("--set " + name + "：在 " + under + " 时检查不用 " + name);
    }
    return request;
}

}  // namespace bidsim::cli
