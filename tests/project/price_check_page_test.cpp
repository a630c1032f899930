// The price pattern page of a project window, driven as a user drives it:
// the findings of the sheet, choosing one to see its rows on the sheet, the
// page following the sheet, and thresholds edited and remembered.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/modal_answers.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/sheet.h"
#include "project_window_fixture.h"
#include "project/grid_view.h"
#include "project/price_check_page.h"
#include "project/price_finding_model.h"
#include "project/project_window.h"
#include "storage/price_check_settings.h"

using namespace bidsim;
using project::PriceCheckPage;
using project::PriceFindingModel;
using project::ProjectWindow;
using testing::FakeProjectHost;
using testing::ModalAnswers;

namespace {

// Eight bids: rows 2, 4, 6 and 8 step by 123,457 元 from 1,000,000; the
// others follow no pattern. The upper limit is 1,200,000, so row 2 alone is
// below 85 % of it.
struct Fixture : testing::ProjectWindowFixture {
    Fixture() {
        grid::Grid& sheet = openWindow().sheet();
        const char* prices[] = {"1650321", "1000000", "1811977", "1123457",
                                "2046513", "1246914", "2333009", "1370371"};
        for (const char* price : prices) {
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, "单位" + std::to_string(row));
            sheet.setText(evaluation::kPriceColumn, row, price);
        }
        evaluation::ProjectFields fields = window->project().fields();
        fields.parameters.referencePrice = "1200000";
        fields.parameters.limitReduction = "0";
        window->project().setFields(fields);
        page().setSettingsPath(settingsPath());
        window->resize(1100, 760);
        window->show();
        window->showPage(ProjectWindow::PriceCheckPageIndex);
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("CONFIG.ini")); }
    PriceCheckPage& page() const { return *window->priceCheckPage(); }
    PriceFindingModel& model() const { return *page().findings(); }
    QStringList column(int col) const {
        QStringList texts;
        for (int row = 0; row < model().rowCount(); ++row) texts << model().index(row, col).data().toString();
        return texts;
    }
    void choose(int findingRow) const {
        const QModelIndex index = model().index(findingRow, PriceFindingModel::TextColumn);
        QTest::mouseClick(page().table()->viewport(), Qt::LeftButton, {},
                          page().table()->visualRect(index).center());
    }
    // The sheet rows the view shows selected, in order.
    QList<int> viewSelectedRows() const {
        QList<int> rows;
        const auto* view = window->sheetView();
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
            const int row = view->gridModel()->gridRow(index.row());
            if (!rows.contains(row)) rows << row;
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void edit(const char* field, const QString& text) const {
        auto* line = page().thresholdField(QString::fromLatin1(field));
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
};

}  // namespace

class PriceCheckPageTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheFindingsWithTheirKindRowsAndText() {
        Fixture f;
        auto* tabs = f.window->findChild<QTabWidget*>(QStringLiteral("Pagectl"));
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->tabText(ProjectWindow::PriceCheckPageIndex), QStringLiteral("报价分析"));
        QCOMPARE(f.column(PriceFindingModel::KindColumn), (QStringList{"等差数列", "异常低价"}));
        QCOMPARE(f.column(PriceFindingModel::RowsColumn), (QStringList{"2、4、6、8", "2"}));
        QCOMPARE(f.column(PriceFindingModel::TextColumn),
                 (QStringList{"第2、4、6、8行报价呈等差数列，公差约123,457元（偏差≤2%）",
                              "第2行报价为最高限价的83.33%，低于85%，属异常低价"}));
        QVERIFY(f.page().notes()->text().contains(QStringLiteral("最高限价：1200000元")));
        QVERIFY(f.host.errors.isEmpty());
    }

    void choosingAFindingSelectsItsRowsOnTheSheet() {
        Fixture f;
        f.choose(0);
        QCOMPARE(f.window->currentPage(), int(ProjectWindow::EvaluationPageIndex));
        QCOMPARE(f.viewSelectedRows(), (QList<int>{2, 4, 6, 8}));
        QCOMPARE(f.window->sheet().currentRow(), 2);
        // Rows apart are no selection a row command could act on: the grid
        // holds the first row alone, and a command shows that again.
        QCOMPARE(f.window->sheet().selection().top, 2);
        QCOMPARE(f.window->sheet().selection().bottom, 2);
        f.window->sheetView()->endEdit();
        QCOMPARE(f.viewSelectedRows(), (QList<int>{2}));
    }

    void followsTheSheetAndChoosesAdjacentRowsAsTheSelection() {
        Fixture f;
        // Row 4 now repeats row 3: equal prices in adjacent rows, and the series is broken.
        f.window->sheet().setText(evaluation::kPriceColumn, 4, "1811977");
        QTRY_COMPARE(f.column(PriceFindingModel::KindColumn), (QStringList{"报价相同", "异常低价"}));
        f.choose(0);
        QCOMPARE(f.viewSelectedRows(), (QList<int>{3, 4}));
        QCOMPARE(f.window->sheet().selection().top, 3);
        QCOMPARE(f.window->sheet().selection().bottom, 4);
        f.window->sheetView()->endEdit();
        QCOMPARE(f.viewSelectedRows(), (QList<int>{3, 4}));

        // Hidden, the page checks again when shown.
        f.window->sheet().setText(evaluation::kPriceColumn, 2, "1100000");
        f.window->showPage(ProjectWindow::PriceCheckPageIndex);
        QCOMPARE(f.column(PriceFindingModel::KindColumn), (QStringList{"报价相同"}));
    }

    void thresholdsAreEditedCheckedAndRemembered() {
        Fixture f;
        f.edit("runLength", QStringLiteral("5"));
        QCOMPARE(f.column(PriceFindingModel::KindColumn), (QStringList{"异常低价"}));
        f.edit("lowRatio", QStringLiteral("90"));
        QCOMPARE(f.column(PriceFindingModel::TextColumn),
                 (QStringList{"第2行报价为最高限价的83.33%，低于90%，属异常低价"}));
        const evaluation::PriceCheckThresholds kept =
            storage::readPriceCheckThresholds(f.settingsPath().toStdString());
        QCOMPARE(kept.runLength, 5);
        QCOMPARE(kept.lowRatio.millionths, std::int64_t{90'000'000});

        // A value the threshold cannot take is refused and the field shows the one in force.
        ModalAnswers answers;
        answers.click(QMessageBox::Ok);
        f.edit("tolerance", QStringLiteral("abc"));
        QCOMPARE(answers.seen.size(), std::size_t(1));
        QVERIFY(answers.seen[0].text.contains(QStringLiteral("abc")));
        QCOMPARE(f.page().thresholdField(QStringLiteral("tolerance"))->text(), QStringLiteral("2"));

        // A new window of the program reads the thresholds back.
        Fixture again;
        again.page().setSettingsPath(f.settingsPath());
        QCOMPARE(again.page().thresholdField(QStringLiteral("runLength"))->text(), QStringLiteral("5"));
        QTRY_COMPARE(again.column(PriceFindingModel::KindColumn), (QStringList{"异常低价"}));
    }
};

BIDSIM_QTEST(PriceCheckPageTest)
#include "price_check_page_test.moc"
