#include "cli/project_session.h"

#include <exception>

#include "cli/cli_error.h"
#include "evaluation/sheet.h"
#include "storage/project_file.h"

namespace bidsim::cli {

evaluation::Project freshProject() { return evaluation::Project(evaluation::SheetSettings{}); }

evaluation::Project openProject(const std::string& path) {
    evaluation::Project project = freshProject();
    try {
        storage::loadProjectFile(path, project);
    } catch (const std::exception& e) {
        throw fileErrorOf(path, e);
    }
    evaluation::prepareOpenedSheet(project.sheet(), evaluation::SheetSettings{});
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
