#include "cli/project_session.h"

#include <exception>

#include "cli/cli_error.h"
#include "evaluation/sheet.h"

namespace bidsim::cli {

Project freshProject() {
    Project project;
    evaluation::setUpNewSheet(project.sheet, evaluation::SheetSettings{});
    return project;
}

Project openProject(const std::string& path) {
    Project project = freshProject();
    try {
        storage::loadProjectFile(path, project.sheet, project.fields);
    } catch (const std::exception& e) {
        throw fileErrorOf(path, e);
    }
    evaluation::prepareOpenedSheet(project.sheet, evaluation::SheetSettings{});
    return project;
}

void saveProject(const std::string& path, const Project& project) {
    try {
        storage::saveProjectFile(path, project.sheet, project.fields);
    } catch (const std::exception& e) {
        throw fileErrorOf(path, e);
    }
}

}  // namespace bidsim::cli
