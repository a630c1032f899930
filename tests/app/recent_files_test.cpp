// 文件 > 最近打开的文件: files opened and saved go first, eight are kept in the
// settings file's own section, a chosen one opens, a vanished one goes away
// with a message.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "app_test_support.h"
#include "../gui_support/modal_answers.h"
#include "app/main_window.h"
#include "app/recent_files_menu.h"
#include "evaluation/sheet.h"
#include "project/project_window.h"
#include "storage/safe_file.h"

using namespace bidsim;
using app::MainWindow;
using project::ProjectWindow;
using testing::ModalAnswers;
using testing::flushDeletes;

namespace {

// The first action of the menu bar is taken to be the File menu.
QMenu* fileMenu(const MainWindow& window) { return window.menuBar()->actions().at(0)->menu(); }

// The entries' captions as the menu shows them, after it was opened.
QStringList shownEntries(const MainWindow& window) {
    app::RecentFilesMenu* menu = window.recentFilesMenu();
    // Emitting aboutToShow makes the menu rebuild its entries just as opening it would, so the
    // captions are read after that.
    emit menu->aboutToShow();
    QStringList captions;
    for (const QAction* a : menu->actions()) captions << a->text();
    return captions;
}

}  // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;

    QString settingsPath() const { return dataDir_->filePath(QStringLiteral("CONFIG.ini")); }

    // A project file with one bid row, made through a project window.
    QString makeProject(const QString& name) { return testing::makeProjectFile(dataDir_->filePath(name)); }

private slots:
    void init() {
        // A fresh data folder for each test means each one starts with no settings file and an
        // empty list.
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
    }

    // Pending deferred deletions are processed so that windows closed during a test are gone
    // before the next test.
    void cleanup() { flushDeletes(); }

    void sitsInTheFileMenuAndStartsEmpty() {
        MainWindow window;
        QMenu* file = fileMenu(window);
        const QList<QAction*> items = file->actions();
        const qsizetype at = items.indexOf(window.recentFilesMenu()->menuAction());
        // The entry must not be the first item of the File menu, and Exit stays last.
        QVERIFY(at > 0);
        QCOMPARE(items[at]->text(), QStringLiteral("最近打开的文件(&R)"));
        QCOMPARE(items.last()->text(), QStringLiteral("退出(&X)"));
        QCOMPARE(shownEntries(window), QStringList{QStringLiteral("（无）")});
        // The placeholder entry is disabled, so choosing it does nothing.
        QVERIFY(!window.recentFilesMenu()->actions().first()->isEnabled());
        QVERIFY(!QFile::exists(settingsPath()));  // reading creates nothing
    }

    void openedAndSavedFilesComeFirstAndOnlyEightStay() {
        // The display settings are there before and must stay as they are.
        const QByteArray system = "[System]\r\nRowHigh=25\r\nFontName=\xCB\xCE\xCC\xE5\r\nFontSize=12\r\n";
        QFile ini(settingsPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(system);
        ini.close();

        QStringList files;
        // Nine files are opened in order 1 to 9. With the newest first and eight kept, the list
        // holds 9 down to 2, and file 1 drops out.
        for (int n = 1; n <= 9; ++n) files << makeProject(QStringLiteral("工程%1.qtd").arg(n));
        MainWindow window;
        for (const QString& f : files) window.openProjectFile(f);
        QStringList expected;
        for (int n = 9; n >= 2; --n) expected << files[n - 1];
        QCOMPARE(window.recentFilesMenu()->paths(), expected);
        const QStringList captions = shownEntries(window);
        QCOMPARE(captions.size(), 8);
        // Each caption is an accelerator from &1 to &8 followed by the full path.
        QCOMPARE(captions.first(), QStringLiteral("&1 ") + files[8]);
        QCOMPARE(captions.last(), QStringLiteral("&8 ") + files[1]);

        // Saving under a new name puts that file first.
        const QString copy = dataDir_->filePath(QStringLiteral("另存.qtd"));
        ModalAnswers answers;
        answers.chooseFile(copy);
        window.saveProjectAs();
        QVERIFY(answers.allAnswered());
        QCOMPARE(window.recentFilesMenu()->paths().first(), copy);
        // The saved copy takes first place and the oldest entry is dropped, so the count stays at
        // eight.
        QCOMPARE(window.recentFilesMenu()->paths().size(), 8);

        // Another main window (the next run) reads the same list from the settings file.
        MainWindow next;
        QCOMPARE(shownEntries(next).first(), QStringLiteral("&1 ") + copy);
        QFile stored(settingsPath());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray content = stored.readAll();
        // The RecentFiles section follows the untouched System bytes, and eight occurrences of
        // CRLF followed by File mean eight stored keys.
        QVERIFY(content.startsWith(system + "[RecentFiles]\r\nFile1="));
        QCOMPARE(content.count("\r\nFile"), 8);
    }

    void choosingAnEntryOpensIt() {
        const QString path = makeProject(QStringLiteral("城南.qtd"));
        {
            // This scope ends the first window, so the second window must read the list from the
            // settings file.
            MainWindow first;
            first.openProjectFile(path);
        }
        MainWindow window;
        shownEntries(window);
        window.recentFilesMenu()->actions().first()->trigger();
        QCOMPARE(window.projectWindows().size(), 1);
        QCOMPARE(window.activeProjectWindow()->filePath(), path);
    }

    void aVanishedFileLeavesTheListWithAMessage() {
        const QString kept = makeProject(QStringLiteral("留下.qtd"));
        const QString gone = makeProject(QStringLiteral("删除.qtd"));
        MainWindow window;
        window.openProjectFile(kept);
        window.openProjectFile(gone);
        // Deleting each project window's parent closes it without the close question, so both
        // files stay in the list.
        for (ProjectWindow* w : window.projectWindows()) delete w->parentWidget();
        QVERIFY(QFile::remove(gone));

        // The file opened last, and since deleted, is now the first entry.
        shownEntries(window);
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        window.recentFilesMenu()->actions().first()->trigger();
        flushDeletes();
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].title, QStringLiteral("提示"));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Information);
        QVERIFY(answers.seen[0].text.contains(gone));
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("已从最近打开的文件中删除")));
        QVERIFY(window.projectWindows().isEmpty());
        QCOMPARE(window.recentFilesMenu()->paths(), QStringList{kept});
        // A fresh window that reads the file sees only the kept entry, so the removal was stored
        // as well.
        QCOMPARE(shownEntries(MainWindow()), QStringList{QStringLiteral("&1 ") + kept});
    }

    void aFileThatFailsToOpenIsNotAdded() {
        const QString broken = dataDir_->filePath(QStringLiteral("坏.qtd"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a project");
        file.close();
        MainWindow window;
        ModalAnswers answers;
        // Only the error report is expected, and the list stays empty.
        answers.click(QMessageBox::Ok);  // the general error report
        window.openProjectFile(broken);
        QCOMPARE(answers.seen.size(), size_t(1));
        QVERIFY(window.recentFilesMenu()->paths().isEmpty());
    }

    void aProjectSavedThroughTheCloseQuestionIsAdded() {
        MainWindow window;
        window.newProject();
        const QString path = dataDir_->filePath(QStringLiteral("关闭时保存.qtd"));
        ModalAnswers answers;
        // Yes answers the close question to save, then the path answers the save dialog that
        // follows.
        answers.click(QMessageBox::Yes).chooseFile(path);
        window.closeProject();
        flushDeletes();
        QVERIFY(answers.allAnswered());
        QVERIFY(window.projectWindows().isEmpty());
        QVERIFY(QFile::exists(path));
        QCOMPARE(window.recentFilesMenu()->paths(), QStringList{path});
    }

    void ampersandsInPathsShowAsTheyAre() {
        const QString path = makeProject(QStringLiteral("甲&乙.qtd"));
        MainWindow window;
        window.openProjectFile(path);
        // An ampersand is doubled in the caption so the menu shows it literally instead of as an
        // accelerator, while the stored path keeps a single one.
        QCOMPARE(shownEntries(window).first(), QStringLiteral("&1 ") + QString(path).replace(u'&', QStringLiteral("&&")));
        QCOMPARE(window.recentFilesMenu()->paths().first(), path);
    }
};

BIDSIM_QTEST(RecentFilesTest)
#include "recent_files_test.moc"
