// The quote strategy page of a project window, driven as a user drives it:
// its defaults from the last run, the candidate lists with their counts, a
// run off the user-interface thread with its chart and table, cancelling,
// the export, and the inputs remembered in the settings file. The project is
// never changed.
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"
#include "project_window_fixture.h"
#include "project/project_window.h"
#include "project/strategy_chart.h"
#include "project/strategy_input_form.h"
#include "project/strategy_page.h"
#include "project/strategy_source.h"
#include "evaluation/method/method_catalog.h"
#include "evaluation/project_method.h"
#include "project/strategy_table.h"
#include "storage/method_folders.h"
#include "storage/project_file.h"
#include "storage/safe_file.h"
#include "storage/strategy_settings.h"
#include "strategy/decimal_steps.h"
#include "strategy/default_quotes.h"
#include "strategy/method_candidates.h"
#include "strategy/strategy_run.h"

using namespace bidsim;
using project::ProjectWindow;
using project::StrategyChart;
using project::StrategyPage;
using testing::FakeProjectHost;
using testing::ModalAnswers;
using testing::child;

namespace {

// A project window with eight bids around 950,000 元 after one analysis.
struct Fixture : testing::ProjectWindowFixture {
    // With `chooseThirdFirm` our firm is the third, chosen as a user does; else the first, as until a choice.
    explicit Fixture(bool chooseThirdFirm = true) {
        // The rows are entered after the window opens, each named after the row number that
        // appendRow returns, so the tests below see the third firm listed as “3. 单位3”.
        openWindow().setUntitledCaption(QStringLiteral("未命名文件1"));
        grid::Grid& sheet = window->sheet();
        // Row 1 bids 951,000, which the quote check finds equal to a quote of 951,000; row 2's
        // 903,500 is the lowest bid, where the group median's default quotes start.
        const char* prices[] = {"951000", "903500", "968000", "925000", "940000", "979000", "912000", "958500"};
        for (int i = 0; i < 8; ++i) {
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, "单位" + std::to_string(row));
            sheet.setText(evaluation::kPriceColumn, row, prices[i]);
        }
        // With a reference price of 1,000,000 and a limit reduction of 2, the upper limit price is
        // 1,000,000 × 0.98 = 980,000, the figure the quote-check and above-the-limit cases rely
        // on.
        evaluation::ProjectFields fields = window->project().fields();
        evaluation::Parameters& p = fields.parameters;
        p.referencePrice = "1000000";
        p.limitReduction = "2";
        p.warningRule = 0;
        p.warningReduction = "6";
        p.basePriceRule = 0;
        p.belowDeduction = "0.5";
        p.aboveDeduction = "1";
        window->project().setFields(fields);
        // The analysis fills the results (upper limit, warning value) that the page's default
        // quotes and chart lines are read from, so it must come before the refresh.
        window->analyse();
        window->resize(1100, 760);
        // The refresh fills the firm picker; without it the picker below would have no third entry
        // to choose.
        page().refreshFromProject();
        if (chooseThirdFirm) {
            auto* ownBid = child<QComboBox>(page(), "ownBidPicker");
            // setCurrentIndex does not emit activated, the signal a user's choice sends, so the
            // fixture emits it itself; only that makes the page treat row 3 as the chosen firm.
            ownBid->setCurrentIndex(2);
            emit ownBid->activated(2);
        }
    }

    StrategyPage& page() const { return *window->strategyPage(); }
    // Sets the project's method to a shipped one with its default values.
    evaluation::ResolvedMethod useMethod(const char* id) const {
        // A method id missing from the catalog stops the test at once, naming the id, rather than
        // failing later on a null entry.
        const evaluation::MethodCatalog catalog = storage::loadMethodCatalog();
        const evaluation::MethodEntry* entry = catalog.find(id);
        if (!entry) qFatal("no method %s", id);
        // The method's default values are the ones the page shows as the project's own; returning
        // them lets a test build the same request for a direct run.
        const evaluation::ResolvedMethod resolved{entry->program, evaluation::defaultValuesOf(*entry->program)};
        window->project().setMethod(evaluation::projectMethodOf(*resolved.program, resolved.values, {}), resolved);
        return resolved;
    }
    // Clearing first and then sending keystrokes makes the field change as a user's typing does,
    // so the page's count labels and remembered inputs react to it.
    void type(const char* field, const QString& text) const {
        auto* edit = child<QLineEdit>(page(), field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void typeQuotes(const QString& from, const QString& to, const QString& step) const {
        type("quoteFromField", from);
        type("quoteToField", to);
        type("quoteStepField", step);
    }
    // 10,001 quotes × a million draws: far longer than any test waits.
    void typeEndlessRun() const {
        // Few quotes and many draws: the progress strip moves soon even in a slow build.
        typeQuotes(QStringLiteral("900000"), QStringLiteral("1000000"), QStringLiteral("1000"));
        // A spread makes the draws count as scenarios; without one a run only crosses the listed
        // candidates and would end quickly.
        type("spreadField", "5");
        child<QSpinBox>(page(), "drawsField")->setValue(1'000'000);
    }
    // Visibility checks need the window on screen, and the strategy page shown rather than merely
    // built.
    void showPage() const {
        window->show();
        window->showPage(ProjectWindow::StrategyPageIndex);
    }
    // The saved bytes of the project, compared before and after a run, show that a run leaves the
    // project as it was.
    std::string projectBytes() const { return storage::saveProjectToBytes(window->project()); }
    // Starting is refused with one prompt that quotes `named`; nothing runs.
    void expectRefusedOnStart(const QString& named) const {
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        child<QPushButton>(page(), "startButton")->click();
        QCOMPARE(answers.seen.size(), std::size_t(1));
        QVERIFY2(answers.seen[0].text.contains(named), qPrintable(answers.seen[0].text));
        QVERIFY(!page().running());
        QVERIFY(!page().result().has_value());
    }
    struct ShownDialog {
        QString folder, file;
    };
    // The export's save dialog as it opens: its folder and the file it suggests; then cancelled.
    ShownDialog exportDialogShown() const {
        ShownDialog shown;
        ModalAnswers answers;
        answers.then([&](QWidget* modal, ModalAnswers& self) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return self.unexpected(modal);
            shown = {dialog->directory().absolutePath(), dialog->selectedFiles().value(0)};
            dialog->reject();
        });
        child<QPushButton>(page(), "exportButton")->click();
        return shown;
    }
    // The spy exists before the click, so even a run that ends at once is caught; false means no
    // end within the timeout, and host errors are left for the caller to check.
    bool runAndWait(int timeout = 20000) const {
        QSignalSpy ended(&page(), &StrategyPage::runEnded);
        child<QPushButton>(page(), "startButton")->click();
        return ended.wait(timeout);
    }
};

}  // namespace

class StrategyPageTest : public QObject {
    Q_OBJECT

private slots:
    // Five tabs, the strategy page among them under its own caption, next to the chart page.
    void isTheFourthPageAndTakesItsDefaultsFromTheLastRun() {
        Fixture f;
        auto* tabs = f.window->findChild<QTabWidget*>(QStringLiteral("Pagectl"));
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->tabText(ProjectWindow::StrategyPageIndex), QStringLiteral("报价策略分析"));
        QCOMPARE(tabs->tabText(ProjectWindow::ChartPage), QStringLiteral("评标曲线分析"));

        const evaluation::Results results = f.window->project().fields().results;
        QVERIFY(!results.upperLimit.empty());
        f.showPage();
        auto* ownBid = child<QComboBox>(f.page(), "ownBidPicker");
        QCOMPARE(ownBid->count(), 8);
        QCOMPARE(ownBid->currentText(), QStringLiteral("3. 单位3"));  // the firm the user chose
        // From the cost warning value to the upper limit price in at most 200 steps of a
        // round figure, the quotes on multiples of it.
        const long long warning = strategy::fenOf(results.warningValue);
        const long long limit = strategy::fenOf(results.upperLimit);
        const long long from = strategy::fenOf(child<QLineEdit>(f.page(), "quoteFromField")->text().toStdString());
        const long long step = strategy::fenOf(child<QLineEdit>(f.page(), "quoteStepField")->text().toStdString());
        QCOMPARE(child<QLineEdit>(f.page(), "quoteToField")->text().toStdString(), results.upperLimit);
        // For example a span of 4,000,000 fen gives a step of 50,000 fen: 50,000 × 200 covers it,
        // and 50,000 × 80 falls short of it.
        QVERIFY(step * 200 >= limit - warning);
        // The next round figure down is at most the step divided by 2.5 (5 to 2), so a span above
        // 80 steps would need more than 200 of that smaller step.
        QVERIFY(step * 80 < limit - warning);  // the next round figure down would need more than 200
        // Trailing zeros are stripped, so 50,000 leaves 5 and 20,000 leaves 2; any other leading
        // figure fails.
        long long figure = step;
        while (figure % 10 == 0) figure /= 10;
        QVERIFY2(figure == 1 || figure == 2 || figure == 5, qPrintable(QString::number(step)));
        QCOMPARE(from % step, 0LL);
        // The start is the first multiple of the step at or above the warning value.
        QVERIFY(from >= warning && from - warning < step);
        QCOMPARE(child<QSpinBox>(f.page(), "drawsField")->value(), 10000);
    }

    // Editing another row's price moves the sheet's cursor; our firm stays the
    // one the user chose, also when the rows are sorted.
    void ourFirmChangesOnlyWhenTheUserChoosesIt() {
        // Without a choice the picker stays on the first firm; the edits below test that moving
        // the sheet's cursor never changes it.
        Fixture f(false);
        f.showPage();
        auto* ownBid = child<QComboBox>(f.page(), "ownBidPicker");
        QCOMPARE(ownBid->currentText(), QStringLiteral("1. 单位1"));
        // The cursor is set to the edited row first, as a user clicking that cell would; the short
        // wait lets the page take in the change.
        const auto editPrice = [&](int row, const char* price) {
            f.window->sheet().setCurrentCell(evaluation::kPriceColumn, row);
            f.window->sheet().setText(evaluation::kPriceColumn, row, price);
            QTest::qWait(20);
        };
        editPrice(5, "941000");
        QCOMPARE(ownBid->currentText(), QStringLiteral("1. 单位1"));

        ownBid->setCurrentIndex(3);
        emit ownBid->activated(3);
        editPrice(6, "942000");
        QCOMPARE(ownBid->currentText(), QStringLiteral("4. 单位4"));
        // The rows change places: the firm is followed, not the number.
        const std::string first(f.window->sheet().text(evaluation::kFirmColumn, 1));
        f.window->sheet().setText(evaluation::kFirmColumn, 1, "单位4");
        f.window->sheet().setText(evaluation::kFirmColumn, 4, first);
        QTest::qWait(20);
        QCOMPARE(ownBid->currentText(), QStringLiteral("1. 单位4"));
    }

    // Before any text the label says the project's value is used; 0.95:1.00:0.01 spans six values,
    // from 0.95 to 1.00 in steps of 0.01.
    void listsShowHowManyValuesTheyHold() {
        Fixture f;
        const auto count = [&] { return child<QLabel>(f.page(), "kFactorsCount")->text(); };
        QCOMPARE(count(), QStringLiteral("(本项目的值)"));
        f.type("kFactorsField", "0.95:1.00:0.01");
        QCOMPARE(count(), QStringLiteral("(6 个)"));
        // Commas and spaces mix as separators: three values.
        f.type("kFactorsField", "0.95, 0.97 1");
        QCOMPARE(count(), QStringLiteral("(3 个)"));
        // A range with only two parts is a format error, not two values.
        f.type("kFactorsField", "0.95:1");
        QCOMPARE(count(), QStringLiteral("(格式有误)"));
        f.type("basePriceRulesField", "0:5:1");
        QCOMPARE(child<QLabel>(f.page(), "basePriceRulesCount")->text(), QStringLiteral("(6 个)"));
        // One plain number can still be refused: 6 reads as 格式有误 in the warning rules field.
        f.type("warningRulesField", "6");
        QCOMPARE(child<QLabel>(f.page(), "warningRulesCount")->text(), QStringLiteral("(格式有误)"));
    }

    void listsThatAreNotNumbersAreRefusedNamingTheFieldAndTheText() {
        // Each case types one bad text into one field and names what the refusal must quote.
        struct Case {
            const char* field;
            QString typed;
            QString named;  // what the message must quote
        };
        const Case cases[] = {
            {"kFactorsField", QStringLiteral("abc"), QStringLiteral("K值候选：“abc”")},
            {"kFactorsField", QStringLiteral("0.95,x"), QStringLiteral("K值候选：“x”")},
            {"limitReductionsField", QStringLiteral("abc"), QStringLiteral("最高限价下浮率候选(%)：“abc”")},
            {"warningReductionsField", QStringLiteral("3%"), QStringLiteral("成本警戒值下浮率候选(%)：“3%”")},
            {"basePriceRulesField", QStringLiteral("0,7"), QStringLiteral("评标基准价计算方法候选：")},
            {"quoteStepField", QStringLiteral("1O00"), QStringLiteral("报价步长：“1O00”")},
        };
        // Each case gets its own window so one refusal cannot affect the next; the valid quote
        // range leaves the field under test as the only fault.
        for (const Case& c : cases) {
            Fixture f;
            f.showPage();
            f.typeQuotes("930000", "960000", "5000");
            child<QLineEdit>(f.page(), c.field)->setText(c.typed);
            f.expectRefusedOnStart(c.named);
        }
    }

    void listsInFullWidthFormsAndWithChineseSeparatorsAreRead() {
        Fixture f;
        f.showPage();
        const auto count = [&] { return child<QLabel>(f.page(), "kFactorsCount")->text(); };
        // Full-width digits and point, 、 and ； as well as a plain semicolon all read as lists.
        for (const QString& typed : {QStringLiteral("０．９５"), QStringLiteral("0.95、1；0.97"), QStringLiteral("0.95;1")}) {
            child<QLineEdit>(f.page(), "kFactorsField")->setText(typed);
            QVERIFY2(count() != QStringLiteral("(格式有误)"), qPrintable(typed));
        }
        child<QLineEdit>(f.page(), "kFactorsField")->setText(QStringLiteral("abc"));
        QCOMPARE(count(), QStringLiteral("(格式有误)"));
        // The tooltip quotes the text that failed, so the user sees which part to change.
        QVERIFY(child<QLabel>(f.page(), "kFactorsCount")->toolTip().contains(QStringLiteral("“abc”")));

        // Full-width 0.95 and 1 give two K values; with no spread each candidate is one scenario,
        // so the run counts 2.
        child<QLineEdit>(f.page(), "kFactorsField")->setText(QStringLiteral("０．９５，１"));
        f.typeQuotes("930000", "960000", "10000");
        QVERIFY(f.runAndWait());
        QVERIFY(f.host.errors.isEmpty());
        QCOMPARE(f.page().result()->scenarios, 2u);
    }

    void aNewRunClearsTheLastRunsFiguresAndACancelledOneLeavesNone() {
        Fixture f;
        f.showPage();
        // 930,000 to 960,000 in steps of 5,000 gives seven quotes, so seven rows; some row is
        // selected as best.
        f.typeQuotes("930000", "960000", "5000");
        QVERIFY(f.runAndWait());
        auto* table = child<QTableWidget>(f.page(), "resultTable");
        QVERIFY(f.page().result()->best.has_value());
        QCOMPARE(table->rowCount(), 7);
        QVERIFY(!table->selectionModel()->selectedRows().isEmpty());

        // A run that is cancelled shows nothing of the last one under its inputs.
        f.typeEndlessRun();
        QSignalSpy ended(&f.page(), &StrategyPage::runEnded);
        child<QPushButton>(f.page(), "startButton")->click();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(f.page().chart()->curve().quotes.empty());
        child<QPushButton>(f.page(), "cancelButton")->click();
        QVERIFY(ended.wait(20000));
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(table->selectionModel()->selectedRows().isEmpty());
        QVERIFY(f.page().chart()->curve().quotes.empty());
        QVERIFY(!f.page().chart()->curve().bestQuote.has_value());
        QVERIFY(!child<QPushButton>(f.page(), "exportButton")->isEnabled());

        // Quotes all above the upper limit price: none is ever first, and no row is marked best.
        f.type("spreadField", "");
        f.typeQuotes("930000", "960000", "5000");
        QVERIFY(f.runAndWait());
        QVERIFY(!table->selectionModel()->selectedRows().isEmpty());
        // 2,000,000 to 2,010,000 in steps of 5,000 gives three quotes, all above the 980,000
        // limit: none wins, so no row is selected and the chart marks no best quote.
        f.typeQuotes("2000000", "2010000", "5000");
        QVERIFY(f.runAndWait());
        QVERIFY(!f.page().result()->best.has_value());
        QCOMPARE(table->rowCount(), 3);
        QVERIFY(table->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2000000"));
        QVERIFY(!f.page().chart()->curve().bestQuote.has_value());
    }

    void aRunFillsChartAndTableWithTheStrategysFiguresAndLeavesTheProjectAlone() {
        Fixture f;
        f.showPage();
        // 900,000 to 980,000 in steps of 2,000 gives 41 quotes; with a spread of 3 the 500 draws
        // are the scenarios.
        f.typeQuotes("900000", "980000", "2000");
        f.type("kFactorsField", "0.95:1.00:0.01");
        f.type("basePriceRulesField", "0,4,5");
        f.type("spreadField", "3");
        child<QSpinBox>(f.page(), "drawsField")->setValue(500);
        const std::string before = f.projectBytes();
        QVERIFY(f.runAndWait());
        QCOMPARE(f.projectBytes(), before);
        QVERIFY(f.host.errors.isEmpty());

        const auto& result = f.page().result();
        QVERIFY(result.has_value());
        // Row 3 is the firm the fixture chose.
        QCOMPARE(result->row, 3);
        QCOMPARE(result->scenarios, 500u);
        QCOMPARE(result->quotes.size(), std::size_t(41));
        // The same inputs through the strategy directly give the same figures.
        const auto source = project::strategySourceOf(f.window->project());
        strategy::StrategyRequest request;
        request.row = 3;
        // The quotes are given in fen: 90,000,000 fen is 900,000 元 and 200,000 fen is a 2,000 元
        // step, the same 41 quotes as typed.
        request.quotesFen = strategy::quoteSteps(90'000'000, 98'000'000, 200'000);
        request.candidates.kFactor = strategy::candidateTexts("0.95:1.00:0.01", "K");
        request.candidates.basePriceRule = {0, 4, 5};
        request.spread = strategy::Spread{3, 500, 0};
        const auto direct = strategy::runStrategy(source.bids, strategy::planStrategy(source.bids, request), 1);
        QVERIFY(direct.has_value());
        for (std::size_t i = 0; i < direct->quotes.size(); ++i)
            QVERIFY(direct->quotes[i].counts == result->quotes[i].counts);

        auto* table = child<QTableWidget>(f.page(), "resultTable");
        QCOMPARE(table->rowCount(), 41);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("第一中标 %"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("900000"));
        const strategy::QuoteSummary& q = result->quotes[10];
        // Column 1 is the share of the 500 draws in which the quote came first, as a percentage
        // with one decimal.
        QCOMPARE(table->item(10, 1)->text(),
                 QString::number(100.0 * q.count(strategy::Outcome::First) / 500, 'f', 1));
        const auto& curve = f.page().chart()->curve();
        QCOMPARE(curve.quotes.size(), std::size_t(41));
        QVERIFY(curve.upperLimit.has_value());
        QVERIFY(curve.warningValue.has_value());
        QCOMPARE(curve.bestQuote.has_value(), result->best.has_value());
        QVERIFY(child<QPushButton>(f.page(), "exportButton")->isEnabled());
        // A run that ends normally leaves the progress bar full.
        QCOMPARE(child<QProgressBar>(f.page(), "progressBar")->value(),
                 child<QProgressBar>(f.page(), "progressBar")->maximum());
    }

    void theChosenQuoteIsCheckedAgainstTheRivalsPrices() {
        Fixture f;
        f.showPage();
        // Quotes from 800,000 to 951,000 元: rival 1 quotes 951,000; the upper limit is 980,000.
        f.typeQuotes("800000", "951000", "151000");
        QVERIFY(f.runAndWait());
        auto* table = child<QTableWidget>(f.page(), "resultTable");
        QCOMPARE(table->rowCount(), 2);
        QLabel* note = f.page().quoteCheckNote();
        QCOMPARE(note, child<QLabel>(f.page(), "quoteCheckNote"));

        // Quoting 951,000 from row 3 equals row 1's bid; the note names both rows, and the chart
        // marks the chosen quote.
        table->selectRow(1);
        QVERIFY2(note->text().contains(QStringLiteral("第1、3行报价相同，均为951,000元")), qPrintable(note->text()));
        QVERIFY(note->text().startsWith(QStringLiteral("所选报价951000元（第3行）")));
        QVERIFY(!note->isHidden());
        QCOMPARE(f.page().chart()->curve().chosenQuote, std::optional<double>(951000));

        // 800,000 is 81.63% of the 980,000 limit (800,000 ÷ 980,000 = 0.8163), below 85%, so the
        // note calls it abnormally low.
        table->selectRow(0);
        QVERIFY2(note->text().contains(QStringLiteral("第3行报价为最高限价的81.63%，低于85%，属异常低价")),
                 qPrintable(note->text()));
        QVERIFY(!note->text().contains(QStringLiteral("报价相同")));

        // A click on the chart chooses the quote nearest to it.
        StrategyChart* chart = f.page().chart();
        // A click near the right edge is nearest to 951,000, the higher of the two quotes, so row
        // 1 is selected.
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->width() - 30, chart->height() / 2));
        QCOMPARE(table->selectionModel()->selectedRows().front().row(), 1);

        // A quote in no pattern with the rivals shows nothing.
        f.typeQuotes("947321", "947321", "1");
        QVERIFY(f.runAndWait());
        table->selectRow(0);
        QVERIFY(note->text().isEmpty());
        QVERIFY(note->isHidden());
    }

    void cancellingStopsTheRunKeepsTheUiAliveAndTheProjectUntouched() {
        Fixture f;
        f.showPage();
        f.typeEndlessRun();
        const std::string before = f.projectBytes();
        QSignalSpy ended(&f.page(), &StrategyPage::runEnded);
        child<QPushButton>(f.page(), "startButton")->click();
        QVERIFY(f.page().running());
        // Start stays disabled while a run is going, so a second run cannot begin on top of it.
        QVERIFY(!child<QPushButton>(f.page(), "startButton")->isEnabled());
        // The event loop runs while the strategy works: the progress strip moves.
        auto* progress = child<QProgressBar>(f.page(), "progressBar");
        // The bar is polled for up to 20 seconds: its movement shows the run works off the
        // user-interface thread.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);
        child<QPushButton>(f.page(), "cancelButton")->click();
        QVERIFY(ended.wait(20000));
        QVERIFY(!f.page().running());
        QVERIFY(!f.page().result().has_value());
        QVERIFY(!child<QPushButton>(f.page(), "exportButton")->isEnabled());
        QCOMPARE(child<QLabel>(f.page(), "statusLabel")->text(), QStringLiteral("已取消"));
        QCOMPARE(f.projectBytes(), before);
        QVERIFY(f.host.errors.isEmpty());
    }

    void closingTheWindowDuringARunEndsIt() {
        Fixture f;
        f.typeEndlessRun();
        child<QPushButton>(f.page(), "startButton")->click();
        QVERIFY(f.page().running());
        // The test passes if destroying the window mid-run returns without a crash or hang.
        f.window.reset();  // waits for the workers to stop, without a result to deliver
    }

    void aRowTheUserInvalidatedIsRefusedWithAPrompt() {
        Fixture f;
        // Row 3 is our firm, so the run is refused with a warning that names 单位3.
        evaluation::markUserInvalid(f.window->sheet(), 3);
        f.showPage();
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        child<QPushButton>(f.page(), "startButton")->click();
        QCOMPARE(answers.seen.size(), std::size_t(1));
        QCOMPARE(answers.seen[0].title, QStringLiteral("提示"));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Warning);
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("单位3")));
        QVERIFY(!f.page().running());
    }

    void exportWritesTheResultAsCsv() {
        Fixture f;
        f.showPage();
        f.typeQuotes("930000", "960000", "5000");
        f.type("kFactorsField", "0.97 1");
        QVERIFY(f.runAndWait());
        const QString path = f.dir.filePath(QStringLiteral("strategy.csv"));
        ModalAnswers answers;
        answers.chooseFile(path);
        child<QPushButton>(f.page(), "exportButton")->click();
        // The table on screen: its captions, its figures and their rounding.
        const std::string csv = storage::readWholeFile(QFile::encodeName(path).toStdString());
        QCOMPARE(csv, project::strategyTableCsv(*f.page().result()));
        auto* table = child<QTableWidget>(f.page(), "resultTable");
        // The first three bytes are skipped before splitting on CRLF; the header and one line per
        // table row must follow.
        QStringList lines = QString::fromStdString(csv.substr(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), table->rowCount() + 1);
        QCOMPARE(lines[0], QStringLiteral("报价(元),第一中标 %,前两名 %,无效 %,平均得分,最低,最高"));
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < table->columnCount(); ++col) cells << table->item(row, col)->text();
            QCOMPARE(lines[row + 1], cells.join(QLatin1Char(',')));
        }
        QVERIFY(lines[1].startsWith(QStringLiteral("930000,")));
    }

    void exportSuggestsAFileNamedAfterTheProject() {
        Fixture f;
        evaluation::ProjectInfo info = f.window->project().info();
        // The slash in the project's name becomes an underscore in the suggested file name.
        info.name = "城南小学/教学楼";
        f.window->project().setInfo(info);
        f.showPage();
        f.typeQuotes("930000", "940000", "5000");
        QVERIFY(f.runAndWait());
        const QString suggested = f.exportDialogShown().file;
        QVERIFY2(suggested.endsWith(QStringLiteral("/城南小学_教学楼_报价策略分析.csv")), qPrintable(suggested));
    }

    void exportOpensInTheProjectsFolderNamedAfterItsFileWithoutAName() {
        Fixture f;
        const QString folder = f.dir.filePath(QStringLiteral("标书"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/城南小学.qtd");
        // Saving gives the project a file but no name in its info, so the file's base name, 城南小学,
        // names the export and its folder is where the dialog opens.
        f.window->saveTo(file);
        f.window->setFilePath(file);
        f.showPage();
        f.typeQuotes("930000", "940000", "5000");
        QVERIFY(f.runAndWait());
        const Fixture::ShownDialog shown = f.exportDialogShown();
        QCOMPARE(shown.folder, QDir(folder).absolutePath());
        QCOMPARE(shown.file, QDir(folder).absoluteFilePath(QStringLiteral("城南小学_报价策略分析.csv")));
    }

    void theInputsAreOneValueTheFormShowsAndGivesBack() {
        Fixture f;
        strategy::StrategyInputs inputs;
        inputs.quoteFrom = "930000";
        inputs.quoteTo = "960000";
        inputs.quoteStep = "5000";
        inputs.kFactors = "0.95:1.00:0.01";
        inputs.limitReductions = "2，3";
        inputs.warningReductions = "5";
        inputs.warningRules = "0";
        inputs.basePriceRules = "0 4";
        inputs.spread = "2.5";
        inputs.draws = "300";
        inputs.seed = "7";
        // The form takes the whole inputs value and gives back an equal one, with the count labels
        // worked out from it.
        f.page().form()->setInputs(inputs);
        QCOMPARE(f.page().form()->inputs(), inputs);
        QCOMPARE(child<QLabel>(f.page(), "kFactorsCount")->text(), QStringLiteral("(6 个)"));
        // A negative seed and a spread that is no percentage are each refused; setInputs then
        // restores the valid inputs.
        f.type("seedField", "-1");
        f.expectRefusedOnStart(QStringLiteral("随机种子：“-1”"));
        f.type("spreadField", "abc");
        f.expectRefusedOnStart(QStringLiteral("对手报价浮动(%)：“abc”不是0到100之间的百分数"));
        f.page().form()->setInputs(inputs);
        // The seed draws the rivals' prices: the same seed, the same figures; another, others.
        QVERIFY(f.runAndWait());
        // Two runs with seed 7 give equal counts (quote 3 of the seven is compared); seed 8 must
        // differ at some quote.
        const auto first = f.page().result();
        QVERIFY(f.runAndWait());
        QVERIFY(first->quotes[3].counts == f.page().result()->quotes[3].counts);
        f.type("seedField", "8");
        QVERIFY(f.runAndWait());
        bool differs = false;
        for (std::size_t i = 0; i < first->quotes.size(); ++i)
            differs = differs || first->quotes[i].counts != f.page().result()->quotes[i].counts;
        QVERIFY(differs);
    }

    void onAnotherMethodTheFieldsAreItsDrawnParameters() {
        Fixture f;
        // On the group median the standard fields hide, and only its drawn parameters get fields;
        // bandLow is set, not drawn.
        const auto [program, values] = f.useMethod("group-median");
        f.window->analyse();
        f.showPage();
        // The standard lists give way to the drawn parameters t1, t2 and C.
        QVERIFY(child<QLineEdit>(f.page(), "kFactorsField")->isHidden());
        QVERIFY(child<QLineEdit>(f.page(), "basePriceRulesField")->isHidden());
        for (const char* name : {"t1", "t2", "C"}) QVERIFY(f.page().methodField(QString::fromLatin1(name)));
        QVERIFY(!f.page().methodField(QStringLiteral("bandLow")));  // set, not drawn
        QLineEdit* c = f.page().methodField(QStringLiteral("C"));
        QVERIFY(c->isVisible());
        QCOMPARE(c->accessibleName(), QStringLiteral("系数C候选"));
        QCOMPARE(f.page().methodField(QStringLiteral("t1"))->accessibleName(), QStringLiteral("A系列下浮率界限t1候选(%)"));
        auto* count = child<QLabel>(f.page(), "parameterCount_C");
        QCOMPARE(count->text(), QStringLiteral("(本项目的值)"));
        // 0.95:1.05:0.05 spans 0.95, 1.00 and 1.05: three values, so three scenarios without a
        // spread.
        c->setText(QStringLiteral("0.95:1.05:0.05"));
        QCOMPARE(count->text(), QStringLiteral("(3 个)"));

        // The group median computes no warning value: the default quotes start at the lowest bid.
        QCOMPARE(child<QLineEdit>(f.page(), "quoteFromField")->text(), QStringLiteral("903500"));
        QCOMPARE(child<QLineEdit>(f.page(), "quoteToField")->text(),
                 QString::fromStdString(f.window->project().results().upperLimit));

        // 900,000 to 980,000 in steps of 10,000 gives nine quotes.
        f.typeQuotes("900000", "980000", "10000");
        QVERIFY(f.runAndWait());
        QVERIFY(f.host.errors.isEmpty());
        const auto& result = f.page().result();
        QVERIFY(result.has_value());
        QCOMPARE(result->scenarios, 3u);

        // The same as the strategy run directly on the method with C drawn.
        const auto source = project::strategySourceOf(f.window->project());
        strategy::StrategyRequest request;
        request.row = 3;
        request.quotesFen = strategy::quoteSteps(90'000'000, 98'000'000, 1'000'000);
        // The direct request draws C from the same three values, by its index in the method, on
        // the method's default values.
        const std::size_t cIndex = static_cast<std::size_t>(program->parameterIndex("C"));
        request.methods = {{program, values, {strategy::drawnCandidates(*program, values, cIndex, "0.95,1,1.05", "C")}}};
        const auto direct = strategy::runStrategy(source.bids, strategy::planStrategy(source.bids, request), 1);
        QVERIFY(direct.has_value());
        QCOMPARE(direct->quotes.size(), result->quotes.size());
        bool someFirst = false;
        for (std::size_t i = 0; i < direct->quotes.size(); ++i) {
            QVERIFY(direct->quotes[i].counts == result->quotes[i].counts);
            someFirst = someFirst || result->quotes[i].count(strategy::Outcome::First) > 0;
        }
        QVERIFY(someFirst);

        // Back on the standard method the page is as it was.
        f.window->project().setMethod(evaluation::ProjectMethod{}, evaluation::standardResolvedMethod());
        // The page updates after the method change rather than at once, hence the polling check.
        QTRY_VERIFY(child<QLineEdit>(f.page(), "kFactorsField")->isVisible());
        QVERIFY(!f.page().methodField(QStringLiteral("C")));
        QVERIFY(!child<QWidget>(f.page(), "methodParameterFields")->isVisible());
    }

    void aMethodsCandidateThatItCannotTakeIsRefusedNamingFieldAndText() {
        struct Case {
            const char* parameter;
            QString typed;
            QString label;
            QString named;
        };
        // Unreadable text reads as a format error; a number outside the parameter's range reads as
        // 超出范围, and the tooltip carries the message the refusal will show.
        const QString badForm = QStringLiteral("(格式有误)");
        const Case cases[] = {
            {"C", QStringLiteral("abc"), badForm, QStringLiteral("系数C候选：“abc”不是数值")},
            {"C", QStringLiteral("0.95;x"), badForm, QStringLiteral("系数C候选：“x”不是数值")},
            // A number the parameter does not allow is told as such, the parameter by its caption.
            {"C", QStringLiteral("0.95,2"), QStringLiteral("(超出范围)"),
             QStringLiteral("系数C候选：不能取“2”（参数“系数C”：超出范围")},
            {"t1", QStringLiteral("13%"), badForm, QStringLiteral("A系列下浮率界限t1候选(%)：“13%”")},
        };
        for (const Case& c : cases) {
            Fixture f;
            f.useMethod("group-median");
            f.window->analyse();
            f.showPage();
            f.typeQuotes("930000", "960000", "5000");
            f.page().methodField(QString::fromLatin1(c.parameter))->setText(c.typed);
            // The count label's name is the parameter's name after parameterCount_.
            auto* count = child<QLabel>(f.page(), (std::string("parameterCount_") + c.parameter).c_str());
            QCOMPARE(count->text(), c.label);
            QVERIFY2(count->toolTip().contains(c.named), qPrintable(count->toolTip()));
            f.expectRefusedOnStart(c.named);
        }
    }

    void thePageFollowsTheProjectWhileInView() {
        Fixture f;
        f.showPage();
        auto* ownBid = child<QComboBox>(f.page(), "ownBidPicker");
        auto* to = child<QLineEdit>(f.page(), "quoteToField");
        // The untouched end of the range follows the upper limit.
        QCOMPARE(to->text().toStdString(), f.window->project().results().upperLimit);

        // A firm renamed, a new reference price and an analysis: the firm list,
        // the untouched quote range and the marked lines follow.
        f.window->sheet().setText(evaluation::kFirmColumn, 2, "新单位");
        evaluation::ProjectFields fields = f.window->project().fields();
        // A reference price of 1,100,000 gives an upper limit of 1,100,000 × 0.98 = 1,078,000,
        // which the range end, the picker's renamed firm and the chart's limit line all pick up.
        fields.parameters.referencePrice = "1100000";
        f.window->project().setFields(fields);
        f.window->analyse();
        const std::string limit = f.window->project().results().upperLimit;
        QCOMPARE(limit, std::string("1078000"));
        QTRY_COMPARE(to->text(), QString::fromStdString(limit));
        QCOMPARE(ownBid->itemText(1), QStringLiteral("2. 新单位"));
        QCOMPARE(f.page().chart()->curve().upperLimit, std::optional<double>(1078000));

        // A range the user typed stays.
        f.typeQuotes("930000", "960000", "5000");
        fields = f.window->project().fields();
        fields.parameters.referencePrice = "1000000";
        f.window->project().setFields(fields);
        f.window->analyse();
        QTest::qWait(20);
        QCOMPARE(to->text(), QStringLiteral("960000"));

        // A change of method while in view brings its fields.
        f.useMethod("group-median");
        QTRY_VERIFY(f.page().methodField(QStringLiteral("C")) != nullptr);
        QVERIFY(child<QLineEdit>(f.page(), "kFactorsField")->isHidden());
    }

    void aRunIsCancelledWithANoteWhenTheProjectChangesUnderIt() {
        Fixture f;
        f.showPage();
        f.typeEndlessRun();
        QSignalSpy ended(&f.page(), &StrategyPage::runEnded);
        child<QPushButton>(f.page(), "startButton")->click();
        QVERIFY(f.page().running());
        // Editing a price during the run ends it without a result, and the status asks the user to
        // start again.
        f.window->sheet().setText(evaluation::kPriceColumn, 5, "941000");
        QVERIFY(ended.wait(20000));
        QVERIFY(!f.page().running());
        QVERIFY(!f.page().result().has_value());
        QCOMPARE(child<QLabel>(f.page(), "statusLabel")->text(),
                 QStringLiteral("项目已更改，分析已取消，请重新开始分析"));
        QVERIFY(f.host.errors.isEmpty());
    }

    void theLastInputsAreRememberedInTheSettingsFile() {
        Fixture f;
        const QString ini = f.dir.filePath(QStringLiteral("CONFIG.ini"));
        // The file already holds a [System] section; after the run its bytes must still begin with
        // it unchanged.
        const std::string system = "[System]\r\nRowHigh=25\r\nFontSize=12\r\n";
        storage::writeFileAtomically(QFile::encodeName(ini).toStdString(), system);
        f.page().setSettingsPath(ini);
        f.typeQuotes("930000", "960000", "10000");
        f.type("kFactorsField", "0.95:1.00:0.01");
        child<QLineEdit>(f.page(), "limitReductionsField")->setText(QStringLiteral("2，3"));  // keyClicks types Latin-1 only
        f.type("basePriceRulesField", "0 4");
        f.type("spreadField", "2.5");
        child<QSpinBox>(f.page(), "drawsField")->setValue(300);
        QVERIFY(f.runAndWait());
        const std::string bytes = storage::readWholeFile(QFile::encodeName(ini).toStdString());
        QCOMPARE(bytes.substr(0, system.size()), system);

        // A second window reading the same file shows the last inputs, an empty field for any
        // never typed, and a count worked out from the restored K list.
        Fixture again;
        again.page().setSettingsPath(ini);
        QCOMPARE(child<QLineEdit>(again.page(), "kFactorsField")->text(), QStringLiteral("0.95:1.00:0.01"));
        QCOMPARE(child<QLineEdit>(again.page(), "limitReductionsField")->text(), QStringLiteral("2，3"));
        QCOMPARE(child<QLineEdit>(again.page(), "warningReductionsField")->text(), QString());
        QCOMPARE(child<QLineEdit>(again.page(), "basePriceRulesField")->text(), QStringLiteral("0 4"));
        QCOMPARE(child<QLineEdit>(again.page(), "spreadField")->text(), QStringLiteral("2.5"));
        QCOMPARE(child<QSpinBox>(again.page(), "drawsField")->value(), 300);
        QCOMPARE(child<QLabel>(again.page(), "kFactorsCount")->text(), QStringLiteral("(6 个)"));
    }
};

BIDSIM_QTEST(StrategyPageTest)
#include "strategy_page_test.moc"
