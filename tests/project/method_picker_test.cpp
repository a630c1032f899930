// The evaluation page under a method other than the standard one: the pick
// list, the generated fields with their undo steps, a refused value, the
// formula lines and figures of a run, and a project that saves and reopens
// under its method.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include "../evaluation/method/group_median_example.h"
#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "project/evaluation_page.h"
#include "project/method_parameter_form.h"
#include "project/project_window.h"
#include "project/std_text.h"
#include "project_window_fixture.h"

using namespace bidsim;
using project::ProjectWindow;
using testing::FakeProjectHost;
using testing::ModalAnswers;
using testing::child;

namespace {

// A window holding the group median's worked example: limit 1000, nine bids.
struct Fixture : testing::ProjectWindowFixture {
    // Steps run in order: the data folder is set before the window opens, and the example goes
    // into the opened window's project before the evaluation page is shown, so the page starts
    // with the limit and the nine bids.
    Fixture() {
        // The user's methods come from a folder of this test alone.
        useOwnDataFolder();
        openWindow();
        evaluation::testing::enterGroupMedianExample(window->project());
        window->resize(1280, 800);
        window->showPage(ProjectWindow::EvaluationPageIndex);
        window->show();
    }

    QComboBox* picker() const { return window->evaluationPage()->methodPicker(); }
    // Generated fields carry the object name MethodParameter_ followed by the parameter's name, so
    // "C" finds MethodParameter_C; the name is read as Latin-1, so only plain ASCII names can be
    // looked up this way.
    QLineEdit* methodField(const char* name) const {
        return child<QLineEdit>(*window, QStringLiteral("MethodParameter_") + QString::fromLatin1(name));
    }
    // Finds the method by its item data, the method id, and not by its shown text. QVERIFY here
    // returns from this helper only, so an unknown id records a failure and leaves the picker as
    // it was.
    void choose(const char* id) {
        const int item = picker()->findData(QString::fromLatin1(id));
        QVERIFY(item >= 0);
        picker()->setCurrentIndex(item);
        // setCurrentIndex does not raise activated, which Qt emits only for a user's pick, so it
        // is emitted by hand to reach the page as a real choice would.
        emit picker()->activated(item);
    }
    // Acts as a user edit: select all so the keys replace the old text, then editingFinished,
    // which keyClicks alone does not raise, to commit the value.
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        emit field->editingFinished();
    }
};

}  // namespace

class MethodPickerTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh project starts on the standard method, with its own K field shown, no generated
    // form, and eleven entries in the pick list.
    void theStandardMethodKeepsItsLinesAndListsEveryMethod() {
        Fixture f;
        QCOMPARE(f.picker()->currentText(), QStringLiteral("标准评标办法"));
        QCOMPARE(f.picker()->count(), 11);
        QVERIFY(f.picker()->findText(QStringLiteral("组距中位数法")) >= 0);
        QVERIFY(child<QLineEdit>(*f.window, QStringLiteral("TxtKvalue"))->isVisible());
        QVERIFY(f.window->evaluationPage()->methodForm() == nullptr);
    }

    // The method choice is the first undo step and the value of C is the second. Undoing both
    // returns to the standard method and its fields, and two redos replay them in the same order.
    void aMethodAndEachValueAreOneUndoStepEach() {
        Fixture f;
        f.choose("group-median");
        QCOMPARE(f.window->project().method().id, std::string("group-median"));
        QVERIFY(!child<QLineEdit>(*f.window, QStringLiteral("TxtKvalue"))->isVisible());
        QVERIFY(child<QLineEdit>(*f.window, QStringLiteral("TxtBdj"))->isVisible());
        // C starts at 1, the value the generated field shows before any edit.
        QCOMPARE(f.methodField("C")->text(), QStringLiteral("1"));
        // The shared rules stay folded away until opened.
        QVERIFY(!child<QWidget>(*f.window, QStringLiteral("SharedRules"))->isVisible());
        QVERIFY(f.methodField("C")->isVisible());
        child<QToolButton>(*f.window, QStringLiteral("SharedRulesToggle"))->click();
        QVERIFY(child<QWidget>(*f.window, QStringLiteral("SharedRules"))->isVisible());
        QCOMPARE(child<QComboBox>(*f.window, QStringLiteral("MethodParameter_limitRule"))->currentText(),
                 QStringLiteral("高于限价无效"));

        f.type(f.methodField("C"), QStringLiteral("0.99"));
        // values holds the parameters as ordered name and value strings, and C is expected at
        // index 4, so its place in that list is checked too.
        QCOMPARE(f.window->project().method().values[4], (std::pair<std::string, std::string>{"C", "0.99"}));
        QUndoStack* undo = f.window->undoStack();
        // Two steps: the choice of method and the new value of C.
        QCOMPARE(undo->count(), 2);
        QCOMPARE(undo->undoText(), QStringLiteral("修改评标办法参数"));
        undo->undo();
        QCOMPARE(f.methodField("C")->text(), QStringLiteral("1"));
        undo->undo();
        QVERIFY(f.window->project().method().standard());
        QCOMPARE(f.picker()->currentText(), QStringLiteral("标准评标办法"));
        QVERIFY(child<QLineEdit>(*f.window, QStringLiteral("TxtKvalue"))->isVisible());
        undo->redo();
        undo->redo();
        QCOMPARE(f.methodField("C")->text(), QStringLiteral("0.99"));
    }

    // Each refused value raises one message box that names the parameter by its shown label and
    // quotes the text as typed. The field then shows the stored value again, and no undo step is
    // added.
    void aValueThatIsNoNumberOrOutOfRangeIsRefusedByName() {
        Fixture f;
        f.choose("group-median");
        struct Case {
            QString typed;
            QString message;
        };
        const QList<Case> cases = {
            {QStringLiteral("0.95;1"), QStringLiteral("“系数C”的值“0.95;1”不是数字，请重新输入。")},
            {QStringLiteral("abc"), QStringLiteral("“系数C”的值“abc”不是数字，请重新输入。")},
        };
        for (const Case& c : cases) {
            // A new ModalAnswers for each case, so seen holds only that case's message; each box
            // is answered with OK.
            ModalAnswers answers;
            answers.click(QMessageBox::Ok);
            f.type(f.methodField("C"), c.typed);
            QCOMPARE(answers.seen.size(), size_t(1));
            QCOMPARE(answers.seen[0].text, c.message);
            QCOMPARE(f.methodField("C")->text(), QStringLiteral("1"));  // the stored value is shown again
        }
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        // "130" is a number, but t1 must lie between 0 and 100, so this message gives the range
        // and not the number error.
        f.type(f.methodField("t1"), QStringLiteral("130"));
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].text, QStringLiteral("“A系列下浮率界限t1”的值“130”超出允许范围 0 至 100，请重新输入。"));
        QCOMPARE(f.window->undoStack()->count(), 1);  // the choice of method alone
    }

    // With C = 0.99, D = min(1000 × (1 − 13 %), 840) × 0.99 = min(870, 840) × 0.99 = 831.6. The
    // run shows D as the base price and M in its own figure field, the formula label repeats every
    // value, and row 1 is marked as left out of the average.
    void aRunShowsTheFiguresInTheFormulaAndMarksBidsLeftOutOfTheAverage() {
        Fixture f;
        f.choose("group-median");
        f.type(f.methodField("C"), QStringLiteral("0.99"));
        child<QPushButton>(*f.window, QStringLiteral("BtnSum"))->click();
        QCOMPARE(child<QLineEdit>(*f.window, QStringLiteral("TxtStandCost"))->text(), QStringLiteral("831.6"));
        QCOMPARE(child<QLineEdit>(*f.window, QStringLiteral("MethodFigure_M"))->text(), QStringLiteral("840"));
        QVERIFY(child<QLabel>(*f.window, QStringLiteral("MethodFormula"))
                    ->text()
                    .contains(QStringLiteral("D = min(L × (1 − t2), M) × C（D = 831.6，L = 1,000，t2 = 13，M = 840，C = 0.99）")));
        QCOMPARE(bidsim::project::fromStd(f.window->sheet().text(evaluation::kRemarkColumn, 1)), QStringLiteral("不参与平均"));
        // Undoing the run takes the figures back with the results.
        f.window->undoStack()->undo();
        // The figure fields exist only while a run stands, so after the undo the lookup must find
        // nothing.
        QVERIFY(f.window->findChild<QLineEdit*>(QStringLiteral("MethodFigure_M")) == nullptr);
    }

    // A new value makes the last run's figures, base price, scores and marks
    // stale together: one step clears them all and undo brings all of them back.
    void aChangedValueClearsTheWholeRunAndUndoRestoresIt() {
        Fixture f;
        f.choose("group-median");
        f.type(f.methodField("C"), QStringLiteral("0.99"));
        child<QPushButton>(*f.window, QStringLiteral("BtnSum"))->click();
        const grid::Grid& sheet = f.window->sheet();
        // Row 4's score is kept as text so the undo can be checked against it exactly.
        const std::string scoreAfterRun(sheet.text(evaluation::kScoreColumn, 4));
        QVERIFY(!scoreAfterRun.empty());
        QVERIFY(f.window->findChild<QLineEdit*>(QStringLiteral("MethodFigure_M")) != nullptr);
        const evaluation::Results resultsAfterRun = f.window->project().results();
        // Counted after the run, so the edit of C must add exactly one step.
        const std::size_t steps = static_cast<std::size_t>(f.window->undoStack()->count());

        // 1 differs from the stored 0.99, so this edit counts as a change and clears the run.
        f.type(f.methodField("C"), QStringLiteral("1"));
        QCOMPARE(static_cast<std::size_t>(f.window->undoStack()->count()), steps + 1);
        QCOMPARE(child<QLineEdit>(*f.window, QStringLiteral("TxtStandCost"))->text(), QString());
        QVERIFY(f.window->findChild<QLineEdit*>(QStringLiteral("MethodFigure_M")) == nullptr);
        // Every bid row loses its score, status and remark. The score font returns to the window
        // text color, so no colouring from the run stays behind.
        for (int row = 1; row < sheet.rowCount(); ++row) {
            QCOMPARE(bidsim::project::fromStd(sheet.text(evaluation::kScoreColumn, row)), QString());
            QCOMPARE(bidsim::project::fromStd(sheet.text(evaluation::kStatusColumn, row)), QString());
            QCOMPARE(bidsim::project::fromStd(sheet.text(evaluation::kRemarkColumn, row)), QString());
            QCOMPARE(sheet.cellFontColor(evaluation::kScoreColumn, row), grid::kColorWindowText);
        }
        // The chart goes with the run.
        QVERIFY(f.window->project().chart() == nullptr);

        f.window->undoStack()->undo();
        QCOMPARE(f.methodField("C")->text(), QStringLiteral("0.99"));
        // The whole Results value must compare equal to the one taken after the run.
        QVERIFY(f.window->project().results() == resultsAfterRun);
        QCOMPARE(std::string(sheet.text(evaluation::kScoreColumn, 4)), scoreAfterRun);
        QCOMPARE(child<QLineEdit>(*f.window, QStringLiteral("MethodFigure_M"))->text(), QStringLiteral("840"));
        QCOMPARE(child<QLineEdit>(*f.window, QStringLiteral("TxtStandCost"))->text(), QStringLiteral("831.6"));
        QVERIFY(f.window->project().chart() != nullptr);
        // Redo clears the run again, which the empty base price shows.
        f.window->undoStack()->redo();
        QCOMPARE(child<QLineEdit>(*f.window, QStringLiteral("TxtStandCost"))->text(), QString());
    }

    // The method fields read what the input method types as the parameter fields do.
    void aMethodValueReadsFullWidthForms() {
        // setText puts the full-width characters in directly, and the stored value is the
        // half-width form: "０．９７" becomes "0.97", and the ideographic full stop in "0。98" is read
        // as the decimal point, giving "0.98".
        Fixture f;
        f.choose("group-median");
        f.methodField("C")->setFocus();
        f.methodField("C")->setText(QStringLiteral("０．９７"));
        emit f.methodField("C")->editingFinished();
        QCOMPARE(f.window->project().method().values[4], (std::pair<std::string, std::string>{"C", "0.97"}));
        f.methodField("C")->setText(QStringLiteral("0。98"));
        emit f.methodField("C")->editingFinished();
        QCOMPARE(f.window->project().method().values[4], (std::pair<std::string, std::string>{"C", "0.98"}));
    }

    // The saved file is loaded into a second window with its own host. It must show the method by
    // its name and C as saved, with nothing to undo after loading.
    void aProjectSavedUnderAMethodReopensUnderIt() {
        Fixture f;
        f.choose("group-median");
        f.type(f.methodField("C"), QStringLiteral("0.98"));
        const QString path = f.dir.filePath(QStringLiteral("工程.qtd"));
        f.window->saveTo(path);

        FakeProjectHost host;
        ProjectWindow reopened(host, f.dir.filePath(QStringLiteral("BidUnit.but")));
        reopened.loadFrom(path);
        QCOMPARE(reopened.evaluationPage()->methodPicker()->currentText(), QStringLiteral("组距中位数法"));
        QCOMPARE(child<QLineEdit>(reopened, QStringLiteral("MethodParameter_C"))->text(), QStringLiteral("0.98"));
        QCOMPARE(reopened.undoStack()->count(), 0);
    }
};

// Registers the class with the shared test runner; the moc include is needed because a Q_OBJECT
// class declared in a .cpp needs its meta-object code built there.
BIDSIM_QTEST(MethodPickerTest)
#include "method_picker_test.moc"
