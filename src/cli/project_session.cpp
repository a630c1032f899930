#include "cli/project_session.h"

#include <exception>

#include "cli/cli_error.h"
#include "evaluation/sheet.h"
#include "storage/project_file.h"
#include "storage/project_opening.h"

namespace bidsim::cli {

evaluation::Project freshProject() {
    evaluation::Project project;
    storage::startNewProject(project, evaluation::SheetSettings{});
    return project;
}

evaluation::Project openProject(const std::string& path) {
    evaluation::Project project;
    try {
        storage::openProjectFile(path, project, evaluation::SheetSettings{});
    } catch (const std::exception& e) {
        throw fileErrorOf(path, e);
    }
    return project;
}

void saveProject(const std::string& path, const evaluation::Project& project) {
    try {
        storage::saveProjectFile(path, project);
    } catch (const std::exception& e) {
        throw fileErrorOf(path, e);
    }
}

}  // namespace bidsim::cli
