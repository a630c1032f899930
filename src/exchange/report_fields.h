#pragma once

#include "evaluation/report_lines.h"
#include "storage/project_file.h"

namespace bidsim::exchange {

// The report texts of a project, as the project window shows them: the rules
// by their list item's text, the bid date in the short date form, and under
// another method than the standard one its name and formula lines.
evaluation::ReportFields reportFieldsOf(const evaluation::Project& project);

}  // namespace bidsim::exchange
