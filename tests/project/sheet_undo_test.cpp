// Undo and redo through every command that changes a project's sheet, the
// reading of typed prices, and copy and paste with spreadsheets.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <tuple>
#include <vector>

#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "fake_project_host.h"
#include "project/bidder_pick_list.h"
#include "project/evaluation_page.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_window.h"
#include "project/result_chart.h"
#include "project/result_chart_page.h"
#include "project/std_text.h"
#include "storage/grid_stream.h"

using namespace bidsim;
using evaluation::kFirmColumn;
using evaluation::kPriceColumn;
using evaluation::kRemarkColumn;
using evaluation::kValidityColumn;
using project::ProjectWindow;
using testing::FakeProjectHost;
using testing::ModalAnswers;

namespace {

// The six firm names written to the bidder file. After extraction they become sheet rows 1 to 6,
// which is why other tests expect rows up to 6.
const QStringList kFirms{"甲建设公司", "乙建工集团", "丙路桥公司", "丁市政公司", "戊安装公司", "己园林公司"};

// The fixture is read from the directory named by BIDSIM_TEST_DATA_DIR. A missing file stops the
// whole run with qFatal instead of failing a single test.
QByteArray clipboardFixture(const char* name) {
    QFile file(qEnvironmentVariable("BIDSIM_TEST_DATA_DIR") + QStringLiteral("/clipboard/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("no clipboard fixture %s", name);
    return file.readAll();
}

// Everything a step may change: every cell with its format, the results as
// the project holds and the page shows them, and the chart.
using CellState = std::tuple<std::string, grid::Color, grid::StyleId, grid::FontId>;
// Compared with the defaulted ==, so every cell's text, colour, style and font, every result, the
// shown fields and the chart must all match.
struct WindowState {
    std::vector<std::vector<CellState>> cells;
    std::vector<std::string> results;
    QStringList shownResults;
    // Left empty when the project has no chart, which tells "never analysed" apart from an
    // analysis that produced no points.
    std::optional<std::vector<evaluation::ChartPoint>> chart;
    bool operator==(const WindowState&) const = default;
};

struct Fixture {
    // Declared first so it is destroyed last, after the window that was opened on the file inside
    // it.
    QTemporaryDir dir;
    FakeProjectHost host;
    std::unique_ptr<ProjectWindow> window;

    Fixture() {
        grid::Grid registry(3, 1 + static_cast<int>(kFirms.size()), 1, 1);
        // Names go into column 1 of rows 1 to 6; row 0 is left unwritten.
        for (int i = 0; i < kFirms.size(); ++i) registry.setText(1, i + 1, kFirms[i].toStdString());
        const QString path = dir.filePath(QStringLiteral("BidUnit.but"));
        storage::saveGridToFile(registry, QFile::encodeName(path).toStdString());
        window = std::make_unique<ProjectWindow>(host, path);
        // The window's sheet is set up fresh after the window is built.
        evaluation::setUpNewSheet(window->sheet(), evaluation::SheetSettings{});
    }

    grid::Grid& sheet() { return window->sheet(); }
    QUndoStack& stack() { return *window->undoStack(); }
    QString text(int col, int row) { return bidsim::project::fromStd(sheet().text(col, row)); }
    QStringList column(int col) {
        QStringList out;
        // Row 0 is skipped, so the list holds only bid rows.
        for (int row = 1; row < sheet().rowCount(); ++row) out << text(col, row);
        return out;
    }
    // Edits go through the view model's setData, the same route as typing in the view, so price
    // parsing, refusal and undo steps all apply. Returns false when the value is refused.
    bool type(int col, int row, const QString& typed) {
        auto* model = window->sheetView()->gridModel();
        return model->setData(model->indexForCell(col, row), typed);
    }
    template <typename T>
    T* child(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no child %s", name);
        return found;
    }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    // The text is placed on the system clipboard and then pasted through the window, as a user
    // paste would be.
    void pasteText(const QByteArray& text) {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        window->paste();
    }
    WindowState state() {
        WindowState s;
        // Row 0 is included, so header changes are caught too.
        for (int row = 0; row < sheet().rowCount(); ++row) {
            std::vector<CellState> line;
            for (int col = 0; col < sheet().colCount(); ++col) {
                const grid::CellView c = sheet().cell(col, row);
                line.emplace_back(c.text, c.fontColor, c.style, c.font);
            }
            s.cells.push_back(line);
        }
        const evaluation::Results r = window->project().results();
        // The last two entries are left empty, so only the six listed results are compared.
        s.results = {r.upperLimit, r.warningValue, r.basePrice, r.awardFigure, r.awardCaption, r.validCount, {}, {}};
        // The line edits' text is recorded so the page's display must agree with the project after
        // each undo and redo.
        for (const char* field : {"TxtHightCost", "TxtMidCost", "TxtStandCost", "Txtmark"})
            s.shownResults << child<QLineEdit>(field)->text();
        // The chart's points are copied out, so a later run cannot change a state already
        // recorded.
        if (const auto& chart = window->project().chart()) s.chart = *chart;
        return s;
    }
    // Filled in directly. These edits add no undo step, as the first step's count check of 1
    // shows.
    void enterParameters() {
        for (auto [field, value] : {std::pair{"TxtBdj", "100"}, {"TxtXjXf", "5"}, {"TxtCbXf", "5"}, {"TxtUp", "2"},
                                    {"TxtDown", "4"}})
            child<QLineEdit>(field)->setText(QString::fromLatin1(value));
        child<QComboBox>("CBoxCost")->setCurrentIndex(0);
        child<QComboBox>("CBoxNorm")->setCurrentIndex(0);
    }
};

}  // namespace

class SheetUndoTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandIsOneStepThatUndoesAndRedoes() {
        Fixture f;
        f.enterParameters();
        std::vector<WindowState> states{f.state()};
        QStringList names;
        // Each command must add exactly one entry with the given undo text. states holds the
        // starting state plus one per earlier step, so the third command must leave a count of 3.
        auto step = [&](const QString& name, const std::function<void()>& command) {
            command();
            QCOMPARE(f.stack().count(), int(states.size()));
            QCOMPARE(f.stack().undoText(), name);
            states.push_back(f.state());
            names << name;
        };
        step("提取投标单位", [&] {
            f.click("BtnCheckall");
            // Checking all bidders and extracting them fills rows 1 to 6, and the pair counts as
            // one step.
            f.click("BtnDistill");
        });
        step("粘贴", [&] {
            f.sheet().setCurrentCell(kPriceColumn, 1);
            // Five prices fill rows 1 to 5 from the current cell. Row 6 is typed in the next step.
            f.pasteText("96\r\n90\r\n88\r\n85\r\n70\r\n");
        });
        step("修改报价", [&] { QVERIFY(f.type(kPriceColumn, 6, QStringLiteral("91"))); });
        step("修改备注", [&] { QVERIFY(f.type(kRemarkColumn, 2, QStringLiteral("联合体"))); });
        step("分析", [&] { f.click("BtnSum"); });
        // Row 3 must be marked "Yes" by the analysis before the deposing step changes it.
        QCOMPARE(f.text(kValidityColumn, 3), QStringLiteral("Yes"));
        QVERIFY(f.window->project().chart());
        step("设为废标", [&] {
            f.sheet().setSelection(grid::CellRange{1, 2, 3, 3});
            f.click("BtnDepose");
        });
        step("取消废标", [&] {
            f.sheet().setCurrentCell(kFirmColumn, 3);
            f.window->restoreBids();
        });
        step("升序排序", [&] { f.click("BtnTaxis"); });
        step("降序排序", [&] { f.window->sortDescending(); });
        step("删除投标单位", [&] {
            f.sheet().setSelection(grid::CellRange{1, 1, 6, 2});
            // The deletion asks for confirmation; Yes is queued, and allAnswered confirms the box
            // appeared.
            ModalAnswers answers;
            answers.click(QMessageBox::Yes);
            f.window->deleteBids();
            QVERIFY(answers.allAnswered());
        });
        step("增加投标单位", [&] { f.window->appendBidder(QStringLiteral("新单位")); });
        step("修改报价", [&] { QVERIFY(f.type(kPriceColumn, 5, QStringLiteral("89"))); });
        step("分析", [&] {
            ModalAnswers answers;
            f.click("BtnSum");
            // The second analysis must raise no message box. If one appears, its text becomes the
            // failure message.
            QVERIFY2(answers.seen.empty(), answers.seen.empty() ? "" : qPrintable(answers.seen[0].text));
        });

        // Back to the beginning, one step at a time, and forth again.
        for (int i = int(states.size()) - 2; i >= 0; --i) {
            f.stack().undo();
            QVERIFY2(f.state() == states[size_t(i)], qPrintable(QStringLiteral("undo of %1").arg(names[i])));
        }
        // After undoing every step, nothing is left to undo.
        QVERIFY(!f.stack().canUndo());
        for (size_t i = 1; i < states.size(); ++i) {
            f.stack().redo();
            // Redo i restores states[i]; its name is names[i - 1], the step that produced that
            // state.
            QVERIFY2(f.state() == states[i], qPrintable(QStringLiteral("redo of %1").arg(names[int(i) - 1])));
        }
        // Nothing may have been reported to the host during the whole run.
        QVERIFY(f.host.errors.isEmpty());
    }

    void undoAndRedoOfARunShowExactlyThatRunsChart() {
        Fixture f;
        f.enterParameters();
        f.click("BtnCheckall");
        f.click("BtnDistill");
        f.sheet().setCurrentCell(kPriceColumn, 1);
        f.pasteText("96\r\n90\r\n88\r\n85\r\n93\r\n92\r\n");
        // Describes the page chart's points as "x:y:label" so whole charts can be compared as
        // lists.
        const auto shown = [&] {
            QStringList labels;
            for (const project::ChartPoint& p : f.window->chartPage()->chart().points())
                labels << QStringLiteral("%1:%2:%3").arg(p.x).arg(p.y).arg(p.label);
            return labels;
        };
        const QStringList none = shown();
        // Before any analysis the project holds no chart.
        QVERIFY(!f.window->project().chart());

        const auto analyse = [&] {
            ModalAnswers answers;
            f.click("BtnSum");
            QVERIFY2(answers.seen.empty(), answers.seen.empty() ? "" : qPrintable(answers.seen[0].text));
        };
        analyse();
        const evaluation::Project::Chart first = f.window->project().chart();
        QVERIFY(first && !first->empty());
        const QStringList firstShown = shown();
        // Returns the label of the point whose x is the row, or an empty string if there is none.
        const auto labelOfRow = [](const evaluation::Project::Chart& chart, int row) {
            for (const evaluation::ChartPoint& p : *chart)
                if (p.x == row) return p.label;
            return std::string();
        };
        QCOMPARE(labelOfRow(first, 2), std::string("90"));

        // Two price edits, each its own step, between the two analyses.
        QVERIFY(f.type(kPriceColumn, 2, QStringLiteral("89.5")));
        QVERIFY(f.type(kPriceColumn, 4, QStringLiteral("86.5")));
        analyse();
        const evaluation::Project::Chart second = f.window->project().chart();
        QVERIFY(second && *second != *first);
        const QStringList secondShown = shown();
        QCOMPARE(labelOfRow(second, 2), std::string("89.5"));

        // Undoing the second run: the first run's chart itself, not one drawn from the
        // sheet, whose prices are the edited ones.
        f.stack().undo();
        QCOMPARE(f.text(kPriceColumn, 2), QStringLiteral("89.5"));
        // Compared with get(), so the undo must restore the same chart object.
        QCOMPARE(f.window->project().chart().get(), first.get());
        QCOMPARE(shown(), firstShown);
        f.stack().redo();
        QCOMPARE(f.window->project().chart().get(), second.get());
        QCOMPARE(shown(), secondShown);

        // Undoing both price edits keeps the first run's chart; undoing that run removes it.
        f.stack().undo();
        f.stack().undo();
        f.stack().undo();
        QCOMPARE(f.window->project().chart().get(), first.get());
        QCOMPARE(f.stack().undoText(), QStringLiteral("分析"));
        f.stack().undo();
        QVERIFY(!f.window->project().chart());
        QCOMPARE(shown(), none);
        // With no chart the page falls back to the placeholder title.
        QCOMPARE(f.window->chartPage()->chart().title(), QStringLiteral("TChart"));
        f.stack().redo();
        QCOMPARE(f.window->project().chart().get(), first.get());
        QCOMPARE(shown(), firstShown);
    }

    void commandsThatChangeNothingLeaveNoStep() {
        Fixture f;
        // Sorting an empty sheet and deposing with nothing to depose add no step.
        f.click("BtnTaxis");  // no bid rows
        f.click("BtnDepose");
        QCOMPARE(f.stack().count(), 0);
        f.window->appendBidder(QStringLiteral("甲"));
        f.click("BtnTaxis");  // one row is in order already
        // Typing the name the cell already holds adds no step, so the only step is the appended
        // bidder.
        QVERIFY(f.type(kFirmColumn, 1, QStringLiteral("甲")));
        QCOMPARE(f.stack().count(), 1);
    }

    void typedPricesAreReadAsWrittenOrRefused() {
        Fixture f;
        f.window->appendBidder(QStringLiteral("甲"));
        // Thousands separators are removed.
        QVERIFY(f.type(kPriceColumn, 1, QStringLiteral("1,234,567")));
        QCOMPARE(f.text(kPriceColumn, 1), QStringLiteral("1234567"));
        // Full-width digits with a leading sign and a trailing character are read down to the
        // plain number.
        QVERIFY(f.type(kPriceColumn, 1, QStringLiteral("￥１２０００００元")));
        QCOMPARE(f.text(kPriceColumn, 1), QStringLiteral("1200000"));
        // The step count is kept to show that a refused price adds no step.
        const int steps = f.stack().count();

        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        QVERIFY(!f.type(kPriceColumn, 1, QStringLiteral("1,2")));
        // QTRY_VERIFY waits until the queued Ok has answered the prompt.
        QTRY_VERIFY(answers.allAnswered());
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].title, QStringLiteral("提示"));
        // The prompt quotes the refused text.
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("“1,2”")));
        QCOMPARE(f.text(kPriceColumn, 1), QStringLiteral("1200000"));
        QCOMPARE(f.stack().count(), steps);
        // Other columns take text as typed; clearing a price is allowed.
        QVERIFY(f.type(kFirmColumn, 1, QStringLiteral(" 1,2 ")));
        QCOMPARE(f.text(kFirmColumn, 1), QStringLiteral(" 1,2 "));
        // An empty price is accepted and clears the cell.
        QVERIFY(f.type(kPriceColumn, 1, QString()));
        QCOMPARE(f.text(kPriceColumn, 1), QString());
    }

    void pastesWhatExcelAndWpsPutOnTheClipboard() {
        Fixture f;
        f.window->appendBidder(QStringLiteral("旧单位"));
        f.sheet().setCurrentCell(kFirmColumn, 1);
        // The header line is not pasted as a row. Pasting from row 1 overwrites the old bidder and
        // adds two rows, and one firm keeps the line break inside its cell.
        f.pasteText(clipboardFixture("excel_with_header.txt"));
        QCOMPARE(f.column(kFirmColumn),
                 (QStringList{"甲建设集团有限公司", "乙市政工程\n有限公司", "丙建工"}));
        QCOMPARE(f.column(kPriceColumn), (QStringList{"1234567.00", "1198000.50", "1205000"}));
        QCOMPARE(f.column(kRemarkColumn), (QStringList{"", "", ""}));  // the remark column is never pasted
        QCOMPARE(f.window->sheetView()->gridModel()->rowCount(), 3);   // the view shows the new rows

        f.sheet().setCurrentCell(kPriceColumn, 3);
        // Pasting from row 3 overwrites its price and adds rows 4 and 5, so the firm column grows
        // to five entries.
        f.pasteText(clipboardFixture("wps_price_column.txt"));
        QCOMPARE(f.column(kPriceColumn), (QStringList{"1234567.00", "1198000.50", "1250000", "1260000", "1270000.5"}));
        QCOMPARE(f.column(kFirmColumn).size(), 5);

        // Each paste is one step: the first undo restores three rows and the second the original
        // single bidder.
        f.stack().undo();
        QCOMPARE(f.column(kPriceColumn), (QStringList{"1234567.00", "1198000.50", "1205000"}));
        f.stack().undo();
        QCOMPARE(f.column(kFirmColumn), QStringList{"旧单位"});
    }

    void aRefusedPasteChangesNothing() {
        Fixture f;
        f.click("BtnCheckall");
        f.click("BtnDistill");
        const WindowState before = f.state();
        const int steps = f.stack().count();
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        f.sheet().setCurrentCell(kFirmColumn, 5);
        // The fixture's second line lands on row 6, and its price "abc" refuses the whole paste.
        f.pasteText(clipboardFixture("bad_price.txt"));
        QCOMPARE(answers.seen.size(), size_t(1));
        QCOMPARE(answers.seen[0].text, QStringLiteral("粘贴内容第2行（序号6）的报价“abc”不是数字，没有粘贴任何内容。"));
        // Nothing changed and no step was added.
        QVERIFY(f.state() == before);
        QCOMPARE(f.stack().count(), steps);
    }

    void copiedRowsAndCellsPasteBackToTheSameSheet() {
        Fixture f;
        f.click("BtnCheckall");
        f.click("BtnDistill");
        f.sheet().setCurrentCell(kPriceColumn, 1);
        // Comma-grouped prices are stored without separators; the copy check below expects "2000".
        f.pasteText("1,000\n2,000\n3,000\n4,000\n5,000\n6,000\n");
        const QStringList firms = f.column(kFirmColumn);
        const QStringList prices = f.column(kPriceColumn);

        // Whole rows: with the header line, as text and as an HTML table.
        f.sheet().setSelection(grid::CellRange{1, 2, 6, 4});
        // The copy puts both tab-separated text, starting with the header line, and an HTML table
        // on the clipboard.
        f.window->copySelection();
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->text().startsWith(QStringLiteral("序号\t投标单位名称\t报价(元)\t")));
        QVERIFY(copied->text().contains(QStringLiteral("2\t乙建工集团\t2000\t")));
        QVERIFY(copied->html().contains(QStringLiteral("<td>乙建工集团</td>")));
        // Rows 2 to 4 are overwritten. Pasting the copy back at row 2 must restore every firm and
        // price.
        for (int row : {2, 3, 4}) {
            QVERIFY(f.type(kFirmColumn, row, QStringLiteral("改")));
            QVERIFY(f.type(kPriceColumn, row, QStringLiteral("1")));
        }
        f.sheet().setCurrentCell(kFirmColumn, 2);
        f.window->paste();
        QCOMPARE(f.column(kFirmColumn), firms);
        QCOMPARE(f.column(kPriceColumn), prices);

        // A block of cells.
        f.sheet().setSelection(grid::CellRange{kFirmColumn, 5, kPriceColumn, 6});
        f.window->copySelection();
        // A block copy has no header line: tabs between cells and CRLF after each line.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("戊安装公司\t5000\r\n己园林公司\t6000\r\n"));
        QVERIFY(f.type(kPriceColumn, 6, QStringLiteral("9")));
        f.sheet().setCurrentCell(kFirmColumn, 5);
        f.window->paste();
        // Pasting the block back at row 5 undoes the edit to row 6's price.
        QCOMPARE(f.column(kPriceColumn), prices);
    }

    void selectAllSelectsEveryBidRow() {
        Fixture f;
        f.click("BtnCheckall");
        f.click("BtnDistill");
        f.window->selectAll();
        // Row 0 is left out: the selection covers only the six bid rows.
        QCOMPARE(f.sheet().selection(), (grid::CellRange{1, 1, 6, 6}));
    }
};

BIDSIM_QTEST(SheetUndoTest)
#include "sheet_undo_test.moc"
