#include "app/dialog_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/program_files.h"
#include "project/native_path.h"
#include "storage/dialog_folder.h"
#include "storage/storage_error.h"

namespace bidsim::app {

namespace {

std::string settingsPath() { return project::nativePath(programFilePath(QString::fromLatin1(kSettingsFileName))); }

}  // namespace

QString dialogStartFolder() {
    // An unreadable settings file is reported once, at start-up; a dialog
    // still opens, in the documents folder.
    std::optional<std::string> last;
    try {
        last = storage::readDialogFolder(settingsPath());
    } catch (const storage::StorageError&) {
        last.reset();
    }
    if (last) {
        const QString folder = QString::fromStdString(*last);
        if (QFileInfo(folder).isDir()) return folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void rememberDialogFolderOf(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    storage::rememberDialogFolder(settingsPath(), folder.toStdString());
}

}  // namespace bidsim::app
