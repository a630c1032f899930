#include "cli/arguments.h"

#include <algorithm>
#include <string_view>

namespace bidsim::cli {

namespace {

struct OptionSpec {
    std::string_view name;
    Command command;
};

constexpr OptionSpec kOptions[] = {
    {"--format", Command::Show}, {"--format", Command::Evaluate}, {"--k", Command::Evaluate},
    {"--award", Command::Evaluate}, {"--save", Command::Evaluate}, {"-o", Command::Build},
};

bool optionBelongsTo(std::string_view name, Command command) {
    return std::any_of(std::begin(kOptions), std::end(kOptions),
                       [&](const OptionSpec& o) { return o.name == name && o.command == command; });
}

bool knownOption(std::string_view name) {
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const OptionSpec& o) { return o.name == name; });
}

Command commandNamed(const std::string& word) {
    if (word == "show") return Command::Show;
    if (word == "evaluate") return Command::Evaluate;
    if (word == "build") return Command::Build;
    if (word == "help") return Command::Help;
    throw UsageError("unknown command '" + word + "'");
}

OutputFormat formatNamed(const std::string& value) {
    if (value == "json") return OutputFormat::Json;
    if (value == "csv") return OutputFormat::Csv;
    throw UsageError("--format takes json or csv, not '" + value + "'");
}

evaluation::AwardRule awardNamed(const std::string& value) {
    if (value == "highest") return evaluation::AwardRule::HighestScore;
    if (value == "lowest") return evaluation::AwardRule::LowestPrice;
    throw UsageError("--award takes highest or lowest, not '" + value + "'");
}

void applyOption(Request& request, std::string_view name, const std::string& value) {
    if (name == "--format") request.format = formatNamed(value);
    else if (name == "--k") request.kFactor = value;
    else if (name == "--award") request.awardRule = awardNamed(value);
    else if (name == "--save") request.savePath = value;
    else if (name == "-o") request.outputPath = value;
}

}  // namespace

Request parseArguments(const std::vector<std::string>& args) {
    const auto helpAsked = [](const std::string& a) { return a == "--help" || a == "-h"; };
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), optionsEnd, helpAsked)) return Request{};
    if (args.empty()) throw UsageError("no command given");

    Request request;
    request.command = commandNamed(args.front());
    if (request.command == Command::Help) {
        if (args.size() > 1) throw UsageError("help takes no arguments");
        return request;
    }

    std::vector<std::string> positionals;
    std::vector<std::string> seen;
    bool optionsDone = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsDone || arg == "-" || !arg.starts_with("-")) {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!knownOption(name)) throw UsageError("unknown option '" + name + "'");
        if (!optionBelongsTo(name, request.command)) throw UsageError(name + " does not go with " + args.front());
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw UsageError(name + " given twice");
        seen.push_back(name);
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            value = args[++i];
        }
        applyOption(request, name, value);
    }

    const char* what = request.command == Command::Build ? "PROJECT.json" : "FILE.qtd";
    if (positionals.empty()) throw UsageError(args.front() + " needs " + what);
    if (positionals.size() > 1) throw UsageError("unexpected argument '" + positionals[1] + "'");
    request.input = positionals.front();
    if (request.command == Command::Build && request.outputPath.empty())
        throw UsageError("build needs -o OUT.qtd");
    if (request.savePath && request.savePath->empty()) throw UsageError("--save needs a file name");
    return request;
}

}  // namespace bidsim::cli
