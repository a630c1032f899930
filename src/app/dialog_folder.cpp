/*
 * Chooses the folders where file dialogs open and stores them under keys in the program's settings
 * file. Every read goes through rememberedFolder, which quietly gives nothing when the file cannot
 * be read or the folder no longer exists. Project dialogs fall back from the remembered folder to
 * the documents folder, then to the home folder. Method import has its own key and falls back to
 * the project dialogs' folder. The remember functions let a StorageError from writing reach the
 * caller.
 */
#include "app/dialog_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include "app/program_files.h"
#include "project/native_path.h"
#include "storage/dialog_folder.h"
#include "storage/storage_error.h"

namespace bidsim::app {

namespace {

// The path is worked out afresh on each call and converted to the platform's native form.
std::string settingsPath() { return project::nativePath(programFilePath(QString::fromLatin1(kSettingsFileName))); }

// The remembered folder under `key` while it exists.
std::optional<QString> rememberedFolder(const char* key) {
    // An unreadable settings file is reported once, at start-up; a dialog
    // still opens, in the documents folder.
    std::optional<std::string> last;
    try {
        last = storage::readDialogFolder(settingsPath(), key);
    } catch (const storage::StorageError&) {
        last.reset();
    }
    if (!last) return std::nullopt;
    const QString folder = QString::fromStdString(*last);
    // A remembered folder that has been deleted, or is now a file, is ignored, so no dialog starts
    // in a place that is not there.
    if (!QFileInfo(folder).isDir()) return std::nullopt;
    return folder;
}

}  // namespace

QString dialogStartFolder() {
    if (const auto last = rememberedFolder(storage::kLastUsedFolderKey)) return *last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation can return an empty string, and the folder it names may not exist.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void rememberDialogFolderOf(const QString& filePath) {
    // The folder holding the file, made absolute even when filePath is relative.
    const QString folder = QFileInfo(filePath).absolutePath();
    storage::rememberDialogFolder(settingsPath(), folder.toStdString());
}

QString methodImportStartFolder() {
    if (const auto last = rememberedFolder(storage::kMethodImportFolderKey)) return *last;
    return dialogStartFolder();
}

void rememberMethodImportFolderOf(const QString& filePath) {
    // This is written under the import key, so the projects' remembered folder stays as it was.
    storage::rememberDialogFolder(settingsPath(), QFileInfo(filePath).absolutePath().toStdString(),
                                  storage::kMethodImportFolderKey);
}

}  // namespace bidsim::app
