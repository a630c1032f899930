#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bidsim::cli {

// bidsim-cli history ...: the arguments after "history". Returns the exit
// status; throws UsageError and FileError as the other commands do.
int historyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The history file a command uses: --db, else history.sqlite in the data folder.
std::string historyPathOf(const std::string& db);

// A figure of the history's text reports with `decimals` places ("0.0123").
std::string fixedText(double value, int decimals);

}  // namespace bidsim::cli
