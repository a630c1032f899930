#pragma once

#include <string_view>

namespace bidsim::cli {

// The command forms, shown with a usage error.
std::string_view usageSummary();

// The whole help text of --help.
std::string_view helpText();

// The help of the import command (bidsim-cli import --help).
std::string_view importHelpText();

}  // namespace bidsim::cli
