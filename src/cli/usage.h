#pragma once

#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace bidsim::cli {

// bidsim-cli --help: the command forms, the commands and the exit status.
std::string_view overviewText();

// bidsim-cli COMMAND --help: that command's forms, options and output.
std::string_view commandHelpText(Command command);

// bidsim-cli --version: "bidsim-cli 1.5", the version the desktop program and
// the packages carry (the project's version in CMake).
std::string versionText();

}  // namespace bidsim::cli
