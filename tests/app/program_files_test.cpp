// Where the program keeps its own files: an installed program never beside itself.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/app_info.h"
#include "app/program_files.h"

class ProgramFilesTest : public QObject {
    Q_OBJECT

private slots:
    void anInstalledProgramIsToldByItsDesktopEntry() {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        QVERIFY(!bidsim::app::isInstalledProgramFolder(bin));  // a build folder, say

        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/applications")));
        QFile other(prefix.filePath(QStringLiteral("share/applications/other.desktop")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(!bidsim::app::isInstalledProgramFolder(bin));

        QFile entry(prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(bidsim::app::desktopEntryName())));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        QVERIFY(bidsim::app::isInstalledProgramFolder(bin));
    }

    void theEnvironmentNamesTheFolderFirst() {
        QTemporaryDir folder;
        qputenv("BIDSIM_DATA_DIR", folder.path().toUtf8());
        QCOMPARE(bidsim::app::programFilesFolder(), QDir(folder.path()).absolutePath());
        qunsetenv("BIDSIM_DATA_DIR");
        // The test runs from its build folder, which is no installation: beside the executable.
        QCOMPARE(bidsim::app::programFilesFolder(), QCoreApplication::applicationDirPath());
    }
};

QTEST_MAIN(ProgramFilesTest)
#include "program_files_test.moc"
