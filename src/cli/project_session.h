#pragma once

#include <string>

#include "evaluation/project.h"

namespace bidsim::cli {

// A fresh project window's document: an empty evaluation sheet laid out with
// the default display settings, every text at its default.
evaluation::Project freshProject();

// Opens a project file as the desktop's Open command does (see
// storage::openProjectFile). Throws FileError naming the path.
evaluation::Project openProject(const std::string& path);

// Writes the project as the Save command does. Throws FileError naming the path.
void saveProject(const std::string& path, const evaluation::Project& project);

}  // namespace bidsim::cli
