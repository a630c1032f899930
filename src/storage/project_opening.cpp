/*
 * Lays out a new project's sheet with the settings, or loads a project file, readies its sheet
 * with the same settings and then passes the stored score decimals through scoreDecimalsInRange.
 */
#include "storage/project_opening.h"

#include "evaluation/text/numbers.h"
#include "storage/project_file.h"

namespace bidsim::storage {

void startNewProject(evaluation::Project& project, const evaluation::SheetSettings& settings) {
    evaluation::setUpNewSheet(project.sheet(), settings);
}

void openProjectFile(const std::string& path, evaluation::Project& project, const evaluation::SheetSettings& settings) {
    loadProjectFile(path, project);
    evaluation::prepareOpenedSheet(project.sheet(), settings);
    // The parameters are copied out, changed and set back whole.
    evaluation::Parameters parameters = project.parameters();
    parameters.scoreDecimals = evaluation::scoreDecimalsInRange(parameters.scoreDecimals);
    project.setParameters(parameters);
}

}  // namespace bidsim::storage
