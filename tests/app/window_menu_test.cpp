// The 窗口 menu's list of project windows, and the main window's place kept
// between runs.
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "app_test_support.h"
#include "app/main_window.h"
#include "app/window_placement.h"
#include "project/project_window.h"

using namespace bidsim;
using app::MainWindow;
using testing::flushDeletes;

namespace {

// Finds the menu by its exact text, including the &W accelerator; if that text changes, qFatal
// stops the whole run instead of returning null.
QMenu* windowMenu(const MainWindow& window) {
    for (QAction* a : window.menuBar()->actions())
        if (a->text() == QStringLiteral("窗口(&W)")) return a->menu();
    qFatal("no 窗口 menu");
}

// A menu item as the test sees it; the defaulted == lets QCOMPARE compare whole lists.
struct ListedWindow {
    QString text;
    bool checked;
    bool operator==(const ListedWindow&) const = default;
};

// The window items after the arrangement commands, as the opened menu shows them.
QList<ListedWindow> listedWindows(const MainWindow& window) {
    QMenu* menu = windowMenu(window);
    // The menu's items are read only after aboutToShow has been emitted, as when the menu opens,
    // so the list reflects the current windows.
    emit menu->aboutToShow();
    QList<ListedWindow> result;
    for (const QAction* a : menu->actions())
        if (a->isCheckable()) result.push_back({a->text(), a->isChecked()});
    return result;
}

// Reads the actions as they stand without emitting aboutToShow, so callers run listedWindows
// first; value() gives null for an index out of range.
QAction* listedItem(const MainWindow& window, int index) {
    QList<QAction*> items;
    for (QAction* a : windowMenu(window)->actions())
        if (a->isCheckable()) items << a;
    return items.value(index);
}

}  // namespace

class WindowMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;

private slots:
    void init() {
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
    }

    // After each test, runs deletions still pending so that windows from one test do not remain
    // during the next.
    void cleanup() { flushDeletes(); }

    void listsTheOpenWindowsWithTheActiveOneChecked() {
        MainWindow window;
        window.show();
        QVERIFY(listedWindows(window).isEmpty());
        // The number of arrangement commands; below it serves as the separator's index and as the
        // base of the total action count.
        const int arrangement = static_cast<int>(windowMenu(window)->actions().size());
        QCOMPARE(arrangement, 4);  // no separator while no window is open

        window.newProject();
        window.newProject();
        window.newProject();
        using L = ListedWindow;
        // Windows are numbered &1 to &3 in the order they were opened, and the last one opened is
        // the active one.
        QCOMPARE(listedWindows(window), (QList<L>{{"&1 未命名文件1", false}, {"&2 未命名文件2", false},
                                                   {"&3 未命名文件3", true}}));
        QVERIFY(windowMenu(window)->actions().at(arrangement)->isSeparator());

        // Choosing one brings it to the front, also out of the minimised state.
        window.mdiArea()->subWindowList().at(0)->showMinimized();
        // Rebuilds the items after the minimise, so listedItem picks from the current list.
        listedWindows(window);
        listedItem(window, 0)->trigger();
        QCOMPARE(window.activeProjectWindow()->windowTitle(), QStringLiteral("未命名文件1"));
        QVERIFY(!window.mdiArea()->currentSubWindow()->isMinimized());
        QCOMPARE(listedWindows(window), (QList<L>{{"&1 未命名文件1", true}, {"&2 未命名文件2", false},
                                                   {"&3 未命名文件3", false}}));

        // A closed window leaves the list; the menu holds no stale items.
        delete window.mdiArea()->subWindowList().at(1);
        // Deleting the subwindow leaves work pending; it is flushed before the menu is read again.
        flushDeletes();
        QCOMPARE(listedWindows(window).size(), 2);
        // Numbers follow position in the list, so the third window is now listed as &2.
        QCOMPARE(listedWindows(window).at(1).text, QStringLiteral("&2 未命名文件3"));
        // 4 arrangement commands + 1 separator + 2 windows = 7 actions.
        QCOMPARE(windowMenu(window)->actions().size(), arrangement + 1 + 2);
    }

    void placementIsKeptInItsOwnSection() {
        const QString ini = dataDir_->filePath(QStringLiteral("CONFIG.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An existing section with CRLF line ends; the check below requires it to come first,
        // unchanged.
        file.write("[System]\r\nRowHigh=30\r\n");
        file.close();
        {
            MainWindow window;
            // False because the file has no [MainWindow] section yet.
            QVERIFY(!app::restoreWindowPlacement(window, ini));  // nothing stored yet
            window.setGeometry(120, 90, 700, 520);
            // The hidden toolbar is the state the State entry must carry over to the next window.
            window.findChild<QToolBar*>()->hide();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Saved while shown; the window is destroyed at the end of the block, before the file
            // is read back.
            app::saveWindowPlacement(window, ini);
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        file.close();
        // The placement goes into its own section after [System], with the same CRLF line ends.
        QVERIFY(content.startsWith("[System]\r\nRowHigh=30\r\n[MainWindow]\r\nGeometry="));
        QVERIFY(content.contains("\r\nState="));

        MainWindow next;
        QVERIFY(app::restoreWindowPlacement(next, ini));
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        // Size and toolbar visibility are compared; position is not.
        QCOMPARE(next.size(), QSize(700, 520));
        QVERIFY(next.findChild<QToolBar*>()->isHidden());
    }

    void theFirstNormalPlaceLeavesRoomForTheFrame() {
        // Screens with a panel on some side, as availableGeometry gives them.
        for (const QRect available : {QRect(0, 0, 1024, 768), QRect(0, 27, 1920, 1053), QRect(64, 0, 1216, 800),
                                      QRect(1920, 0, 1280, 1024)}) {
            // Worked example for 1024×768: width must be at least 819 and height at least 614,
            // because 8/10 uses integer division.
            const QRect normal = app::firstNormalGeometry(available);
            // A title bar of up to 40 pixels and borders of 8 stay on the screen.
            QVERIFY(available.contains(normal.adjusted(-8, -40, 8, 8)));
            QVERIFY(normal.width() >= available.width() * 8 / 10);
            QVERIFY(normal.height() >= available.height() * 8 / 10);
            // Centred within one pixel, allowing an odd leftover. For available 64,0 1216×800 the
            // center x is 671.
            QVERIFY(qAbs(normal.center().x() - available.center().x()) <= 1);
        }
    }

    void aDamagedPlacementIsIgnored() {
        const QString ini = dataDir_->filePath(QStringLiteral("CONFIG.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A Geometry entry that restoreWindowPlacement refuses, with no State line at all.
        file.write("[MainWindow]\r\nGeometry=bm90IGEgZ2VvbWV0cnk=\r\n");
        file.close();
        MainWindow window;
        const QRect before = window.geometry();
        QVERIFY(!app::restoreWindowPlacement(window, ini));
        // A refused placement leaves the window's geometry exactly as it was.
        QCOMPARE(window.geometry(), before);
    }
};

BIDSIM_QTEST(WindowMenuTest)
#include "window_menu_test.moc"
