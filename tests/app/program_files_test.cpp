// Where the program keeps its own files: an installed program never beside itself.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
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

    // Never the build folder: cleaning it would take the user's firms with it.
    void theUsersDataFolderUnlessNamedOrPortable() {
        QTemporaryDir home;
        const QByteArray testsOwn = qgetenv("XDG_DATA_HOME");  // the test main's folder, given back at the end
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        qunsetenv("BIDSIM_DATA_DIR");
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        const QString userFolder = QDir(home.path()).filePath(QStringLiteral("bidsim"));

        QCOMPARE(bidsim::app::programFilesFolderFor(bin), userFolder);  // a writable build folder, say
        QVERIFY(QFileInfo(userFolder).isDir());
        QCOMPARE(bidsim::app::programFilesFolder(), userFolder);  // this test's own build folder too

        // A portable copy: the marker beside the executable.
        QFile marker(QDir(bin).filePath(QString::fromLatin1(bidsim::app::kPortableMarkerFileName)));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(bidsim::app::programFilesFolderFor(bin), QDir(bin).absolutePath());

        // An installed program never writes beside itself, marker or not.
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/applications")));
        QFile entry(prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(bidsim::app::desktopEntryName())));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        QCOMPARE(bidsim::app::programFilesFolderFor(bin), userFolder);

        // The environment names the folder before anything else.
        QTemporaryDir folder;
        qputenv("BIDSIM_DATA_DIR", folder.path().toUtf8());
        QCOMPARE(bidsim::app::programFilesFolderFor(bin), QDir(folder.path()).absolutePath());
        QCOMPARE(bidsim::app::programFilesFolder(), QDir(folder.path()).absolutePath());
        qunsetenv("BIDSIM_DATA_DIR");
        qputenv("XDG_DATA_HOME", testsOwn);
    }
};

BIDSIM_QTEST(ProgramFilesTest)
#include "program_files_test.moc"
