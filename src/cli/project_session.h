#pragma once

#include <string>

#include "grid/grid.h"
#include "storage/project_file.h"

namespace bidsim::cli {

// One project as a project window holds it: the evaluation sheet and the
// project's fields.
struct Project {
    grid::Grid sheet;
    storage::ProjectFields fields;
};

// A fresh project window: an empty evaluation sheet laid out with the default
// display settings, every field at its default.
Project freshProject();

// Opens a project file as the Open command does: loads it into a fresh
// project, then applies the display settings and the text cell format.
// Throws FileError naming the path.
Project openProject(const std::string& path);

// Writes the project as the Save command does. Throws FileError naming the path.
void saveProject(const std::string& path, const Project& project);

}  // namespace bidsim::cli
