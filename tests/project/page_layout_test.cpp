// The evaluation page's layout as a user meets it: the splitter stays where it
// was dragged, the command buttons stay in view, 评标信息 shows its figures in
// the sheet's form, and the strategy page's fields show their whole hints.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QUndoStack>
#include <QtTest>

#include "../evaluation/method/group_median_example.h"
#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "project/collapsible_splitter.h"
#include "project/evaluation_page.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "project/std_text.h"
#include "project/strategy_page.h"
#include "project_window_fixture.h"

using namespace bidsim;
using project::ProjectWindow;
using testing::ModalAnswers;
using testing::child;

namespace {

struct Fixture : testing::ProjectWindowFixture {
    // The size can be set for each test so that small windows can be checked. The window is not
    // shown here, so a test can enter data before showing it.
    explicit Fixture(QSize size = {1280, 800}) {
        useOwnDataFolder();
        openWindow();
        window->resize(size);
        window->showPage(ProjectWindow::EvaluationPageIndex);
    }

    // Waits until the window is exposed, so splitter sizes and visible regions are real geometry
    // before any check.
    void show() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    project::EvaluationPage& page() const { return *window->evaluationPage(); }
    QComboBox* picker() const { return page().methodPicker(); }
    void choose(const char* id) {
        const int item = picker()->findData(QString::fromLatin1(id));
        QVERIFY(item >= 0);
        picker()->setCurrentIndex(item);
        emit picker()->activated(item);
    }
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        emit field->editingFinished();
    }
    // Height of the upper pane; QList::value gives 0 if the splitter reports no sizes.
    int upperHeight() const { return page().splitter()->sizes().value(0); }
    // Drags the splitter's handle down by `by` pixels, away from its collapsing hot zone.
    void dragSplitter(int by) {
        // Handle 1 lies between the first and second pane; QSplitter never shows handle 0.
        QSplitterHandle* handle = page().splitter()->handle(1);
        // The point is local to the handle: 10 px in from the left, at half its height.
        const QPoint start(10, handle->height() / 2);
        // Events go straight to the handle, each with a local position and a global position
        // derived from it.
        const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // The drag passes through a midpoint: with by = 60 it moves 30 and then 60 px below the
        // start, and releases there.
        send(QEvent::MouseMove, start + QPoint(0, by / 2), Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(0, by), Qt::LeftButton);
        // The release reports no held buttons, as a real release does.
        send(QEvent::MouseButtonRelease, start + QPoint(0, by), Qt::NoButton);
    }
    // Rows are appended and named through the grid, then each price goes in through the view's
    // model, as a typed cell would. The i-th price lands in row i + 1.
    void typePrices(const QStringList& prices) {
        grid::Grid& sheet = window->sheet();
        for (int i = 0; i < prices.size(); ++i) {
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, "单位" + std::to_string(row));
        }
        auto* model = window->sheetView()->gridModel();
        for (int i = 0; i < prices.size(); ++i)
            model->setData(model->indexForCell(evaluation::kPriceColumn, i + 1), prices[i]);
    }
    QString shown(const char* field) const { return child<QLineEdit>(*window, field)->text(); }
};

// Whether the user sees at least part of the widget: shown and not clipped away by a scroll area.
bool inView(const QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

}  // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // The drag must add more than 30 of its 60 px. Choosing a method, entering a value, running,
    // and undoing all three steps must each leave that height unchanged.
    void theSplitterStaysWhereTheUserDraggedIt() {
        Fixture f;
        evaluation::testing::enterGroupMedianExample(f.window->project());
        f.show();
        const int placed = f.upperHeight();
        f.dragSplitter(60);
        const int dragged = f.upperHeight();
        QVERIFY2(dragged > placed + 30, qPrintable(QStringLiteral("%1 → %2").arg(placed).arg(dragged)));

        f.choose("group-median");
        QCOMPARE(f.upperHeight(), dragged);
        f.type(child<QLineEdit>(*f.window, QStringLiteral("MethodParameter_C")), QStringLiteral("0.99"));
        QCOMPARE(f.upperHeight(), dragged);
        ModalAnswers answers;
        child<QPushButton>(*f.window, "BtnSum")->click();
        QCOMPARE(f.upperHeight(), dragged);
        f.window->undoStack()->undo();  // the run
        f.window->undoStack()->undo();  // the value
        f.window->undoStack()->undo();  // the method
        QVERIFY(f.window->project().method().standard());
        QCOMPARE(f.upperHeight(), dragged);
    }

    // Each method gets its own 1000×340 window. Analyse, invalidate and ascending sort must each
    // keep some visible region, and the sheet's viewport must fit three rows of row 0's height.
    void theCommandButtonsStayInViewInASmallWindow() {
        for (const char* method : {"standard", "group-median"}) {
            Fixture f({1000, 340});
            evaluation::testing::enterGroupMedianExample(f.window->project());
            f.show();
            // The window starts on the standard method, so only the other method needs choosing.
            if (QByteArray(method) != "standard") f.choose(method);
            // Gives the layout a moment to settle after the choice, before geometry is read.
            QTest::qWait(50);
            const project::EvaluationPage::Buttons& buttons = f.page().buttons();
            for (const QPushButton* button : {buttons.analyse, buttons.invalidate, buttons.sortAscending})
                QVERIFY2(inView(button), qPrintable(QStringLiteral("%1 under %2").arg(button->objectName(), method)));
            // The sheet keeps room for its header and two bid rows.
            const project::GridView* sheet = f.window->sheetView();
            QVERIFY2(sheet->viewport()->height() >= 3 * sheet->rowHeight(0),
                     qPrintable(QStringLiteral("%1 under %2").arg(sheet->viewport()->height()).arg(method)));
        }
    }

    // At 640×400 the right edge of the base price field, mapped into the scroll area's viewport,
    // must not pass the viewport's width.
    void aNarrowPageShowsTheResultsBelowTheParameters() {
        Fixture f({640, 400});
        f.show();
        auto* area = child<QScrollArea>(f.page(), "UpperPanelArea");
        auto* results = child<QLineEdit>(*f.window, "TxtStandCost");
        // 评标信息 lies within the page's width, not off to the right.
        const QPoint right = results->mapTo(area->viewport(), QPoint(results->width(), 0));
        QVERIFY2(right.x() <= area->viewport()->width(), qPrintable(QString::number(right.x())));
    }

    // Prices typed with separators are stored without them. A reference price of 10,000,000 less 5
    // % gives the stored limit 9500000, shown as 9,500,000.00, and three score decimals leave the
    // score with three digits after the point.
    void theResultsShowInTheSheetsNumberForm() {
        Fixture f;
        f.typePrices({"9,600,000.00", "9,000,000.00", "8,800,000.00", "8,500,000.00", "7,000,000.00", "9,100,000.00"});
        QCOMPARE(bidsim::project::fromStd(f.window->sheet().text(evaluation::kPriceColumn, 1)), QStringLiteral("9600000.00"));
        evaluation::ProjectFields fields = f.window->project().fields();
        evaluation::Parameters& p = fields.parameters;
        p.referencePrice = "10000000";
        p.limitReduction = "5";
        p.warningRule = 0;
        p.warningReduction = "5";
        p.basePriceRule = 0;
        p.belowDeduction = "2";
        p.aboveDeduction = "4";
        p.scoreDecimals = "3";
        f.window->project().setFields(fields);
        f.show();
        ModalAnswers answers;
        child<QPushButton>(*f.window, "BtnSum")->click();
        // No message box appears during the run, so every parameter was accepted.
        QVERIFY(answers.seen.empty());
        // Stored as the run wrote them ...
        QCOMPARE(f.window->project().results().upperLimit, std::string("9500000"));
        // ... shown with thousands separators and the prices' two decimals, the score as its cell shows it.
        QCOMPARE(f.shown("TxtHightCost"), QStringLiteral("9,500,000.00"));
        QCOMPARE(f.shown("TxtMidCost"), QStringLiteral("8,328,333.33"));
        QCOMPARE(f.shown("TxtStandCost"), QStringLiteral("8,900,000.00"));
        const QString score = bidsim::project::fromStd(f.window->sheet().text(evaluation::kScoreColumn, 3));
        // section(u'.', 1) is the text after the first point, here the score's decimals.
        QCOMPARE(score.section(u'.', 1).size(), 3);
        QCOMPARE(f.shown("Txtmark"), score);

        // The lowest price as a price.
        ModalAnswers again;
        // A second run under RBtnLowest shows Txtmark as a price, with separators and two
        // decimals, and no longer as a score.
        child<QRadioButton>(*f.window, "RBtnLowest")->click();
        child<QPushButton>(*f.window, "BtnSum")->click();
        QCOMPARE(f.shown("Txtmark"), QStringLiteral("8,500,000.00"));
    }

    // Every visible line edit on the strategy page that has a hint must be at least 8 px wider
    // than the hint's text. At least five such fields must be found, so the check cannot pass on
    // an empty page.
    void theStrategyFieldsShowTheirWholeHints() {
        Fixture f({1280, 800});
        f.window->showPage(ProjectWindow::StrategyPageIndex);
        f.show();
        const QList<QLineEdit*> fields = f.window->strategyPage()->findChildren<QLineEdit*>();
        int hinted = 0;
        for (const QLineEdit* field : fields) {
            if (field->placeholderText().isEmpty() || !field->isVisible()) continue;
            ++hinted;
            const int text = field->fontMetrics().horizontalAdvance(field->placeholderText());
            QVERIFY2(field->width() >= text + 8,
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(field->objectName()).arg(field->width()).arg(text)));
        }
        QVERIFY(hinted >= 5);
    }
};

// Registers the class with the shared test runner, and the moc include supplies the class's
// meta-object code.
BIDSIM_QTEST(PageLayoutTest)
#include "page_layout_test.moc"
