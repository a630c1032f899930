#include "cli/cli.h"

#include <exception>

#include "cli/arguments.h"
#include "cli/check_command.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exchange_commands.h"
#include "cli/history_command.h"
#include "cli/methods_command.h"
#include "cli/strategy_command.h"
#include "cli/usage.h"
#include "strategy/strategy_types.h"

namespace bidsim::cli {

namespace {

constexpr const char* kProgram = "bidsim-cli: ";

// The one line after a usage error: where the command's help is.
std::string helpPointer(const std::vector<std::string>& args) {
    const auto command = commandOf(args);
    const std::string help = command ? "bidsim-cli " + std::string(commandWord(*command)) + " --help"
                                     : std::string("bidsim-cli --help");
    return "用法见 " + help + "\n";
}

int runRequest(const Request& request, std::ostream& out, std::ostream& err) {
    int status = kExitDone;
    switch (request.command) {
    case Command::Help: out << (request.helpFor ? commandHelpText(*request.helpFor) : overviewText()); break;
    case Command::Version: out << versionText(); break;
    case Command::Show: showCommand(request, out); break;
    case Command::Evaluate: status = evaluateCommand(request, out, err); break;
    case Command::Build: buildCommand(request); break;
    case Command::Import: importCommand(request, out); break;
    case Command::Export: exportCommand(request); break;
    case Command::Strategy: status = strategyCommand(request, out, err); break;
    case Command::Check: checkCommand(request, out, err); break;
    case Command::Methods: methodsCommand(request, out, err); break;
    case Command::History: status = historyCommand(request.historyArgs, out, err); break;
    }
    out.flush();
    if (!out) throw FileError("无法写出结果（标准输出）");
    return status;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request request;
    try {
        request = parseArguments(args);
    } catch (const UsageError& e) {
        err << kProgram << e.what() << "\n" << helpPointer(args);
        return kExitUsage;
    }
    try {
        return runRequest(request, out, err);
    } catch (const UsageError& e) {
        // A name or value the command line gave that the method does not take.
        err << kProgram << e.what() << "\n" << helpPointer(args);
        return kExitUsage;
    } catch (const FileError& e) {
        err << kProgram << e.what() << "\n";
        return kExitFileError;
    } catch (const storage::FileAccessError& e) {
        // A table or file the command reads or writes itself: in the user's words.
        err << kProgram << storage::fileAccessMessage(e) << "\n";
        return kExitFileError;
    } catch (const strategy::StrategyError& e) {
        // The project cannot answer what the command line asks (a row the
        // user invalidated, a malformed list): a usage problem.
        err << kProgram << e.what() << "\n" << helpPointer(args);
        return kExitUsage;
    } catch (const std::exception& e) {
        // Nothing else is expected here (memory exhausted on a huge file, say):
        // still reported, as a failure to handle the file.
        err << kProgram << e.what() << "\n";
        return kExitFileError;
    }
}

}  // namespace bidsim::cli
