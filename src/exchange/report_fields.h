#pragma once

#include "evaluation/report_lines.h"
#include "storage/project_file.h"

namespace bidsim::exchange {

// The report texts of a project's fields, as the project window shows them:
// the rules by their list item's text, the bid date in the short date form.
evaluation::ReportFields reportFieldsOf(const storage::ProjectFields& fields);

}  // namespace bidsim::exchange
