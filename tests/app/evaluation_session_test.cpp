// A user's whole session through the main window: New, check the firms,
// extract, type the prices into the sheet and the parameters into their
// fields, analyse from the toolbar, work on the rows through the sheet's
// popup menu, save, and open the project again.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "evaluation/sheet.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "project/std_text.h"
#include "storage/grid_stream.h"

using namespace bidsim;
using app::MainWindow;
using evaluation::kFirmColumn;
using evaluation::kPriceColumn;
using evaluation::kScoreColumn;
using evaluation::kStatusColumn;
using evaluation::kValidityColumn;
using project::ProjectWindow;
using testing::ModalAnswers;
using testing::child;

namespace {

// Types a text into the sheet's cell as a user does: the first key opens the
// cell's editor, Return stores what was typed.
bool typeIntoCell(ProjectWindow& project, int col, int row, const QString& text) {
    project::GridView* view = project.sheetView();
    project.sheet().setCurrentCell(col, row);
    view->setFocus();
    // Only the first character goes through keyClick and is turned into Latin-1, so the text has
    // to start with a character Latin-1 holds. The prices here all start with a digit.
    QTest::keyClick(view, text.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    // If the key opened no editor, the focus is on the view or on nothing, and the helper reports
    // failure instead of typing into the sheet itself.
    if (!editor || editor == view) return false;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The stored text may appear only after Return is handled, so the comparison is polled. A
    // timeout returns false, and the caller's QVERIFY then fails.
    return QTest::qWaitFor([&] { return project.sheet().text(col, row) == text.toStdString(); });
}

// Reads the foreground brush the sheet model gives the cell. A cell without one yields a
// default-constructed, invalid QColor.
QColor shownColour(ProjectWindow& project, int col, int row) {
    const QVariant brush =
        project.sheetView()->gridModel()->indexForCell(col, row).data(Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

// Clicks an item of the popup menu that a right click over the sheet opened.
void chooseFromPopup(MainWindow& window, ProjectWindow& project, int row, app::CommandId item) {
    project::GridView* view = project.sheetView();
    // The right click lands on the centre of the row's firm cell, so the popup opens over that
    // row.
    const QPoint cell = view->visualRect(view->gridModel()->indexForCell(kFirmColumn, row)).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell);
    QMenu* popup = window.sheetPopupMenu();
    // QVERIFY inside this void helper returns only from the helper, so a popup that never shows
    // skips the click and leaves the caller's later checks to fail.
    QVERIFY(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QAction* action = testing::commandItem(window, item);
    // Clicks the item at its place in the open menu as a user does, rather than triggering the
    // action directly.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
    // Waiting until the popup has closed keeps one popup from overlapping the next right click.
    QVERIFY(QTest::qWaitFor([&] { return !popup->isVisible(); }));
}

}  // namespace

class EvaluationSessionTest : public QObject {
    Q_OBJECT

private slots:
    void aWholeSessionFromNewToReopen() {
        testing::ProgramDataFolder dataDir;
        // Six firms in the registry give six bid rows after extraction, rows 1 to 6.
        const QStringList firms{"甲建设公司", "乙建工集团", "丙路桥公司", "丁市政公司", "戊安装公司", "己园林公司"};
        testing::writeRegistry(dataDir.path(), firms);

        MainWindow window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        testing::trigger(window, app::CommandId::NewProject);
        ProjectWindow* project = window.activeProjectWindow();
        QVERIFY(project);

        child<QPushButton>(*project, "BtnCheckall")->click();
        child<QPushButton>(*project, "BtnDistill")->click();
        // Extraction switches the project window to its evaluation page.
        QCOMPARE(project->currentPage(), int(ProjectWindow::EvaluationPageIndex));
        const QStringList prices{"96", "90", "88", "85", "70", "91"};
        // Row i+1 gets prices[i], so row 1 is 96, row 3 is 88, row 5 is 70 and row 6 is 91.
        for (int i = 0; i < prices.size(); ++i) QVERIFY(typeIntoCell(*project, kPriceColumn, i + 1, prices[i]));

        const std::pair<const char*, const char*> parameters[] = {
            {"TxtBdj", "100"}, {"TxtXjXf", "5"}, {"TxtCbXf", "5"}, {"TxtUp", "2"}, {"TxtDown", "4"}};
        // Types each parameter key by key into the line edit with that object name.
        for (const auto& [field, text] : parameters) QTest::keyClicks(child<QLineEdit>(*project, field), text);
        // A Down key on each rule list is expected to select index 0, the first rule.
        for (const char* list : {"CBoxCost", "CBoxNorm"}) {
            auto* rules = child<QComboBox>(*project, list);
            rules->setFocus();
            QTest::keyClick(rules, Qt::Key_Down);  // the first rule
            QCOMPARE(rules->currentIndex(), 0);
        }

        // No answer is queued, and the check on seen expects Analyse to raise no dialog for these
        // inputs.
        ModalAnswers answers;
        testing::trigger(window, app::CommandId::Analyse);
        QVERIFY(answers.seen.empty());
        // Results of the six prices and five parameters. Row 1 (96) is over the limit price and
        // row 5 (70) under the cost warning value. Row 3 (88) becomes the first candidate and row
        // 2 (90) the second.
        QCOMPARE(child<QLineEdit>(*project, "TxtHightCost")->text(), QStringLiteral("95"));
        QCOMPARE(child<QLineEdit>(*project, "TxtMidCost")->text(), QStringLiteral("83.28"));
        QCOMPARE(child<QLineEdit>(*project, "TxtStandCost")->text(), QStringLiteral("89"));
        QCOMPARE(child<QLineEdit>(*project, "Txtmark")->text(), QStringLiteral("97.75"));
        const grid::Grid& sheet = project->sheet();
        QCOMPARE(sheet.text(kStatusColumn, 1), "大于限定价，无效标");
        QCOMPARE(sheet.text(kStatusColumn, 3), "第一中标候选人");
        QCOMPARE(sheet.text(kStatusColumn, 2), "第二中标候选人");
        QCOMPARE(sheet.text(kStatusColumn, 5), "低于成本警戒值，无效标");
        QCOMPARE(sheet.text(kScoreColumn, 2), "95.51");
        QCOMPARE(sheet.text(kScoreColumn, 6), "91.01");
        QCOMPARE(sheet.text(kValidityColumn, 4), "1");
        // The first candidate's price (row 3) is drawn red and the second's (row 2) blue. The firm
        // of invalid row 5 is green and struck out.
        QCOMPARE(shownColour(*project, kPriceColumn, 3), QColor(255, 0, 0));
        QCOMPARE(shownColour(*project, kPriceColumn, 2), QColor(0, 0, 255));
        QCOMPARE(shownColour(*project, kFirmColumn, 5), QColor(0, 128, 0));
        QVERIFY(project->sheetView()->gridModel()->indexForCell(kFirmColumn, 5).data(Qt::FontRole).value<QFont>().strikeOut());

        // The popup: invalidate row 4, restore it, sort, delete.
        chooseFromPopup(window, *project, 4, app::CommandId::InvalidateBids);
        // Invalidating row 4 (85) writes "No" into its validity cell and clears its score.
        // Restoring it empties the validity cell again.
        QCOMPARE(sheet.text(kValidityColumn, 4), "No");
        QCOMPARE(sheet.text(kScoreColumn, 4), "");
        chooseFromPopup(window, *project, 4, app::CommandId::RestoreBids);
        QCOMPARE(sheet.text(kValidityColumn, 4), "");
        // The sort triggered from row 1 orders the rows by price, highest first: 96, 91, 90, 88,
        // 85, 70.
        chooseFromPopup(window, *project, 1, app::CommandId::SortDescending);
        QStringList order;
        for (int row = 1; row < sheet.rowCount(); ++row) order << bidsim::project::fromStd(sheet.text(kPriceColumn, row));
        QCOMPARE(order, (QStringList{"96", "91", "90", "88", "85", "70"}));
        QCOMPARE(shownColour(*project, kPriceColumn, 4), QColor(255, 0, 0));  // 88 took its red along
        // The Yes answers the deletion's confirmation. Row 6 now holds 70, so 7 rows become 6, and
        // one seen entry since Analyse shows that invalidate, restore and sort asked nothing.
        answers.click(QMessageBox::Yes);
        chooseFromPopup(window, *project, 6, app::CommandId::DeleteBids);
        QCOMPARE(sheet.rowCount(), 6);
        QCOMPARE(answers.seen.size(), size_t(1));

        // Save and open again: the same sheet and results.
        QStringList statuses;
        // The statuses of rows 1 to 5 are kept to compare with the reopened project.
        for (int row = 1; row < sheet.rowCount(); ++row) statuses << bidsim::project::fromStd(sheet.text(kStatusColumn, row));
        const QString path = dataDir.filePath("session.qtd");
        // The queued file name answers the save dialog, and after saving the window title is that
        // path.
        answers.chooseFile(path);
        testing::trigger(window, app::CommandId::SaveProject);
        QCOMPARE(project->windowTitle(), path);
        // The queued No is for a dialog raised while closing. allAnswered further on checks that
        // every queued answer was used.
        answers.click(QMessageBox::No);
        testing::trigger(window, app::CommandId::CloseProject);
        // The closed window is deleted later, so deferred deletes are handled now before
        // projectWindows() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.projectWindows().isEmpty());

        answers.chooseFile(path);
        // Opening the saved file gives a new active project window, with the same 6 rows,
        // statuses, mark and chosen rule.
        testing::trigger(window, app::CommandId::OpenProject);
        ProjectWindow* reopened = window.activeProjectWindow();
        QVERIFY(reopened);
        QCOMPARE(reopened->sheet().rowCount(), 6);
        for (int row = 1; row < 6; ++row)
            QCOMPARE(bidsim::project::fromStd(reopened->sheet().text(kStatusColumn, row)), statuses[row - 1]);
        QCOMPARE(child<QLineEdit>(*reopened, "Txtmark")->text(), QStringLiteral("97.75"));
        QCOMPARE(child<QComboBox>(*reopened, "CBoxCost")->currentIndex(), 0);
        QVERIFY(answers.allAnswered());
        // Another No for the dialog that closing the main window raises. close() returns true only
        // if the window did close.
        answers.click(QMessageBox::No);
        QVERIFY(window.close());
    }
};

BIDSIM_QTEST(EvaluationSessionTest)
#include "evaluation_session_test.moc"
