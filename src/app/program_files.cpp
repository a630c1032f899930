#include "app/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace bidsim::app {

QString programFilesFolder() {
    const QString overridden = qEnvironmentVariable("BIDSIM_DATA_DIR");
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();
    const QString beside = QCoreApplication::applicationDirPath();
    if (!beside.isEmpty() && QFileInfo(beside).isWritable()) return beside;
    // Named for the program, not after the application's (Chinese) name.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/bidsim";
    QDir().mkpath(appData);
    return appData;
}

QString programFilePath(const QString& fileName) { return QDir(programFilesFolder()).filePath(fileName); }

}  // namespace bidsim::app
