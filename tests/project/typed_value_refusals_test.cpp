// A typed (or pasted) value the program does not take is refused in one style
// on every page: caption 提示, the warning icon, OK, and a text naming the place.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include "../evaluation/method/group_median_example.h"
#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "project/evaluation_page.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/price_check_page.h"
#include "project/project_window.h"
#include "project/strategy_page.h"
#include "project_window_fixture.h"

using namespace bidsim;
using project::ProjectWindow;
using testing::ModalAnswers;
using testing::child;

namespace {

// Replaces the field's whole text with keystrokes and then emits editingFinished by hand, because
// focus never leaves the field here; a page that checks its value on that signal then sees it as
// if the user had left the field.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    emit field->editingFinished();
}

}  // namespace

class TypedValueRefusalsTest : public QObject {
    Q_OBJECT

private slots:
    // Each case gets a fresh window holding the group-median example, arms an OK answer, runs its
    // refusal and then checks the one message box for the 提示 caption, the warning icon and a text
    // naming the place; a case that shows no box within five seconds fails.
    void everyRefusalWarnsInOneStyle() {
        struct Case {
            const char* what;
            std::function<void(ProjectWindow&)> refuse;
            // Only a part of the message text, matched with contains, so the rest of the wording
            // may change.
            QString mentions;  // the place the message names
        };
        const Case cases[] = {
            {"a price typed into the sheet",
             [](ProjectWindow& w) {
                 auto* model = w.sheetView()->gridModel();
                 // Goes through setData as an edit in the view would, on row 2 of the price
                 // column, with a text that is not a number.
                 model->setData(model->indexForCell(evaluation::kPriceColumn, 2), QStringLiteral("约九十万"));
             },
             QStringLiteral("报价“约九十万”")},
            {"a pasted price",
             [](ProjectWindow& w) {
                 // The paste starts in the firm column, so the second tab-separated value, "abc",
                 // is the one the message names.
                 w.sheet().setCurrentCell(evaluation::kFirmColumn, 2);
                 QApplication::clipboard()->setText(QStringLiteral("单位甲\tabc"));
                 w.paste();
             },
             QStringLiteral("“abc”")},
            {"a method value",
             [](ProjectWindow& w) {
                 QComboBox* picker = w.evaluationPage()->methodPicker();
                 // The method is looked up by its item data, not its shown text, so the case does
                 // not depend on the item's caption or position.
                 const int item = picker->findData(QStringLiteral("group-median"));
                 picker->setCurrentIndex(item);
                 // setCurrentIndex alone does not emit activated, so the signal is sent by hand
                 // for the page to handle the choice as a user's before the parameter field is
                 // typed into.
                 emit picker->activated(item);
                 typeInto(child<QLineEdit>(w, QStringLiteral("MethodParameter_C")), QStringLiteral("abc"));
             },
             QStringLiteral("系数C")},
            {"a price check threshold",
             [](ProjectWindow& w) {
                 w.showPage(ProjectWindow::PriceCheckPageIndex);
                 typeInto(child<QLineEdit>(*w.priceCheckPage(), "tailDigits"), QStringLiteral("12"));
             },
             QStringLiteral("尾数位数")},
            {"a strategy candidate list",
             [](ProjectWindow& w) {
                 w.sheet().setCurrentCell(evaluation::kPriceColumn, 3);  // our own bid
                 w.showPage(ProjectWindow::StrategyPageIndex);
                 typeInto(child<QLineEdit>(*w.strategyPage(), "kFactorsField"), QStringLiteral("abc"));
                 // The start click makes the page read its fields; the refusal comes from that
                 // reading, not from the typing.
                 child<QPushButton>(*w.strategyPage(), "startButton")->click();
             },
             // The first field it reads: the quotes to try, empty before an analysis.
             QStringLiteral("报价从：“”")},
        };
        for (const Case& c : cases) {
            // A new fixture and data folder for every case, so no case sees a project or answer
            // left by the one before.
            testing::ProjectWindowFixture f;
            f.useOwnDataFolder();
            ProjectWindow& window = f.openWindow();
            evaluation::testing::enterGroupMedianExample(window.project());
            window.resize(1100, 760);
            window.showPage(ProjectWindow::EvaluationPageIndex);
            window.show();
            // Input is sent only after the window is shown on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The OK answer is set up before the refusal runs, since a modal box opened inside
            // that call would otherwise wait for a user.
            ModalAnswers answers;
            answers.click(QMessageBox::Ok);
            c.refuse(window);
            // Polls, processing events, for up to 5000 ms until one box has been seen.
            QTRY_COMPARE_WITH_TIMEOUT(answers.seen.size(), std::size_t(1), 5000);
            QVERIFY2(answers.allAnswered(), c.what);
            const testing::SeenModal& seen = answers.seen.front();
            QVERIFY2(seen.kind == QStringLiteral("message"), c.what);
            QCOMPARE(seen.title, QStringLiteral("提示"));
            // On failure the icon is printed as its enum number next to the case name.
            QVERIFY2(seen.icon == QMessageBox::Warning, qPrintable(QStringLiteral("%1: icon %2").arg(c.what).arg(seen.icon)));
            QVERIFY2(seen.text.contains(c.mentions), qPrintable(QStringLiteral("%1: %2").arg(c.what, seen.text)));
        }
    }
};

BIDSIM_QTEST(TypedValueRefusalsTest)
#include "typed_value_refusals_test.moc"
