#pragma once

#include <ostream>

#include "cli/arguments.h"

namespace bidsim::cli {

// import: reads a table, imports its bids into a fresh project or into the
// --into project (replacing its bid rows unless --append), saves the project
// and prints what it imported as JSON.
void importCommand(const Request& request, std::ostream& out);

// export: writes a project's sheet as .xlsx or CSV, as the desktop program's export does.
void exportCommand(const Request& request);

}  // namespace bidsim::cli
