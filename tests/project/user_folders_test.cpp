// A test run writes nothing into the user's own folders: what Qt's file
// dialogs remember (QtProject.conf) goes into the test's folder, not ~/.config.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "project/export_path_dialog.h"

using namespace bidsim;

class UserFoldersTest : public QObject {
    Q_OBJECT

private slots:
    void aFileDialogsHistoryStaysInTheTestsFolder() {
        const QString usersOwn = QDir::homePath() + QStringLiteral("/.config");
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY2(QDir(config).absolutePath() != QDir(usersOwn).absolutePath(), qPrintable(config));

        QTemporaryDir folder;
        testing::ModalAnswers answers;
        answers.chooseFile(folder.filePath(QStringLiteral("结果.csv")));
        const QString chosen = project::askExportPath(
            nullptr, {QStringLiteral("导出 CSV"), {QStringLiteral("CSV 文件(*.csv)")}, QStringLiteral("csv"), folder.path(),
                      QStringLiteral("结果")});
        QCOMPARE(chosen, folder.filePath(QStringLiteral("结果.csv")));

        // The dialog wrote its history, into the test's own configuration folder.
        const QString history = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QVERIFY2(QFileInfo::exists(history), qPrintable(history));
        QVERIFY2(QFileInfo(history).absolutePath() == QDir(config).absolutePath(), qPrintable(history));
        QVERIFY2(!history.startsWith(usersOwn), qPrintable(history));
    }
};

BIDSIM_QTEST(UserFoldersTest)
#include "user_folders_test.moc"
