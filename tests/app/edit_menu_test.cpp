// The 编辑 menu: undo and redo follow the active project window and name their
// step, a parameter field keeps its own undo while it has the focus, and copy,
// paste and select all reach the active window's sheet through keys and menus.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoGroup>
#include <QUndoStack>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "app_test_support.h"
#include "../gui_support/modal_answers.h"
#include "app/edit_commands.h"
#include "app/main_window.h"
#include "evaluation/sheet.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "storage/grid_stream.h"

using namespace bidsim;
using app::MainWindow;
using project::ProjectWindow;
using testing::ModalAnswers;

namespace {

// Finds a main-window command by its object name, such as "MenUndo"; the callers use the result at
// once, so the name has to match an existing item.
QAction* action(const MainWindow& window, const char* name) {
    return testing::commandItem(window, QString::fromLatin1(name));
}

// Runs New, ticks every firm of the registry and extracts them, so with the three-firm registry
// from init the new sheet holds 4 rows: row 0 above the firms and one row per firm. The extraction
// becomes the project's first undo step.
ProjectWindow* newProjectWithFirms(MainWindow& window) {
    testing::trigger(window, app::CommandId::NewProject);
    ProjectWindow* project = window.activeProjectWindow();
    project->findChild<QPushButton*>(QStringLiteral("BtnCheckall"))->click();
    project->findChild<QPushButton*>(QStringLiteral("BtnDistill"))->click();
    return project;
}

}  // namespace

class EditMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ProgramDataFolder> dataDir_;

private slots:
    // Each test gets a fresh program data folder whose bidder registry lists three firms, which
    // fixes the row counts the tests compare.
    void init() {
        dataDir_ = std::make_unique<testing::ProgramDataFolder>();
        testing::writeRegistry(dataDir_->path(), {"单位1", "单位2", "单位3"});
    }

    // Handles pending deferred deletes so that windows left by one test are gone before the next
    // test starts.
    void cleanup() { testing::flushDeletes(); }

    // Checks the key each item carries, and that undo and paste start disabled while no project
    // window is open.
    void itemsCarryTheirKeys() {
        MainWindow window;
        QCOMPARE(action(window, "MenUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        // Redo answers to two keys, and comparing the whole list also fixes their order.
        QCOMPARE(action(window, "MenRedo")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        QCOMPARE(action(window, "MenCopy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(action(window, "MenPaste")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(action(window, "MenSelectAll")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        QVERIFY(!action(window, "MenUndo")->isEnabled());
        QVERIFY(!action(window, "MenPaste")->isEnabled());  // no project window
    }

    void undoAndRedoNameTheirStepAndFollowTheActiveWindow() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ProjectWindow* first = newProjectWithFirms(window);
        ProjectWindow* second = newProjectWithFirms(window);
        // Row 1 of the firm column is current, so deleteBids removes one of the three firm rows: 4
        // rows become 3.
        second->sheet().setCurrentCell(evaluation::kFirmColumn, 1);
        // The queued Yes answers the confirmation that deleting asks for.
        ModalAnswers answers;
        answers.click(QMessageBox::Yes);
        second->deleteBids();
        QCOMPARE(second->sheet().rowCount(), 3);
        // The undo item's caption carries the name of the last step on the active window's stack.
        QCOMPARE(action(window, "MenUndo")->text(), QStringLiteral("撤销 删除投标单位(&U)"));

        // Activating the first window switches the undo group to its stack, so the menu items now
        // offer that window's last step, the extraction, not the deletion made in the second
        // window.
        window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
        QCOMPARE(window.editCommands()->undoGroup()->activeStack(), first->undoStack());
        QCOMPARE(action(window, "MenUndo")->text(), QStringLiteral("撤销 提取投标单位(&U)"));
        action(window, "MenUndo")->trigger();
        // Undoing the extraction leaves one row in the first window, 4 rows becoming 1.
        QCOMPARE(first->sheet().rowCount(), 1);
        QCOMPARE(second->sheet().rowCount(), 3);  // the other window keeps its steps
        QCOMPARE(action(window, "MenRedo")->text(), QStringLiteral("重做 提取投标单位(&R)"));
        // With nothing left to undo on this stack, the caption drops the step name.
        QCOMPARE(action(window, "MenUndo")->text(), QStringLiteral("撤销(&U)"));
        action(window, "MenRedo")->trigger();
        QCOMPARE(first->sheet().rowCount(), 4);

        // The key presses below go to the sheet view, so the test waits until the focus has really
        // moved there.
        window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
        second->sheetView()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(second->sheetView()));
        // Ctrl+Z undoes the deletion (3 rows to 4) and Ctrl+Shift+Z redoes it (back to 3). Ctrl+Z
        // followed by Ctrl+Y ends at 3 again, so both redo keys work.
        QTest::keyClick(second->sheetView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(second->sheet().rowCount(), 4);
        QTest::keyClick(second->sheetView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(second->sheet().rowCount(), 3);
        QTest::keyClick(second->sheetView(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(second->sheetView(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(second->sheet().rowCount(), 3);
    }

    void aParameterFieldKeepsItsOwnUndo() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ProjectWindow* project = newProjectWithFirms(window);
        auto* field = project->findChild<QLineEdit*>(QStringLiteral("TxtBdj"));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        // Typing while the field has the focus builds the line edit's own undo history, apart from
        // the project's stack.
        QTest::keyClicks(field, "12");
        // Ctrl+Z in the field removes the typed "12" but leaves the sheet's extraction step in
        // place, so the sheet keeps its 4 rows.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QCOMPARE(project->sheet().rowCount(), 4);  // the sheet's step stays
        action(window, "MenRedo")->trigger();       // the menu items too act on the field
        QCOMPARE(field->text(), QStringLiteral("12"));
        action(window, "MenUndo")->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(project->sheet().rowCount(), 4);
        // Once the sheet view has the focus the menu items turn back to the project's stack. The
        // caption changes only after the focus change is handled, so it is polled.
        project->sheetView()->setFocus();
        QTRY_VERIFY(action(window, "MenUndo")->text().contains(QStringLiteral("提取投标单位")));
        action(window, "MenUndo")->trigger();
        // Undoing the extraction then leaves a single row.
        QCOMPARE(project->sheet().rowCount(), 1);
    }

    void copyPasteAndSelectAllReachTheSheetByKeys() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ProjectWindow* project = newProjectWithFirms(window);
        project::GridView* view = project->sheetView();
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        // Pasting starts at the price column, row 1, so the two clipboard lines fill rows 1 and 2.
        // Row 2 stores "2000", without the group separator of "2,000".
        project->sheet().setCurrentCell(evaluation::kPriceColumn, 1);
        QApplication::clipboard()->setText(QStringLiteral("1,000\r\n2,000\r\n"));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(project->sheet().text(evaluation::kPriceColumn, 2), "2000");
        // The whole paste is one undo step named after it.
        QCOMPARE(action(window, "MenUndo")->text(), QStringLiteral("撤销 粘贴(&U)"));

        // As the expected clipboard text shows, this range yields the firm and price of rows 1 and
        // 2. Each row becomes one line, its cells joined by a tab and the line ended by CR LF.
        project->sheet().setSelection(grid::CellRange{1, 1, 2, 2});
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("单位1\t1000\r\n单位2\t2000\r\n"));
        // Ctrl+A selects the whole range the sheet reports for its three firm rows.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(project->sheet().selection(), (grid::CellRange{1, 1, 6, 3}));
    }
};

BIDSIM_QTEST(EditMenuTest)
#include "edit_menu_test.moc"
