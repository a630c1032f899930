/*
 * Starts, opens and saves projects for the command line with default sheet settings, turning any
 * failure into a FileError that names the path.
 */
#include "cli/project_session.h"

#include <cctype>
#include <exception>
#include <string>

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
        // The table extensions are checked only after opening fails, so a real project file with
        // such a name still opens.
        storage::openProjectFile(path, project, evaluation::SheetSettings{});
    } catch (const std::exception& e) {
        // A table given where a project belongs: say what it is and what reads it.
        std::string lower = path;
        // The lowercased copy makes the extension check ignore case, so "Bids.XLSX" also gets the
        // import hint.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* table : {".csv", ".xlsx", ".xls", ".ods", ".tsv"})
            if (lower.ends_with(table))
                throw FileError("文件“" + path + "”是表格，不是工程文件（.qtd）；要读入其中的投标单位和报价，请用 bidsim-cli import " +
                                path + " -o 工程.qtd");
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
