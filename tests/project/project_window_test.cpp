// The project window: the pick list from the registry, extraction, the numeric
// key filter, the evaluation run from its button, the bid row commands, the
// sheet's events and the save question with its three answers.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "fake_project_host.h"
#include "project/bidder_pick_list.h"
#include "project/collapsible_splitter.h"
#include "project/evaluation_page.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "project/std_text.h"
#include "storage/grid_stream.h"
#include "storage/project_file.h"

using namespace bidsim;
using evaluation::kFirmColumn;
using evaluation::kPriceColumn;
using evaluation::kScoreColumn;
using evaluation::kStatusColumn;
using evaluation::kValidityColumn;
using project::GridView;
using project::ProjectWindow;
using testing::FakeProjectHost;
using testing::ModalAnswers;
using testing::child;

namespace {

// Writes a registry grid of 3 columns by 1 + firms.size() rows: the header text at column 1 row 0,
// and each firm below it in the same column in list order. Empty and duplicate names are written
// just as given. The returned path is what the window reads its pick list from.
QString registryIn(const QTemporaryDir& dir, const QStringList& firms) {
    grid::Grid registry(3, 1 + static_cast<int>(firms.size()), 1, 1);
    registry.setText(1, 0, "投标单位名称");
    for (int i = 0; i < firms.size(); ++i) registry.setText(1, i + 1, firms[i].toStdString());
    const QString path = dir.filePath(QStringLiteral("BidUnit.but"));
    storage::saveGridToFile(registry, QFile::encodeName(path).toStdString());
    return path;
}

// Six distinct names; after extracting all of them, kSixFirms[i] is expected in sheet row i + 1.
const QStringList kSixFirms{"甲建设公司", "乙建工集团", "丙路桥公司", "丁市政公司", "戊安装公司", "己园林公司"};

// Reads a sheet cell as a QString, so it compares directly with the widgets' texts and the firm
// list.
QString cellText(ProjectWindow& window, int col, int row) {
    return bidsim::project::fromStd(window.sheet().text(col, row));
}

// A new project's window with the six firms extracted into its sheet.
struct Fixture {
    QTemporaryDir dir;
    FakeProjectHost host;
    std::unique_ptr<ProjectWindow> window;

    // The registry file must exist before the window is built, because the window reads it while
    // it is being constructed (the damaged-registry tests see their message box during
    // construction). The untitled caption is the name the save question shows, and the size gives
    // the layout room for its fields.
    explicit Fixture(const QStringList& firms = kSixFirms) {
        window = std::make_unique<ProjectWindow>(host, registryIn(dir, firms));
        window->setUntitledCaption(QStringLiteral("未命名文件1"));
        evaluation::setUpNewSheet(window->sheet(), evaluation::SheetSettings{});
        window->resize(1000, 700);
    }

    // Checks every pick-list entry, then extracts, so the sheet holds one bid row per registry
    // entry, in registry order.
    void extractAll() {
        child<QPushButton>(*window, "BtnCheckall")->click();
        child<QPushButton>(*window, "BtnDistill")->click();
    }

    // Prices go through the view's model, as an edit in the view would, into rows 1 upward. A
    // shorter list leaves the later rows as they were.
    void typePrices(const QStringList& prices) {
        auto* model = window->sheetView()->gridModel();
        for (int i = 0; i < prices.size(); ++i) model->setData(model->indexForCell(kPriceColumn, i + 1), prices[i]);
    }

    // Clearing first, then sending key clicks, makes the text pass through the field's numeric key
    // filter as typing would.
    void type(const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(*window, field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // The complete run of the scoring rules: six bids, both rules 0, highest score.
    void enterStandardParameters() {
        type("TxtBdj", "100");
        type("TxtXjXf", "5");
        type("TxtCbXf", "5");
        type("TxtUp", "2");
        type("TxtDown", "4");
        // Index 0 on both rule lists; a new window starts with the cost rule at -1, so a run would
        // otherwise find no rule chosen.
        child<QComboBox>(*window, "CBoxCost")->setCurrentIndex(0);
        child<QComboBox>(*window, "CBoxNorm")->setCurrentIndex(0);
    }
};

}  // namespace

class ProjectWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aNewWindowShowsItsDefaults() {
        Fixture f;
        QCOMPARE(f.window->currentPage(), int(ProjectWindow::InfoPage));
        QCOMPARE(child<QDateEdit>(*f.window, "DateTimePicker1")->date(), QDate(2007, 4, 20));
        QCOMPARE(child<QDateEdit>(*f.window, "DateTimePicker1")->displayFormat(), QStringLiteral("yyyy年MM月dd日"));
        QCOMPARE(child<QComboBox>(*f.window, "CBoxType")->count(), 9);
        // The type list has its nine entries but none chosen, and the cost rule starts with no
        // selection.
        QCOMPARE(child<QComboBox>(*f.window, "CBoxType")->currentText(), QString());
        QCOMPARE(child<QComboBox>(*f.window, "CBoxCost")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(*f.window, "CBoxNorm")->itemText(5),
                 QStringLiteral("去掉最高、最低报价后的平均值再和最低价的求平均值"));
        QCOMPARE(child<QLineEdit>(*f.window, "TxtKvalue")->text(), QStringLiteral("1"));
        QVERIFY(child<QRadioButton>(*f.window, "RBtnHigthScore")->isChecked());
        QCOMPARE(child<QLabel>(*f.window, "Label23")->text(), QStringLiteral("商务标最高得分："));
        QVERIFY(child<QLineEdit>(*f.window, "TxtHightCost")->isReadOnly());
        // The result field is read-only and marked by its own background colour.
        QCOMPARE(child<QLineEdit>(*f.window, "TxtHightCost")->palette().color(QPalette::Base), QColor(247, 207, 134));
        // Shown, so that isHidden and isVisible below reflect the laid-out page rather than an
        // unshown widget.
        f.window->show();
        // The page's buttons are the three of its button row; the other bid row
        // commands are the sheet's popup items, which call the window's commands.
        QStringList pageButtons;
        for (const QPushButton* button : f.window->evaluationPage()->findChildren<QPushButton*>()) {
            QVERIFY2(!button->isHidden(), qPrintable(button->objectName()));
            pageButtons << button->objectName();
        }
        // Exactly these three buttons, in this order; any other button on the page would fail the
        // comparison.
        QCOMPARE(pageButtons, (QStringList{"BtnSum", "BtnDepose", "BtnTaxis"}));
        // The field exists on the page but is kept out of sight.
        QVERIFY(!child<QLineEdit>(*f.window, "TxtMIdconst")->isVisible());
    }

    void inASmallWindowTheSheetGivesWayToTheFields() {
        QWidget frame;  // a child window takes the size its frame gives it, like a tiled one
        Fixture f;      // goes first, taking its window out of the frame
        frame.resize(1000, 340);
        f.window->setParent(&frame);
        f.window->setGeometry(0, 0, 1000, 340);
        f.window->showPage(ProjectWindow::EvaluationPageIndex);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // In a frame only 340 high, the splitter's upper pane must still get at least its minimum
        // size hint so the fields stay whole, and the sheet below takes what is left, which must
        // be more than zero.
        QWidget* upper = f.window->evaluationPage()->splitter()->widget(0);
        QVERIFY(upper->height() >= upper->minimumSizeHint().height());
        QVERIFY(f.window->sheetView()->height() > 0);
    }

    void thePickListHoldsTheRegistryAsStored() {
        // A blank name and a duplicate, to show the registry is taken as stored.
        Fixture f({"甲建设公司", "", "乙建工集团", "甲建设公司"});
        auto* list = child<project::BidderPickList>(*f.window, "CkBoxUnit");
        // Four entries: the blank and the duplicate are kept, not dropped or merged, and none
        // starts checked.
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(1)->text(), QString());
        QCOMPARE(list->item(3)->text(), QStringLiteral("甲建设公司"));
        QVERIFY(list->checkedFirms().isEmpty());
        f.extractAll();
        // Four entries give four bid rows plus the header row, with the blank firm in row 2 and
        // the duplicate in row 4.
        QCOMPARE(f.window->sheet().rowCount(), 5);
        QCOMPARE(cellText(*f.window, kFirmColumn, 2), QString());
        QCOMPARE(cellText(*f.window, kFirmColumn, 4), QStringLiteral("甲建设公司"));
    }

    void withoutARegistryThePickListIsEmpty() {
        QTemporaryDir dir;
        FakeProjectHost host;
        // No file exists at this path, so the pick list must start empty without any message.
        ProjectWindow window(host, dir.filePath(QStringLiteral("BidUnit.but")));
        evaluation::setUpNewSheet(window.sheet(), {});
        QCOMPARE(child<project::BidderPickList>(window, "CkBoxUnit")->count(), 0);
        child<QPushButton>(window, "BtnDistill")->click();
        // Extracting with nothing checked leaves only the header row, still switches to the
        // evaluation page and reports no error.
        QCOMPARE(window.sheet().rowCount(), 1);
        QCOMPARE(window.currentPage(), int(ProjectWindow::EvaluationPageIndex));
        QVERIFY(host.errors.isEmpty());
    }

    void aDamagedRegistryIsReportedAndTheWindowStillOpens() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BidUnit.but"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes the window cannot read as a registry, written with an explicit length so the
        // embedded zero byte is kept.
        file.write("\x09\x08\x02\x00garbage", 11);
        file.close();
        FakeProjectHost host;
        ModalAnswers answers;
        // The window offers to start an empty registry; No refuses it, so the failure must reach
        // the host as one error.
        answers.click(QMessageBox::No);  // the offer to start an empty registry
        ProjectWindow window(host, path);
        QVERIFY(answers.allAnswered());
        QCOMPARE(host.errors.size(), 1);
        QCOMPARE(child<project::BidderPickList>(window, "CkBoxUnit")->count(), 0);
    }

    void extractionReplacesTheBidRowsByTheCheckedFirms() {
        Fixture f;
        auto* list = child<project::BidderPickList>(*f.window, "CkBoxUnit");
        // Checked out of list order; extraction follows the list, so entry 1 becomes row 1 and
        // entry 4 becomes row 2.
        list->item(4)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
        child<QPushButton>(*f.window, "BtnDistill")->click();
        QCOMPARE(f.window->sheet().rowCount(), 3);
        QCOMPARE(cellText(*f.window, kFirmColumn, 1), kSixFirms[1]);
        QCOMPARE(cellText(*f.window, kFirmColumn, 2), kSixFirms[4]);
        QCOMPARE(f.window->currentPage(), int(ProjectWindow::EvaluationPageIndex));

        // A price typed into row 1 before re-extracting, to see whether it survives the new rows.
        f.typePrices({"900000"});
        child<QPushButton>(*f.window, "BtnCheckall")->click();
        QCOMPARE(list->checkedFirms(), kSixFirms);
        child<QPushButton>(*f.window, "BtnDistill")->click();
        // All six firms give six rows plus the header.
        QCOMPARE(f.window->sheet().rowCount(), 7);
        QCOMPARE(cellText(*f.window, kPriceColumn, 1), QString());  // typed prices go with the old rows

        // Unchecking everything and extracting again empties the sheet down to its header row.
        child<QPushButton>(*f.window, "BtnCancle")->click();
        QVERIFY(list->checkedFirms().isEmpty());
        child<QPushButton>(*f.window, "BtnDistill")->click();
        QCOMPARE(f.window->sheet().rowCount(), 1);
    }

    void numericFieldsTakeDigitsAndFullStopsOnly() {
        Fixture f;
        auto* field = child<QLineEdit>(*f.window, "TxtBdj");
        // Letters, the minus, the space and the comma are dropped key by key, so only 123.5 is
        // left.
        QTest::keyClicks(field, "12a- ,3.5");
        QCOMPARE(field->text(), QStringLiteral("123.5"));
        QTest::keyClick(field, Qt::Key_Backspace);
        // Backspace removes the last character as usual; the filter only acts on characters typed
        // in.
        QCOMPARE(field->text(), QStringLiteral("123."));
        QTest::keyClicks(field, "2.3");
        QCOMPARE(field->text(), QStringLiteral("123.2.3"));  // a second full stop is no concern of the filter
    }

    // What a Chinese input method commits and what is pasted from a spreadsheet
    // reads as the number it is, or is refused with the field's text kept: a
    // character is never silently dropped out of a number.
    void numericFieldsReadInputMethodFormsAndRefuseWhatIsNoNumber() {
        // The field is cleared and given the focus, since input method events go to the focused
        // widget.
        Fixture f;
        auto* k = child<QLineEdit>(*f.window, "TxtKvalue");
        k->clear();
        k->setFocus();
        // Each piece is committed as an input method would send it; the ideographic full stop and
        // the full-width nine must read as a full stop and 9, giving 0.95.
        for (const QString& piece : {QStringLiteral("0"), QStringLiteral("。"), QStringLiteral("９"), QStringLiteral("5")}) {
            QInputMethodEvent committed;
            committed.setCommitString(piece);
            QApplication::sendEvent(k, &committed);
        }
        QCOMPARE(k->text(), QStringLiteral("0.95"));

        struct Paste {
            const char* field;
            QString before;
            QString pasted;
            QString after;  // empty: refused, the text before stays
        };
        // Full-width digits and stops convert; commas between groups of three and spaces at the
        // ends are dropped. A comma elsewhere, a minus, letters, a tab or a CJK character make the
        // whole paste refused.
        const Paste cases[] = {
            {"TxtKvalue", "1", "0．95", "0.95"},
            {"TxtKvalue", "1", "０．９５", "0.95"},
            {"TxtBdj", "", "1000。5", "1000.5"},
            {"TxtBdj", "", " 12,000,000.00 ", "12000000.00"},
            {"TxtBdj", "5", "1,5", ""},
            {"TxtXjXf", "3", "1,2a3.4-\t5", ""},
            {"TxtXjXf", "3", "-5", ""},
            {"TxtBdj", "8", "12万", ""},
        };
        for (const Paste& c : cases) {
            auto* field = child<QLineEdit>(*f.window, c.field);
            // Each case starts from its own before text, so a refused paste can be checked against
            // it.
            field->setText(c.before);
            field->setFocus();
            // Selecting all makes an accepted paste replace the whole text, so the field must show
            // exactly c.after.
            field->selectAll();
            QApplication::clipboard()->setText(c.pasted);
            ModalAnswers answers;
            // An Ok answer is given only where a refusal is expected; in the accepted cases no box
            // may appear at all.
            if (c.after.isEmpty()) answers.click(QMessageBox::Ok);
            field->paste();
            if (c.after.isEmpty()) {
                // Polls until the queued Ok has been used, since the box may come up after paste
                // has returned.
                QTRY_VERIFY2(answers.allAnswered(), qPrintable(c.pasted));
                QCOMPARE(field->text(), c.before);
                QCOMPARE(answers.seen.front().icon, QMessageBox::Warning);
                // The message quotes the pasted text without its surrounding spaces.
                QVERIFY2(answers.seen.front().text.contains(c.pasted.trimmed()), qPrintable(answers.seen.front().text));
            } else {
                QCOMPARE(field->text(), c.after);
                // A short wait lets a late message box show up before checking that none was seen.
                QTest::qWait(20);
                QVERIFY2(answers.seen.empty(), qPrintable(c.pasted));
            }
        }
        // The message names the field by its caption.
        child<QLineEdit>(*f.window, "TxtKvalue")->setText(QStringLiteral("1"));
        child<QLineEdit>(*f.window, "TxtKvalue")->selectAll();
        // A comma not between groups of three, so this paste is refused and the message can be
        // read.
        QApplication::clipboard()->setText(QStringLiteral("0,95"));
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        child<QLineEdit>(*f.window, "TxtKvalue")->paste();
        QTRY_VERIFY(answers.allAnswered());
        QVERIFY(answers.seen.front().text.contains(QStringLiteral("乘K值")));
    }

    // The keys a user presses, not the slot: focus, Ctrl+A, Ctrl+V. The line
    // edit takes the selection away before the paste is refused; the field
    // must still show what it held, and say why the paste was not taken.
    void aPasteRefusedFromTheKeyboardKeepsTheFieldsText() {
        Fixture f;
        // The window must be active so the key events reach the focused field as a user's keys
        // would.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto* field = child<QLineEdit>(*f.window, "TxtBdj");
        field->setText(QStringLiteral("100"));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QApplication::clipboard()->setText(QStringLiteral("1,5"));
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        // As a keyboard under X sends them: Ctrl with a letter carries its control character.
        const auto press = [field](Qt::Key key, char16_t control) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(control)));
            QApplication::sendEvent(field, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier, QString(QChar(control)));
            QApplication::sendEvent(field, &up);
        };
        // 0x01 and 0x16 are the control characters of Ctrl+A and Ctrl+V.
        press(Qt::Key_A, 0x01);
        // Ctrl+A must have selected the whole text before the paste is tried.
        QCOMPARE(field->selectedText(), QStringLiteral("100"));
        press(Qt::Key_V, 0x16);
        QTRY_VERIFY(answers.allAnswered());
        // The line edit removes the selection before the paste is refused, so the field must put
        // back the 100 it held.
        QCOMPARE(field->text(), QStringLiteral("100"));
        QCOMPARE(answers.seen.front().icon, QMessageBox::Warning);
        QVERIFY2(answers.seen.front().text.contains(QStringLiteral("“1,5”")), qPrintable(answers.seen.front().text));
        // The message quotes the refused text and says that the original value was kept.
        QVERIFY2(answers.seen.front().text.contains(QStringLiteral("原值未改变")), qPrintable(answers.seen.front().text));
        // The project's stored fields, and not only the widget, must still hold the old reference
        // price.
        QCOMPARE(f.window->project().fields().parameters.referencePrice, std::string("100"));
    }

    void aCompleteRunMarksScoresAndNamesTheCandidates() {
        Fixture f;
        f.extractAll();
        // Bid 96 is above the upper limit of 95 and bid 70 is below the warning value, which
        // leaves four valid bids.
        f.typePrices({"96", "90", "88", "85", "70", "91"});
        f.enterStandardParameters();
        // Answers with nothing queued; a complete run must raise no message box.
        ModalAnswers answers;
        child<QPushButton>(*f.window, "BtnSum")->click();
        QVERIFY(answers.seen.empty());
        QVERIFY(f.host.errors.isEmpty());

        // The upper limit, warning value, base price and highest score all go to their read-only
        // fields.
        QCOMPARE(child<QLineEdit>(*f.window, "TxtHightCost")->text(), QStringLiteral("95"));
        QCOMPARE(child<QLineEdit>(*f.window, "TxtMidCost")->text(), QStringLiteral("83.28"));
        QCOMPARE(child<QLineEdit>(*f.window, "TxtStandCost")->text(), QStringLiteral("89"));
        QCOMPARE(child<QLineEdit>(*f.window, "Txtmark")->text(), QStringLiteral("97.75"));
        const grid::Grid& sheet = f.window->sheet();
        // Row 1 (96) is marked above the limit, and row 5 (70) below the warning value.
        QCOMPARE(cellText(*f.window, kStatusColumn, 1), QStringLiteral("大于限定价，无效标"));
        QCOMPARE(cellText(*f.window, kStatusColumn, 5), QStringLiteral("低于成本警戒值，无效标"));
        // Row 3 (88) gets Yes as the winning bid, and row 2 (90) Yes2 as the next.
        QCOMPARE(cellText(*f.window, kValidityColumn, 3), QStringLiteral("Yes"));
        QCOMPARE(cellText(*f.window, kValidityColumn, 2), QStringLiteral("Yes2"));
        QCOMPARE(cellText(*f.window, kScoreColumn, 3), QStringLiteral("97.75"));
        QCOMPARE(cellText(*f.window, kScoreColumn, 4), QStringLiteral("91.01"));
        // Firm names are coloured: red for the winner, blue for the second, green for the bid
        // above the limit, and struck out for the bid below the warning value.
        QCOMPARE(sheet.cellFontColor(kFirmColumn, 3), evaluation::kRed);
        QCOMPARE(sheet.cellFontColor(kFirmColumn, 2), evaluation::kBlue);
        QCOMPARE(sheet.cellFontColor(kFirmColumn, 1), evaluation::kGreen);
        QVERIFY(sheet.cellFont(kFirmColumn, 5).strikeOut());
        // The sheet's view shows the marks the run wrote.
        auto* model = f.window->sheetView()->gridModel();
        // The model reports the red that the sheet holds, so the view really shows the run's
        // marks.
        QCOMPARE(model->indexForCell(kFirmColumn, 3).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        // One strip call with 1000 and 1 for the completed run; a run that stops or fails makes
        // none.
        QCOMPARE(f.host.strips, (QList<QPair<int, int>>{{1000, 1}}));
    }

    void aRunThatStopsPointsAtTheEmptyField() {
        Fixture f;
        f.extractAll();
        f.typePrices({"96", "90", "88", "85", "70", "91"});
        f.enterStandardParameters();
        // The warning reduction field is emptied, so the run must stop at that check.
        child<QLineEdit>(*f.window, "TxtCbXf")->clear();
        f.window->show();
        // The window must be active for the focus to be put back into the field.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        child<QPushButton>(*f.window, "BtnSum")->click();
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].title, QStringLiteral("提示"));
        QCOMPARE(answers.seen[0].text, QStringLiteral("成本警戒值下浮率不能为空，请重新输入"));
        // The empty-field check asks with a question icon, under the short title.
        QCOMPARE(answers.seen[0].icon, QMessageBox::Question);
        // Polled, because the focus moves to the field only after the box has closed.
        QTRY_COMPARE(f.window->focusWidget(), child<QWidget>(*f.window, "TxtCbXf"));
        QVERIFY(f.host.strips.isEmpty());
    }

    void theMessageShowsTheResultsReachedSoFar() {
        Fixture f;
        f.extractAll();
        f.typePrices({"96", "97", "98", "99", "70", "91"});  // four at or above the upper limit of 95
        f.enterStandardParameters();
        ModalAnswers answers;
        QString upperLimitShown;
        // A custom answer reads the upper limit while the box is still open, showing that results
        // reached so far are already in their fields before the message appears.
        answers.then([&](QWidget* modal, ModalAnswers& self) {
            upperLimitShown = child<QLineEdit>(*f.window, "TxtHightCost")->text();
            auto* box = qobject_cast<QMessageBox*>(modal);
            self.seen.push_back({"message", box->windowTitle(), box->text(), box->icon()});
            // The box must be closed from inside the answer, or the run would stay blocked in it.
            box->button(QMessageBox::Ok)->click();
        });
        child<QPushButton>(*f.window, "BtnSum")->click();
        QCOMPARE(answers.seen.size(), size_t(1));
        // Only 91 and 70 are left under the limit, so the run stops for having fewer than three
        // valid bids.
        QCOMPARE(answers.seen[0].text, QStringLiteral("有效标个数不能小于3家"));
        QCOMPARE(answers.seen[0].title, QStringLiteral("汀朔模拟评标系统"));
        QCOMPARE(answers.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(upperLimitShown, QStringLiteral("95"));
    }

    void anArithmeticFailureGoesToTheErrorReportWithTheResultsReached() {
        Fixture f;
        f.extractAll();
        f.typePrices({"96", "90", "88", "85", "80", "99"});  // four valid bids
        f.enterStandardParameters();
        child<QComboBox>(*f.window, "CBoxCost")->setCurrentIndex(3);  // divides by n - 4 = 0
        // A marker in the results before the run: the failed run must leave the values it had not
        // reached untouched.
        evaluation::Results earlier = f.window->project().results();
        earlier.warningValue = "earlier";
        f.window->project().setResults(earlier);
        child<QPushButton>(*f.window, "BtnSum")->click();
        // The arithmetic failure goes to the host's error report, and not to a message box.
        QCOMPARE(f.host.errors.size(), 1);
        QCOMPARE(child<QLineEdit>(*f.window, "TxtHightCost")->text(), QStringLiteral("95"));
        // The upper limit was reached before the failure and shows 95; the warning value was not
        // reached, so the marker is still there.
        QCOMPARE(child<QLineEdit>(*f.window, "TxtMidCost")->text(), QStringLiteral("earlier"));
        QVERIFY(f.host.strips.isEmpty());
    }

    void bidRowCommandsActOnTheSelectedRows() {
        Fixture f;
        f.extractAll();
        // Row 4 has no price, and 995 sorts after 98 because the texts are compared as bytes.
        f.typePrices({"98", "102", "995", "", "102", "100"});
        grid::Grid& sheet = f.window->sheet();

        sheet.setCurrentCell(2, 2);
        // The range covers rows 2 to 4, so marking them invalid must touch only those rows and
        // leave row 1 unmarked.
        sheet.setSelection(grid::CellRange{1, 2, 3, 4});
        child<QPushButton>(*f.window, "BtnDepose")->click();
        for (int row : {2, 3, 4}) QCOMPARE(cellText(*f.window, kValidityColumn, row), QStringLiteral("No"));
        QCOMPARE(cellText(*f.window, kValidityColumn, 1), QString());
        QCOMPARE(cellText(*f.window, kStatusColumn, 3), QStringLiteral("设为废标"));
        // An invalid bid's price is turned green and struck out.
        QCOMPARE(sheet.cellFontColor(kPriceColumn, 3), evaluation::kGreen);
        QVERIFY(sheet.cellFont(kPriceColumn, 3).strikeOut());

        sheet.setCurrentCell(1, 3);  // restore: the popup's command
        // Only the current row 3 is restored; row 2 still reads No, and row 3's price turns black
        // again.
        f.window->restoreBids();
        QCOMPARE(cellText(*f.window, kValidityColumn, 3), QString());
        QCOMPARE(cellText(*f.window, kValidityColumn, 2), QStringLiteral("No"));
        QCOMPARE(sheet.cellFontColor(kPriceColumn, 3), evaluation::kBlack);

        // Ascending: texts compare byte by byte, empty prices first, all-empty rows last.
        child<QPushButton>(*f.window, "BtnTaxis")->click();
        QStringList prices;
        for (int row = 1; row < sheet.rowCount(); ++row) prices << cellText(*f.window, kPriceColumn, row);
        // The empty price comes first, and 98 and 995 come last because 1 sorts before 9.
        QCOMPARE(prices, (QStringList{"", "100", "102", "102", "98", "995"}));
        QCOMPARE(cellText(*f.window, kValidityColumn, 3), QStringLiteral("No"));  // marks move with their rows
        QCOMPARE(cellText(*f.window, kFirmColumn, 3), kSixFirms[1]);                // equal prices keep their order
        f.window->sortDescending();
        prices.clear();
        for (int row = 1; row < sheet.rowCount(); ++row) prices << cellText(*f.window, kPriceColumn, row);
        // Descending reverses the order, with the empty price last.
        QCOMPARE(prices, (QStringList{"995", "98", "102", "102", "100", ""}));

        // Delete asks first; No keeps every row.
        sheet.setCurrentCell(1, 2);
        // Rows 2 to 4 selected for deletion.
        sheet.setSelection(grid::CellRange{1, 2, 2, 4});
        ModalAnswers answers;
        // Answers are used in order: No to the first delete, Yes to the second.
        answers.click(QMessageBox::No).click(QMessageBox::Yes);
        f.window->deleteBids();
        // Refused: all six bid rows and the header are still there.
        QCOMPARE(sheet.rowCount(), 7);
        f.window->deleteBids();
        // Confirmed: 7 − 3 = 4 rows, so 100 moves up from row 5 to row 2.
        QCOMPARE(sheet.rowCount(), 4);
        QCOMPARE(cellText(*f.window, kPriceColumn, 2), QStringLiteral("100"));
        QCOMPARE(answers.seen.size(), size_t(2));
        QCOMPARE(answers.seen[0].text, QStringLiteral("你真的要删除当前选择的\"投标单位\"吗?"));
        // The delete question uses an information icon.
        QCOMPARE(answers.seen[0].icon, QMessageBox::Information);
    }

    void aPriceTypedIntoTheSheetStaysExactlyAsTyped() {
        Fixture f;
        f.extractAll();
        f.window->show();
        // The window must be active for the view's key handling to open a cell editor.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        GridView* view = f.window->sheetView();
        f.window->sheet().setCurrentCell(kPriceColumn, 2);
        view->setFocus();
        QTest::keyClick(view, '1');  // the first key opens the cell's editor
        // The focus is now in the editor that the first key opened, not in the view.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor != view);
        QTest::keyClicks(editor, "200000.50");
        QTest::keyClick(editor, Qt::Key_Return);
        // The 1 from the first key plus the typed keys give 1200000.50, with the trailing zero
        // kept and no reformatting.
        QTRY_COMPARE(cellText(*f.window, kPriceColumn, 2), QStringLiteral("1200000.50"));  // committed after the key
    }

    void aCellBeingEditedIsSavedAndRunWithItsTypedText() {
        Fixture f;
        f.extractAll();
        f.typePrices({"96", "90", "88", "85", "70", ""});
        f.enterStandardParameters();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        GridView* view = f.window->sheetView();
        f.window->sheet().setCurrentCell(kPriceColumn, 6);
        view->setFocus();
        // The editor opened with 9 is left open, to see what saving does with it.
        QTest::keyClick(view, '9');  // opens the editor; the edit is still open below
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor != view);
        QTest::keyClicks(editor, "1");
        // While the editor is open, the sheet still holds the old, empty text.
        QCOMPARE(cellText(*f.window, kPriceColumn, 6), QString());

        const QString path = f.dir.filePath(QStringLiteral("editing.qtd"));
        f.window->saveTo(path);  // as Ctrl+S or the toolbar would, with the focus still in the editor
        // Saving commits the open editor first, so both the sheet and the saved file hold 91.
        QCOMPARE(cellText(*f.window, kPriceColumn, 6), QStringLiteral("91"));
        grid::Grid saved;
        storage::ProjectFields fields;
        // The file is read back through storage, without a window.
        storage::loadProjectFile(QFile::encodeName(path).toStdString(), saved, fields);
        QCOMPARE(bidsim::project::fromStd(saved.text(kPriceColumn, 6)), QStringLiteral("91"));

        // A run started from the keyboard while typing sees the typed price.
        f.window->sheet().setCurrentCell(kPriceColumn, 5);
        view->setFocus();
        QTest::keyClick(view, '7');
        QTest::keyClicks(QApplication::focusWidget(), "0");
        // analyse also commits the editor opened with 7 and 0, so row 5 reads 70 and is marked
        // below the warning value, while row 3 still scores 97.75 as in the complete run.
        f.window->analyse();
        QCOMPARE(cellText(*f.window, kScoreColumn, 3), QStringLiteral("97.75"));
        QCOMPARE(cellText(*f.window, kStatusColumn, 5), QStringLiteral("低于成本警戒值，无效标"));
    }

    void aNarrowWindowScrollsTheParametersInsteadOfCuttingTheResults() {
        Fixture f;
        // Narrow enough that the parameters and results cannot stand side by side.
        f.window->resize(560, 500);  // a window tiled beside others
        f.window->show();
        f.window->showPage(ProjectWindow::EvaluationPageIndex);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* result = child<QLineEdit>(*f.window, "TxtHightCost");
        // The result field must be wide enough for a long negative amount with two decimals.
        QVERIFY(result->width() >= result->fontMetrics().horizontalAdvance(QStringLiteral("-123456789.99")));
        auto* area = child<QScrollArea>(*f.window, "UpperPanelArea");
        // The results go below the parameters, whole, within the page's width.
        QVERIFY(result->mapTo(area->viewport(), QPoint(result->width(), 0)).x() <= area->viewport()->width());
        // The results are placed lower than the parameters, not beside them.
        QVERIFY(result->mapTo(area->widget(), QPoint(0, 0)).y() >
                child<QLineEdit>(*f.window, "TxtBdj")->mapTo(area->widget(), QPoint(0, 0)).y());
        // Maximised, everything fits and the rule lists show their whole names.
        f.window->resize(1400, 800);
        // Polled, because the layout settles only after the resize; at full size nothing is left
        // to scroll sideways.
        QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);
        auto* rules = child<QComboBox>(*f.window, "CBoxCost");
        // The cost rule list must be wide enough for its sixth rule's whole name.
        QVERIFY(rules->width() >= rules->fontMetrics().horizontalAdvance(rules->itemText(5)));
    }

    void theCurrentFirmGoesToTheStatusBar() {
        Fixture f;
        f.extractAll();
        // Cleared, so only the firms sent for the moves below are counted.
        f.host.firms.clear();
        f.window->sheet().setCurrentCell(kPriceColumn, 3);
        // Moving the current cell through the sheet sends the firm of its row: row 3 holds
        // kSixFirms[2].
        QCOMPARE(f.host.firms.last(), kSixFirms[2]);
        f.window->sheetView()->setCurrentIndex(f.window->sheetView()->gridModel()->indexForCell(kScoreColumn, 5));
        // Moving it through the view does the same: row 5 holds kSixFirms[4].
        QCOMPARE(f.host.firms.last(), kSixFirms[4]);
    }

    void aRightClickOverTheSheetOpensThePopup() {
        Fixture f;
        f.extractAll();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        GridView* view = f.window->sheetView();
        const QPoint cell = view->visualRect(view->gridModel()->indexForCell(kPriceColumn, 2)).center();
        // A left click only selects the cell and opens no popup.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(f.host.popups.size(), 0);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell);
        // The right click opens one popup through the host.
        QCOMPARE(f.host.popups.size(), 1);

        // A right click inside the marked rows keeps them marked for the popup's commands.
        f.window->sheet().setCurrentCell(1, 2);
        f.window->sheet().setSelection(grid::CellRange{1, 2, 4, 4});
        const QPoint inside = view->visualRect(view->gridModel()->indexForCell(kPriceColumn, 3)).center();
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, inside);
        QCOMPARE(f.host.popups.size(), 2);
        // The selection is still rows 2 to 4 after the right click, so the popup's commands act on
        // them.
        QCOMPARE(f.window->sheet().selection(), (grid::CellRange{1, 2, 4, 4}));
    }

    void thePopupOpensOnTheFixedCellsAndFromTheKeyboardAtTheCurrentCell() {
        Fixture f;
        f.extractAll();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        GridView* view = f.window->sheetView();
        QWidget* headerRow = view->horizontalHeader()->viewport();
        QWidget* sequenceColumn = view->verticalHeader()->viewport();
        // Right clicks on the column header and on the row numbers each open the popup.
        QTest::mouseClick(headerRow, Qt::RightButton, {}, QPoint(view->columnViewportPosition(1) + 5, 5));
        QCOMPARE(f.host.popups.size(), 1);
        QTest::mouseClick(sequenceColumn, Qt::RightButton, {}, QPoint(5, view->rowViewportPosition(2) + 5));
        QCOMPARE(f.host.popups.size(), 2);
        // A left click on a header opens none.
        QTest::mouseClick(headerRow, Qt::LeftButton, {}, QPoint(view->columnViewportPosition(1) + 5, 5));
        QCOMPARE(f.host.popups.size(), 2);

        // From the keyboard the popup stands at the current cell's lower left corner.
        f.window->sheet().setCurrentCell(kPriceColumn, 3);
        const QModelIndex current = view->gridModel()->indexForCell(kPriceColumn, 3);
        // The expected place in global coordinates: the current cell's lower left corner.
        const QPoint corner = view->viewport()->mapToGlobal(view->visualRect(current).bottomLeft());
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Menu);
        // The menu key, Shift+F10 and a keyboard context-menu event open three more popups. All of
        // them must stand at the corner computed above, not at the event's position of 0, 0.
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        // What the window system sends for the menu key.
        QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
        QApplication::sendEvent(view, &fromKeyboard);
        QCOMPARE(f.host.popups.size(), 5);
        for (int i = 2; i < 5; ++i) QCOMPARE(f.host.popups[i], corner);
        QTest::keyClick(view, Qt::Key_F10);  // without Shift it is no popup key
        QCOMPARE(f.host.popups.size(), 5);
        // None of the popup keys moved the current cell away from row 3.
        QCOMPARE(f.window->sheet().currentRow(), 3);
    }

    void longFirmNamesShowWholeInATooltip() {
        const QString longName = QStringLiteral("甲乙丙丁戊己庚辛壬癸建设工程集团有限责任公司第一分公司");
        Fixture f({longName, QStringLiteral("甲")});
        f.window->resize(700, 500);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* pickList = f.window->findChild<project::BidderPickList*>(QStringLiteral("CkBoxUnit"));
        // At this width the long name is cut off in the pick list and the one-character name is
        // not.
        QVERIFY(pickList->nameIsCut(pickList->item(0)));
        QVERIFY(!pickList->nameIsCut(pickList->item(1)));
        // Hides any tooltip left from before, waiting up to 200 × 10 ms for it to go, then sends a
        // tooltip event at the point and returns the text shown, or an empty string when no
        // tooltip appears.
        const auto tooltipAt = [](QWidget* viewport, const QPoint& pos) {
            QToolTip::hideText();
            for (int wait = 0; wait < 200 && QToolTip::isVisible(); ++wait) QTest::qWait(10);
            QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
            QApplication::sendEvent(viewport, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tooltipAt(pickList->viewport(), pickList->visualItemRect(pickList->item(0)).center()), longName);
        // A name that fits gets no tooltip.
        QCOMPARE(tooltipAt(pickList->viewport(), pickList->visualItemRect(pickList->item(1)).center()), QString());

        f.extractAll();
        GridView* view = f.window->sheetView();
        const auto firmCell = [&](int row) {
            return view->visualRect(view->gridModel()->indexForCell(kFirmColumn, row)).center();
        };
        // The sheet's firm cell shows the same whole-name tooltip, and none for a short name.
        QCOMPARE(tooltipAt(view->viewport(), firmCell(1)), longName);
        QCOMPARE(tooltipAt(view->viewport(), firmCell(2)), QString());
    }

    void aDamagedRegistryIsNamedWithTheOfferToStartEmpty() {
        for (const bool startEmpty : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("BidUnit.but"));
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            // Plain text, which the window cannot read as a registry.
            damaged.write("no registry in here");
            damaged.close();
            FakeProjectHost host;
            ModalAnswers answers;
            // Yes moves the damaged file aside and starts an empty registry; No keeps the file as
            // it is.
            answers.click(startEmpty ? QMessageBox::Yes : QMessageBox::No);
            ProjectWindow window(host, path);
            QVERIFY(answers.allAnswered());
            // The message names the registry by its absolute path and says the record could not be
            // read.
            QVERIFY(answers.seen[0].text.contains(QFileInfo(path).absoluteFilePath()));
            QVERIFY(answers.seen[0].text.contains(QStringLiteral("读取记录失败. 文件无效")));
            QCOMPARE(window.findChild<project::BidderPickList*>(QStringLiteral("CkBoxUnit"))->count(), 0);
            const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("BidUnit.but.damaged-*")});
            if (startEmpty) {
                // Starting empty is no error: the file is moved to a kept copy with its bytes
                // unchanged.
                QCOMPARE(host.errors.size(), 0);
                QVERIFY(!QFile::exists(path));
                QCOMPARE(kept.size(), 1);
                // The kept copy is the registry's name followed by .damaged-, eight digits, a dash
                // and six digits.
                QVERIFY(QRegularExpression(QStringLiteral("^BidUnit\\.but\\.damaged-\\d{8}-\\d{6}$")).match(kept[0]).hasMatch());
                QFile keptFile(dir.filePath(kept[0]));
                QVERIFY(keptFile.open(QIODevice::ReadOnly));
                QCOMPARE(keptFile.readAll(), QByteArray("no registry in here"));
            } else {
                // Refused: said once more as the error, the file untouched.
                QCOMPARE(host.errors.size(), 1);
                // The error names the absolute path, and the file is neither moved nor copied.
                QVERIFY(host.errors[0].contains(QFileInfo(path).absoluteFilePath()));
                QVERIFY(QFile::exists(path));
                QCOMPARE(kept.size(), 0);
            }
        }
    }

    void theInformationPageScrollsInsteadOfSqueezing() {
        // One of three windows tiled in a 1280×800 frame, either way.
        for (const QSize size : {QSize(1280, 240), QSize(420, 700)}) {
            // A new fixture for each size, so every window is laid out from scratch.
            Fixture f;
            f.window->resize(size);
            f.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            auto* area = f.window->findChild<QScrollArea*>(QStringLiteral("InfoPageArea"));
            QVERIFY(area);
            auto* pickList = child<project::BidderPickList>(*f.window, "CkBoxUnit");
            // The pick list keeps room for at least five entries whatever the window size.
            QVERIFY(pickList->height() >= 5 * project::BidderPickList::kEntryHeight);
            for (const char* name : {"TxtGcName", "TxtBuildUnit", "TxtArea"}) {
                auto* field = child<QLineEdit>(*f.window, name);
                // Each text field stays wide enough for eight CJK characters and at least as high
                // as its size hint.
                QVERIFY2(field->width() >= field->fontMetrics().horizontalAdvance(QStringLiteral("工程工程工程工程")), name);
                QVERIFY2(field->height() >= field->sizeHint().height(), name);
            }
            // Only the short frame has to scroll vertically; the narrow, tall one may fit without
            // scrolling.
            if (size.height() < 300) QVERIFY(area->verticalScrollBar()->maximum() > 0);
        }
    }

    void theSaveQuestionHasThreeAnswers() {
        // Cancel keeps the window; No closes it without saving.
        {
            Fixture f;
            ModalAnswers answers;
            // Cancel answers the first close request and No the second.
            answers.click(QMessageBox::Cancel).click(QMessageBox::No);
            // Cancel refuses the close; the question names the untitled caption and uses an
            // information icon.
            QVERIFY(!f.window->requestClose());
            QCOMPARE(answers.seen.at(0).text,
                     QStringLiteral("汀朔模拟评标系统-工程文件：\n\n未命名文件1\n\n内容已被更改,在关闭前保存此文件吗?"));
            QCOMPARE(answers.seen.at(0).icon, QMessageBox::Information);
            // No closes the window without opening the save dialog and without any strip call.
            QVERIFY(f.window->requestClose());
            QCOMPARE(f.host.saveDialogs, 0);
            QVERIFY(f.host.strips.isEmpty());
        }
        // Yes on an untitled project: the save dialog, the file, the caption.
        {
            Fixture f;
            f.extractAll();
            // The fake host answers the save dialog with this path.
            f.host.savePathAnswer = f.dir.filePath(QStringLiteral("项目.qtd"));
            ModalAnswers answers;
            answers.click(QMessageBox::Yes);
            QVERIFY(f.window->requestClose());
            QCOMPARE(f.host.saveDialogs, 1);
            QVERIFY(QFile::exists(f.host.savePathAnswer));
            // After saving, the window's title becomes the file path.
            QCOMPARE(f.window->windowTitle(), f.host.savePathAnswer);
            // Saving on close makes one strip call with 5000 and 1, and the host records the saved
            // path.
            QCOMPARE(f.host.strips, (QList<QPair<int, int>>{{5000, 1}}));
            QCOMPARE(f.host.savedOnClose, QStringList{f.host.savePathAnswer});
        }
        // Yes with the save dialog cancelled: the window and its work stay.
        {
            Fixture f;
            f.extractAll();
            f.typePrices({"12345"});
            ModalAnswers answers;
            answers.click(QMessageBox::Yes);
            // No path is set for the dialog's answer, so the save is dropped and the close
            // refused. The caption, the typed price and the error list all stay as they were.
            QVERIFY(!f.window->requestClose());
            QCOMPARE(f.host.saveDialogs, 1);
            QVERIFY(f.host.strips.isEmpty());
            QVERIFY(f.host.savedOnClose.isEmpty());
            QVERIFY(f.host.errors.isEmpty());
            QCOMPARE(f.window->windowTitle(), QStringLiteral("未命名文件1"));
            QCOMPARE(cellText(*f.window, kPriceColumn, 1), QStringLiteral("12345"));
        }
    }

    void yesSavesInPlaceWhenTheFileExists() {
        Fixture f;
        f.extractAll();
        const QString path = f.dir.filePath(QStringLiteral("in-place.qtd"));
        f.window->saveTo(path);
        // With its file path set, the window answers Yes by saving there without a dialog.
        f.window->setFilePath(path);
        // A change made after the first save, so the file must be written again on close.
        f.typePrices({"12345"});
        ModalAnswers answers;
        answers.click(QMessageBox::Yes);
        QVERIFY(f.window->requestClose());
        QCOMPARE(f.host.saveDialogs, 0);
        QCOMPARE(f.host.savedOnClose, QStringList{path});
        FakeProjectHost otherHost;
        // A second window with its own host and no registry reads the file back, so only the
        // file's contents can explain the 12345.
        ProjectWindow reopened(otherHost, f.dir.filePath(QStringLiteral("none.but")));
        reopened.loadFrom(path);
        QCOMPARE(cellText(reopened, kPriceColumn, 1), QStringLiteral("12345"));
    }

    void aFailedSaveOnCloseKeepsTheWindowOpen() {
        Fixture f;
        // A folder that does not exist makes the save fail: the close is refused, one error goes
        // to the host, and the caption and strip calls are untouched.
        f.host.savePathAnswer = f.dir.filePath(QStringLiteral("no-such-folder/项目.qtd"));
        ModalAnswers answers;
        answers.click(QMessageBox::Yes);
        QVERIFY(!f.window->requestClose());
        QCOMPARE(f.host.errors.size(), 1);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("未命名文件1"));
        QVERIFY(f.host.strips.isEmpty());
    }

    void aSavedProjectComesBackWhole() {
        Fixture f;
        f.extractAll();
        f.typePrices({"96", "90", "88", "85", "70", "91"});
        f.enterStandardParameters();
        child<QLineEdit>(*f.window, "TxtGcName")->setText(QStringLiteral("综合楼工程"));
        child<QComboBox>(*f.window, "CBoxType")->setEditText(QStringLiteral("土建"));
        child<QDateEdit>(*f.window, "DateTimePicker1")->setDate(QDate(2024, 3, 9));
        child<QPushButton>(*f.window, "BtnSum")->click();
        // Row 4 is marked invalid after the run, so these marks and colours must come back from
        // the file too.
        f.window->sheet().setCurrentCell(1, 4);
        child<QPushButton>(*f.window, "BtnDepose")->click();
        const QString path = f.dir.filePath(QStringLiteral("round.qtd"));
        f.window->saveTo(path);

        FakeProjectHost host;
        ProjectWindow reopened(host, f.dir.filePath(QStringLiteral("none.but")));
        reopened.loadFrom(path);
        QCOMPARE(child<QLineEdit>(reopened, "TxtGcName")->text(), QStringLiteral("综合楼工程"));
        QCOMPARE(child<QComboBox>(reopened, "CBoxType")->currentText(), QStringLiteral("土建"));
        QCOMPARE(child<QDateEdit>(reopened, "DateTimePicker1")->date(), QDate(2024, 3, 9));
        QCOMPARE(child<QLineEdit>(reopened, "TxtBdj")->text(), QStringLiteral("100"));
        QCOMPARE(child<QComboBox>(reopened, "CBoxNorm")->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(reopened, "TxtStandCost")->text(), QStringLiteral("89"));
        QCOMPARE(child<QLineEdit>(reopened, "Txtmark")->text(), QStringLiteral("97.75"));
        // Every cell's text and font colour, from column 1 on and over all bid rows, must come
        // back as saved.
        for (int row = 1; row < f.window->sheet().rowCount(); ++row) {
            for (int col = 1; col < evaluation::kSheetColumnCount; ++col) {
                QCOMPARE(cellText(reopened, col, row), cellText(*f.window, col, row));
                QCOMPARE(reopened.sheet().cellFontColor(col, row), f.window->sheet().cellFontColor(col, row));
            }
        }
        // The view's model shows six rows for the six bids, one fewer than the sheet's row count,
        // which includes the header row.
        QCOMPARE(reopened.sheetView()->gridModel()->rowCount(), 6);
    }

    void aDestroyedWindowTellsItsHost() {
        FakeProjectHost host;
        QTemporaryDir dir;
        auto* window = new ProjectWindow(host, dir.filePath(QStringLiteral("BidUnit.but")));
        // The address is kept as a number, because the window object is gone when the host's
        // record is checked.
        const auto address = reinterpret_cast<quintptr>(window);
        delete window;
        QCOMPARE(host.destroyed.size(), 1);
        // Exactly one destruction is reported, carrying this window's address.
        QCOMPARE(reinterpret_cast<quintptr>(host.destroyed.first()), address);
    }
};

BIDSIM_QTEST(ProjectWindowTest)
#include "project_window_test.moc"
