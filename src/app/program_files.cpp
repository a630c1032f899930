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
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(appData);
    return appData;
}

QString programFilePath(const QString& fileName) { return QDir(programFilesFolder()).filePath(fileName); }

}  // namespace bidsim::app
