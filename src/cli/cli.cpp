#include "cli/cli.h"

#include <exception>

#include "cli/arguments.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exchange_commands.h"
#include "cli/usage.h"

namespace bidsim::cli {

namespace {

constexpr const char* kProgram = "bidsim-cli: ";

int runRequest(const Request& request, std::ostream& out) {
    switch (request.command) {
    case Command::Help: out << helpText(); break;
    case Command::Show: showCommand(request, out); break;
    case Command::Evaluate: evaluateCommand(request, out); break;
    case Command::Build: buildCommand(request); break;
    case Command::Import: importCommand(request, out); break;
    case Command::Export: exportCommand(request); break;
    }
    out.flush();
    if (!out) throw FileError("cannot write the output");
    return kExitDone;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request request;
    try {
        request = parseArguments(args);
    } catch (const UsageError& e) {
        err << kProgram << e.what() << "\n" << usageSummary() << "Try 'bidsim-cli --help' for more.\n";
        return kExitUsage;
    }
    try {
        return runRequest(request, out);
    } catch (const FileError& e) {
        err << kProgram << e.what() << "\n";
        return kExitFileError;
    } catch (const std::exception& e) {
        // Nothing else is expected here (memory exhausted on a huge file, say):
        // still reported, as a failure to handle the file.
        err << kProgram << e.what() << "\n";
        return kExitFileError;
    }
}

}  // namespace bidsim::cli
