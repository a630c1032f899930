// The program on a laptop's 1280×800 screen at 200 %: 640×400 to lay out in.
// CTest runs this class on such a screen (the offscreen platform with
// screen_1280x800.json and QT_SCALE_FACTOR=2); elsewhere it is skipped.
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "app/command_set.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/method_library_dialog.h"
#include "app/screen_fit.h"
#include "app_test_support.h"
#include "project/evaluation_page.h"
#include "project/grid_view.h"
#include "project/project_window.h"

using namespace bidsim;
using app::MainWindow;
using testing::answerNextModal;

namespace {

// The primary screen's area less any panels; initTestCase needs it to measure exactly 640×400, and
// every fit check below measures against it.
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Builds the text used in failure messages and in the seen list, e.g. "QDialog at 0,0 600×380 on
// 640×400": the class name, the frame's position and size, then the available size.
QString placeOf(const QWidget* window) {
    const QRect r = window->frameGeometry();
    return QStringLiteral("%1 at %2,%3 %4×%5 on %6×%7")
        .arg(window->metaObject()->className())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(available().width())
        .arg(available().height());
}

// A widget counts only if it is shown and some part of it is left after clipping by its parents;
// isVisible alone would also pass a button scrolled out of its area.
bool inView(const QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // On any other size the fit checks would measure the wrong space, so the whole class is
        // skipped rather than failed.
        if (available().size() != QSize(640, 400))
            QSKIP("CTest runs this on a 1280×800 screen at 200 % (app-small_screen_test)");
        // Called before any window exists, so it applies to every window these tests open.
        app::keepWindowsOnScreen(*qApp);
    }
    // Each test gets a new program data folder; reassigning the pointer releases the previous
    // test's folder.
    void init() { data_ = std::make_unique<testing::ProgramDataFolder>(); }

    void everyDialogFitsTheScreen() {
        MainWindow window;
        window.showMaximized();
        testing::trigger(window, app::CommandId::NewProject);
        struct Case {
            app::CommandId command;
            std::function<void(QDialog*)> inside;  // more to open from the dialog
        };
        QStringList seen;
        // Records each dialog's placement and fails if its frame leaves the available area. A
        // button only has to overlap that area, so one partly off screen passes and one entirely
        // outside fails.
        const auto check = [&seen](QDialog* dialog) {
            seen << placeOf(dialog);
            QVERIFY2(available().contains(dialog->frameGeometry()), qPrintable(placeOf(dialog)));
            // Its own buttons are in reach.
            for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (!button->isVisible()) continue;
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                QVERIFY2(available().intersects(onScreen), qPrintable(button->text()));
            }
        };
        const Case cases[] = {
            {app::CommandId::BidderRegistry, {}},
            {app::CommandId::Options, {}},
            {app::CommandId::About, {}},
            {app::CommandId::OpenProject, {}},
            {app::CommandId::MethodLibrary,
             [&check](QDialog* library) {
                 // The largest dialog: a method's editing window.
                 auto* methods = library->findChild<QTreeWidget*>();
                 // Selects the second method so that the edit button has something to open;
                 // topLevelItem(1) is null when the library holds fewer than two.
                 methods->setCurrentItem(methods->topLevelItem(1));
                 // Armed before the click, because the editor is modal and the click returns only
                 // once the editor has closed.
                 auto editor = answerNextModal<QDialog>(
                     [&check](QDialog* dialog) {
                         check(dialog);
                         dialog->reject();
                     },
                     library);
                 QTest::mouseClick(static_cast<app::MethodLibraryDialog*>(library)->editButton(), Qt::LeftButton);
                 QVERIFY(editor->answered);
             }},
        };
        // Each dialog is checked, then given its inner steps, then rejected, so no dialog is left
        // open when the next command runs.
        for (const Case& c : cases) {
            auto answer = answerNextModal<QDialog>([&](QDialog* dialog) {
                check(dialog);
                if (c.inside) c.inside(dialog);
                dialog->reject();
            });
            testing::trigger(window, c.command);
            // If answered is still false, the command opened no dialog; the message names the
            // command.
            QVERIFY2(answer->answered, qPrintable(app::commandDefinition(c.command).objectName));
        }
        // Five command dialogs plus the method editor opened inside the library give six
        // placements.
        QCOMPARE(seen.size(), 6);

        // The help window is not answered as a modal; the test waits for it to be exposed and then
        // checks its frame directly.
        app::HelpWindow* help = app::HelpWindow::showHelp(&window);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(available().contains(help->frameGeometry()), qPrintable(placeOf(help)));
        help->close();
        // Closing the new project raises a question, which is answered No.
        testing::ModalAnswers answers;
        answers.click(QMessageBox::No);
        testing::trigger(window, app::CommandId::CloseProject);
    }

    void theEvaluationPageShowsBidRowsButtonsAndResults() {
        MainWindow window;
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testing::trigger(window, app::CommandId::OpenSample);
        project::ProjectWindow* sample = window.activeProjectWindow();
        QVERIFY(sample);
        sample->showPage(project::ProjectWindow::EvaluationPageIndex);
        // A short wait lets the page lay itself out before the heights below are read.
        QTest::qWait(50);
        project::GridView* sheet = sample->sheetView();
        // The header row and at least two bid rows.
        QVERIFY2(sheet->viewport()->height() >= 2 * sheet->rowHeight(0) + 4,
                 qPrintable(QString::number(sheet->viewport()->height())));
        const project::EvaluationPage::Buttons& buttons = sample->evaluationPage()->buttons();
        // All three buttons must be in view together on the 640×400 space, without scrolling.
        for (const QPushButton* button : {buttons.analyse, buttons.invalidate, buttons.sortAscending})
            QVERIFY2(inView(button), qPrintable(button->objectName()));
        auto* area = sample->evaluationPage()->findChild<QScrollArea*>(QStringLiteral("UpperPanelArea"));
        auto* results = sample->findChild<QLineEdit*>(QStringLiteral("TxtStandCost"));
        // Maps the results field's top-right corner into the scroll area's viewport; an x no
        // larger than the viewport width means the field's right edge is not cut off.
        const QPoint right = results->mapTo(area->viewport(), QPoint(results->width(), 0));
        QVERIFY2(right.x() <= area->viewport()->width(), qPrintable(QString::number(right.x())));
        testing::ModalAnswers answers;
        answers.click(QMessageBox::No);
        testing::trigger(window, app::CommandId::CloseProject);
    }

private:
    std::unique_ptr<testing::ProgramDataFolder> data_;
};

BIDSIM_QTEST(SmallScreenTest)
#include "small_screen_test.moc"
