#include "app/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_info.h"

namespace bidsim::app {

bool isInstalledProgramFolder(const QString& folder) {
    return QFileInfo::exists(
        QDir(folder).filePath(QStringLiteral("../share/applications/%1.desktop").arg(desktopEntryName())));
}

QString programFilesFolder() {
    const QString overridden = qEnvironmentVariable("BIDSIM_DATA_DIR");
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();
    const QString beside = QCoreApplication::applicationDirPath();
    if (!beside.isEmpty() && QFileInfo(beside).isWritable() && !isInstalledProgramFolder(beside)) return beside;
    // Named for the program, not after the application's (Chinese) name.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/bidsim";
    QDir().mkpath(appData);
    return appData;
}

QString programFilePath(const QString& fileName) { return QDir(programFilesFolder()).filePath(fileName); }

}  // namespace bidsim::app
