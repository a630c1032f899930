// Project files opened from the command line and dropped on the main window.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "app_test_support.h"
#include "../gui_support/modal_answers.h"
#include "app/build_info.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/project_file_drop.h"
#include "project/project_window.h"

using namespace bidsim;
using app::MainWindow;
using testing::ModalAnswers;
using testing::flushDeletes;

namespace {

// Turns each address into a QUrl in the given order, with no filtering, so a test can mix local
// project files, other files and web addresses in one drag; the caller owns the returned object,
// and the tests hold it in a unique_ptr.
QMimeData* urlData(const QStringList& addresses) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& a : addresses) urls << QUrl(a);
    data->setUrls(urls);
    return data;
}

// Drags `data` over the window and drops it there; answers whether the drag was accepted.
bool dragAndDrop(MainWindow& window, QMimeData* data) {
    // Enter and drop both use the window's centre, so the drop lands at the point where the enter
    // was judged.
    const QPoint centre = window.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A refused enter returns before any drop event is sent, as a real drag would, so false can
    // mean the window refused the payload at the enter stage.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

// Collects the file path of each open project window in the order projectWindows gives them; the
// tests compare this list against the order in which files were opened or dropped.
QStringList captions(const MainWindow& window) {
    QStringList result;
    for (const project::ProjectWindow* w : window.projectWindows()) result << w->filePath();
    return result;
}

}  // namespace

// Each test gets a new data folder from init, so project files, settings and the recent-files list
// never carry over from an earlier test.
class FileOpeningTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;

    // Writes a project file named `name` inside the current test's data folder and returns the
    // path that makeProjectFile gives back.
    QString makeProject(const QString& name) { return testing::makeProjectFile(dataDir_->filePath(name)); }

private slots:
    void init() {
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
    }

    void cleanup() { flushDeletes(); }

    // Relative names are resolved against "/work/here": "../up/b.qtd" loses the parent step and
    // becomes "/work/up/b.qtd", an absolute path stays as it is, a file URL is percent-decoded to
    // a local path, a "." step is dropped, and an empty name yields no entry, so the output can be
    // shorter than the input.
    void commandLineNamesBecomeAbsolutePaths() {
        const struct {
            QStringList names;
            QStringList paths;
        } cases[] = {
            {{"a.qtd"}, {"/work/here/a.qtd"}},
            {{"../up/b.qtd", "/abs/c.qtd"}, {"/work/up/b.qtd", "/abs/c.qtd"}},
            {{"file:///tmp/%E5%B7%A5%E7%A8%8B%20%E4%B8%80.qtd"}, {"/tmp/工程 一.qtd"}},
            {{"子目录/./工程.qtd", ""}, {"/work/here/子目录/工程.qtd"}},
        };
        for (const auto& c : cases) QCOMPARE(app::absoluteProjectPaths(c.names, QStringLiteral("/work/here")), c.paths);
    }

    void filesOnTheCommandLineOpenEachInAWindow() {
        const QString first = makeProject(QStringLiteral("一.qtd"));
        // The leading dash makes this name look like an option, so it is only taken as a file
        // because it comes after "--".
        const QString second = makeProject(QStringLiteral("-二.qtd"));
        // After "--" a name that starts with a dash is a file too.
        const QStringList files = app::projectFilesFromArguments(
            {QStringLiteral("bidsim"), QStringLiteral("一.qtd"), QStringLiteral("--"), QStringLiteral("-二.qtd")},
            dataDir_->path());
        // The first argument, the program name, is not returned, and both names are resolved
        // against the data folder to the same paths makeProject produced.
        QCOMPARE(files, (QStringList{first, second}));
        MainWindow window;
        // Opening each file in turn must give one project window per file, in the same order as
        // the arguments.
        for (const QString& f : files) window.openProjectFile(f);
        QCOMPARE(captions(window), files);
    }

    // Runs the built program with every display variable removed, so no window system can start;
    // --version and --help must still print to standard output and exit with code 0.
    void theProgramAnswersHelpAndVersionWithoutADisplay() {
        const QString program = QStringLiteral(BIDSIM_PROGRAM);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(program, {QStringLiteral("--version")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        // After trimming, the version output is exactly the program name, one space, and the
        // build's version string.
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()).trimmed(),
                 QStringLiteral("bidsim %1").arg(QStringLiteral(BIDSIM_VERSION)));
        run.start(program, {QStringLiteral("--help")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        const QString help = QString::fromUtf8(run.readAllStandardOutput());
        // On failure the whole help text is printed, so a missing option or example name can be
        // seen.
        QVERIFY2(help.contains(QStringLiteral("--version")) && help.contains(QStringLiteral("文件.qtd")), qPrintable(help));
        // An unknown option is refused (the window system is needed to tell it from Qt's own options).
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Only this third run gets the offscreen platform, and an unknown option must end it with
        // exit code 1.
        run.setProcessEnvironment(env);
        run.start(program, {QStringLiteral("--no-such-option")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 1);
    }

    void theProgramOpensTheFilesItIsStartedWith() {
        // The real program, offscreen: it opens the file, and the test asks it to
        // end through its window's close once the window is there.
        const QString path = makeProject(QStringLiteral("启动.qtd"));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Pointing the program at the test's data folder makes the CONFIG.ini it writes land where
        // the test reads it.
        env.insert(QStringLiteral("BIDSIM_DATA_DIR"), dataDir_->path());
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(BIDSIM_PROGRAM), {path});
        // The recent-files list records the file only once the window has opened it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile(dataDir_->filePath(QStringLiteral("CONFIG.ini"))).size() > 0, 30000);
        QFile ini(dataDir_->filePath(QStringLiteral("CONFIG.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The settings file is expected to use CRLF line endings and to hold a RecentFiles section
        // whose first entry is File1.
        QVERIFY(ini.readAll().contains("[RecentFiles]\r\nFile1="));
        run.terminate();
        QVERIFY(run.waitForFinished(30000));
    }

    // The drop mixes two local project files, one with an upper-case extension, a local text file
    // and a web address; only the two project files open, in drop order, so the extension match
    // ignores case and non-local addresses are passed over.
    void droppedProjectFilesOpen() {
        const QString first = makeProject(QStringLiteral("拖一.qtd"));
        const QString second = makeProject(QStringLiteral("拖二.QTD"));
        MainWindow window;
        std::unique_ptr<QMimeData> data(urlData({QUrl::fromLocalFile(first).toString(),
                                                 QUrl::fromLocalFile(dataDir_->filePath("notes.txt")).toString(),
                                                 QStringLiteral("https://example.org/x.qtd"),
                                                 QUrl::fromLocalFile(second).toString()}));
        // The drag is accepted because at least one entry qualifies, even though two of the four
        // do not.
        QVERIFY(dragAndDrop(window, data.get()));
        // QTRY_COMPARE keeps processing events and retrying, so the check still passes if the
        // files open after the drop event has returned.
        QTRY_COMPARE(captions(window), (QStringList{first, second}));
    }

    // Both refusals are checked: a URL list holding only a non-project file, and plain text that
    // looks like a project path but carries no URL.
    void dragsWithoutProjectFilesAreRefused() {
        MainWindow window;
        std::unique_ptr<QMimeData> files(urlData({QUrl::fromLocalFile(dataDir_->filePath("a.xlsx")).toString()}));
        QVERIFY(!dragAndDrop(window, files.get()));
        QMimeData text;
        text.setText(QStringLiteral("/tmp/a.qtd"));
        QVERIFY(!dragAndDrop(window, &text));
        // Queued events run first, so a window opened late by a refused drag would still be caught
        // by the check below.
        QCoreApplication::processEvents();
        QVERIFY(window.projectWindows().isEmpty());
    }

    void aDroppedFileThatCannotBeReadIsReported() {
        const QString broken = dataDir_->filePath(QStringLiteral("坏.qtd"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02");
        file.close();
        MainWindow window;
        // One Ok click is queued for the next message box; allAnswered turns true only once that
        // box has been shown and clicked.
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        std::unique_ptr<QMimeData> data(urlData({QUrl::fromLocalFile(broken).toString()}));
        QVERIFY(dragAndDrop(window, data.get()));
        QTRY_VERIFY(answers.allAnswered());
        // The drag is still accepted because of the file's name, and the read failure is reported
        // afterwards as a critical message with no window left open.
        QCOMPARE(answers.seen.at(0).icon, QMessageBox::Critical);
        QVERIFY(window.projectWindows().isEmpty());
    }

    // What `bidsim FILE` shows when the file is missing or damaged.
    void missingAndDamagedFilesAreNamedInChinese() {
        // This path is never created, so it is the missing-file case.
        const QString missing = dataDir_->filePath(QStringLiteral("没有.qtd"));
        const QString cut = dataDir_->filePath(QStringLiteral("截断.qtd"));
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x10\x00\x00\x00" "abc", 7));  // a sheet of 16 bytes, 3 of them there
        file.close();
        // The data folder itself is the third case, a path that exists but is a directory.
        const QString folder = dataDir_->path();
        struct Case {
            QString path;
            QString text;
        };
        const Case cases[] = {
            {missing, QStringLiteral("无法打开工程文件\"%1\"：文件不存在").arg(missing)},
            {cut, QStringLiteral("无法打开工程文件\"%1\"：文件不完整，评标表格数据超出了文件末尾").arg(cut)},
            {folder, QStringLiteral("无法打开工程文件\"%1\"：这是一个文件夹，不是文件").arg(folder)},
        };
        // Each case gets a new window and a new set of answers, so seen.at(0) is always the
        // message from that case.
        for (const Case& c : cases) {
            MainWindow window;
            ModalAnswers answers;
            answers.click(QMessageBox::Ok);
            window.openProjectFile(c.path);
            // A plain QVERIFY with no retry: the message box must be shown and answered before
            // openProjectFile returns.
            QVERIFY(answers.allAnswered());
            QCOMPARE(answers.seen.at(0).text, c.text);
            QVERIFY(window.projectWindows().isEmpty());
        }
    }
};

BIDSIM_QTEST(FileOpeningTest)
#include "file_opening_test.moc"
