#pragma once

#include <ostream>

#include "cli/arguments.h"

namespace bidsim::cli {

// Lists the methods: the standard one, the presets, then the user's, as JSON
// or as text; files that cannot be used are named on `err`.
void methodsCommand(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace bidsim::cli
