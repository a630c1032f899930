#pragma once

#include <string>

#include "evaluation/project.h"
#include "evaluation/sheet.h"

namespace bidsim::storage {

// The one way a project is made new and the one way it is opened, for the
// desktop and bidsim-cli alike, so that a file analyses the same in both.

// A new project's sheet: laid out with the display settings.
void startNewProject(evaluation::Project& project, const evaluation::SheetSettings& settings);

// Opens a project file into a fresh project: loads it (see loadProjectFile),
// readies the opened sheet with the display settings and takes the score
// decimals to the whole number from 0 to 6 the page can show. Throws as
// loadProjectFile does.
void openProjectFile(const std::string& path, evaluation::Project& project, const evaluation::SheetSettings& settings);

}  // namespace bidsim::storage
