/*
 * Works out where the program keeps its own files and finds the sample project. The folder is
 * chosen in order: the BIDSIM_DATA_DIR override, then a portable folder beside the executable,
 * else a bidsim folder in the user's generic data location, made if missing. programFilePath joins
 * a file name to that folder. sampleProjectPath tries the layout beside an installed executable
 * before the build's own path.
 */
#include "app/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_info.h"

namespace bidsim::app {

// The desktop entry is looked up relative to the folder, so for /usr/bin it checks
// /usr/share/applications/<entry>.desktop.
bool isInstalledProgramFolder(const QString& folder) {
    return QFileInfo::exists(
        QDir(folder).filePath(QStringLiteral("../share/applications/%1.desktop").arg(desktopEntryName())));
}

QString programFilesFolder() { return programFilesFolderFor(QCoreApplication::applicationDirPath()); }

QString programFilesFolderFor(const QString& executableFolder) {
    const QString overridden = qEnvironmentVariable("BIDSIM_DATA_DIR");
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();
    // An empty executable folder never counts as portable. A marker alone is not enough either,
    // since an installed folder is excluded on the next line.
    const bool portable = !executableFolder.isEmpty() &&
                          QFileInfo::exists(QDir(executableFolder).filePath(QString::fromLatin1(kPortableMarkerFileName)));
    if (portable && !isInstalledProgramFolder(executableFolder)) return QDir(executableFolder).absolutePath();
    // Named for the program, not after the application's (Chinese) name.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/bidsim";
    // Called on every lookup; the result of mkpath is not used.
    QDir().mkpath(appData);
    return appData;
}

QString programFilePath(const QString& fileName) { return QDir(programFilesFolder()).filePath(fileName); }

QString sampleProjectPath() {
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../share/bidsim/samples/示例工程.qtd"));
    // The installed copy is preferred even when the build also wrote one.
    if (QFileInfo::exists(installed)) return installed;
#ifdef BIDSIM_BUILD_SAMPLE_PROJECT
    const QString built = QString::fromUtf8(BIDSIM_BUILD_SAMPLE_PROJECT);
    if (QFileInfo::exists(built)) return built;
#endif
    return {};
}

}  // namespace bidsim::app
