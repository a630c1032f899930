// The Qt model and view over grid::Grid: Qt's model contract through every kind
// of grid change, the cell presentation, editing, and the view's sync with the
// grid's current cell and selection.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "grid/grid.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/std_text.h"

using bidsim::grid::CellRange;
using bidsim::grid::Grid;
using bidsim::project::GridTableModel;
using bidsim::project::GridView;

namespace {

// A 4-column grid with a header row and a numbering column; cell (c, r) holds "c:r".
void fill(Grid& grid) {
    // Fixed rows and columns are filled as well, so the header row and the numbering column hold
    // "c:r" texts like every other cell and a wrong offset in the model shows up as a wrong text.
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c) grid.setText(c, r, std::to_string(c) + ":" + std::to_string(r));
}

// Every model cell shows the text of the grid cell it stands for.
void expectModelMatchesGrid(const GridTableModel& model, const Grid& grid) {
    // The model leaves out the fixed rows and columns, so model cell (r, c) stands for grid cell
    // (c + fixedCols, r + fixedRows); the grid takes column first and the model row first, e.g.
    // model index (0, 1) is grid cell (2, 1) in a grid with one fixed row and column.
    QCOMPARE(model.rowCount(), grid.rowCount() - grid.fixedRows());
    QCOMPARE(model.columnCount(), grid.colCount() - grid.fixedCols());
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(model.index(r, c).data().toString(), bidsim::project::fromStd(grid.text(c + grid.fixedCols(), r + grid.fixedRows())));
}

}  // namespace

class GridTableModelTest : public QObject {
    Q_OBJECT

private slots:
    // Each data row picks one case of the switch below; resetAllowed is true only for the column
    // count, a batch and the fixed rows, where the model may answer with modelReset, while every
    // other change must be announced with finer signals.
    void modelContractHoldsThroughEveryKindOfChange_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("resetAllowed");
        QTest::newRow("cell text") << 0 << false;
        QTest::newRow("insert in the middle") << 1 << false;
        QTest::newRow("append") << 2 << false;
        QTest::newRow("delete in the middle") << 3 << false;
        QTest::newRow("delete cut at the last row") << 4 << false;
        QTest::newRow("row count down and up") << 5 << false;
        QTest::newRow("reorder") << 6 << false;
        QTest::newRow("column count") << 7 << true;
        QTest::newRow("batch of changes") << 8 << true;
        QTest::newRow("fixed rows") << 9 << true;
        QTest::newRow("delete everything but the header") << 10 << false;
    }

    // Grid(4, 8, 1, 1) gives 4 columns and 8 rows with one fixed row and column, so the model
    // starts with 7 rows and 3 columns.
    void modelContractHoldsThroughEveryKindOfChange() {
        QFETCH(int, change);
        QFETCH(bool, resetAllowed);
        Grid grid(4, 8, 1, 1);
        fill(grid);
        GridTableModel model(grid);
        // Created before the change so that it watches every signal the change sends; with QtTest
        // reporting, a broken model contract fails this test at once.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spy starts after the model is built, so it counts only resets caused by the change
        // itself.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        switch (change) {
        case 0: grid.setText(2, 3, "changed"); break;
        case 1: grid.insertRows(3, 2); break;
        case 2: grid.appendRow(); break;
        // Two-argument deleteRows takes a start and a count here: grid rows 2..4 go, which are
        // model rows 1..3.
        case 3: grid.deleteRows(2, 3); break;
        // Ten rows from row 6 of an 8-row grid runs past the end, so only the rows that exist may
        // be announced as removed.
        case 4: grid.deleteRows(6, 10); break;
        case 5:
            // Shrinking to 3 rows and growing to 6 must be told as a removal and an insertion, not
            // as a reset.
            grid.setRowCount(3);
            grid.setRowCount(6);
            break;
        // Reorders the seven rows below the header into reverse order, leaving the header row
        // where it is.
        case 6: grid.reorderRows(1, {7, 6, 5, 4, 3, 2, 1}); break;
        case 7: grid.setColCount(6); break;
        case 8: {
            // The braces end the batch at the break, so whatever the batch announces has been sent
            // before the checks below run.
            bidsim::grid::UpdateBatch batch(grid);
            grid.setRowCount(1);
            grid.appendRow();
            grid.setText(1, 1, "new");
            break;
        }
        // A second fixed row takes grid row 1 out of the model, which shifts every model row.
        case 9: grid.setFixedRows(2); break;
        // Only the header row is left, so the model must end up with no rows at all.
        case 10: grid.deleteRows(1, 7); break;
        }
        if (!resetAllowed) QCOMPARE(resets.count(), 0);
        expectModelMatchesGrid(model, grid);
    }

    void insertionAndRemovalAreAnnouncedAsSuch() {
        Grid grid(3, 5, 1, 1);
        fill(grid);
        GridTableModel model(grid);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        grid.insertRows(2, 3);  // grid rows 2..4 are model rows 1..3
        QCOMPARE(inserted.count(), 1);
        // rowsInserted carries (parent, first, last): the three inserted grid rows 2..4 are
        // reported as model rows 1..3.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 3);
        // After the insertion the grid has 8 rows; grid rows 5 and 6 are model rows 4 and 5.
        grid.deleteRows(5, 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 4);
        QCOMPARE(removed.at(0).at(2).toInt(), 5);
        // Grid cell (2, 1) is model cell (0, 1), and dataChanged must name only that cell as both
        // its top-left and bottom-right.
        grid.setText(2, 1, "x");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(0, 1));
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(0, 1));
    }

    void aSingleChangeInALargeGridTouchesOneCell() {
        // 100001 grid rows are 100000 model rows; the test checks that one edit and one append are
        // not told as a reset or as a change over every row.
        Grid grid(7, 100001, 1, 1);
        GridTableModel model(grid);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        grid.setText(2, 50000, "1200000");
        grid.appendRow();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed.count(), 1);
        // Grid row 50000 minus the fixed row is model row 49999, and grid column 2 is model column
        // 1.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(49999, 1));
        QCOMPARE(inserted.count(), 1);
        // The append brings the model from 100000 to 100001 rows.
        QCOMPARE(model.rowCount(), 100001);
    }

    void commandsOverManyRowsAreAnnouncedOnce_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("dataChanges");
        QTest::addColumn<int>("removals");
        QTest::addColumn<int>("layoutChanges");
        // Each command over many rows must send exactly one signal of its own kind and none of the
        // others, besides no reset.
        QTest::newRow("a run's batch of texts and colours") << 0 << 1 << 0 << 0;
        QTest::newRow("deleting a thousand rows") << 1 << 0 << 1 << 0;
        QTest::newRow("sorting every row") << 2 << 0 << 0 << 1;
    }

    void commandsOverManyRowsAreAnnouncedOnce() {
        QFETCH(int, command);
        QFETCH(int, dataChanges);
        QFETCH(int, removals);
        QFETCH(int, layoutChanges);
        Grid grid(7, 10001, 1, 1);
        GridTableModel model(grid);
        // A view is attached so that its own handling of the signals, such as row heights, runs
        // under the same commands.
        GridView view;
        view.setGridModel(&model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        switch (command) {
        case 0: {
            bidsim::grid::UpdateBatch batch(grid);
            // Thirty thousand edits (text, colour and style on each of 10000 rows) made inside one
            // batch are expected to arrive as a single dataChanged.
            for (int row = 1; row < grid.rowCount(); ++row) {
                grid.setText(3, row, "98.50");
                grid.setCellFontColor(1, row, bidsim::grid::rgb(0, 128, 0));
                grid.setCellFontStyle(1, row, bidsim::grid::kFontStrikeOut);
            }
            break;
        }
        case 1: grid.deleteRows(5000, 1000); break;
        case 2: {
            std::vector<int> order(10000);
            // order runs 10000, 9999 … 1 (i = 0 gives 10000, i = 9999 gives 1), reversing every
            // data row, which must come as one layoutChanged.
            for (int i = 0; i < 10000; ++i) order[static_cast<std::size_t>(i)] = 10000 - i;
            grid.reorderRows(1, order);
            break;
        }
        }
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed.count(), dataChanges);
        QCOMPARE(removed.count(), removals);
        QCOMPARE(layouts.count(), layoutChanges);
        expectModelMatchesGrid(model, grid);
    }

    void cellsShowTheirTextColourFontAndAlignment() {
        Grid grid(4, 3, 1, 1);
        // Text in the fixed header row becomes the horizontal header of model column 0.
        grid.setText(1, 0, "投标单位名称");
        grid.setText(2, 1, "1200000.50");
        grid.setCellFontColor(2, 1, bidsim::grid::rgb(0, 128, 0));
        grid.setCellFontStyle(1, 1, bidsim::grid::kFontStrikeOut);
        bidsim::grid::CellStyle right;
        right.horzAlign = bidsim::grid::HorzAlign::Right;
        right.setMask = bidsim::grid::kSetsAlignment;
        // setMask marks the alignment as the only part this column style sets; grid column 2 is
        // model column 1.
        grid.setColStyle(2, right);
        grid.setCellFontColor(3, 2, 0xFF00000Du);  // the system highlight colour
        GridTableModel model(grid);

        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1200000.50"));
        QCOMPARE(model.index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));
        // A cell with no colour of its own gives no ForegroundRole value, so the view keeps its
        // default text colour.
        QVERIFY(!model.index(0, 0).data(Qt::ForegroundRole).isValid());  // no colour of its own
        QCOMPARE(model.index(1, 2).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QApplication::palette().color(QPalette::Highlight));
        QVERIFY(model.index(0, 0).data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(!model.index(0, 1).data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        // Columns without an alignment of their own are left-aligned.
        QVERIFY(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("投标单位名称"));
        // The vertical header numbers model rows from 1, which equals their grid row number with
        // one fixed row.
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
    }

    void editingStoresExactlyTheTypedText() {
        Grid grid(3, 3, 1, 1);
        GridTableModel model(grid);
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        for (const QString& typed : {QStringLiteral("1200000.50"), QStringLiteral("1,200,000"), QStringLiteral(" 0012 "),
                                     QStringLiteral("1E5"), QStringLiteral("备注：联合体")}) {
            // Model (1, 1) is grid (2, 2); each typed text, including thousands separators,
            // padding zeros, spaces, an exponent or non-numeric text, must be stored unchanged.
            QVERIFY(model.setData(model.index(1, 1), typed));
            QCOMPARE(bidsim::project::fromStd(grid.text(2, 2)), typed);
        }
    }

    void viewFollowsTheGridLayout() {
        Grid grid(4, 4, 1, 1);
        // Grid column 0 is the numbering column, which the model leaves out, so its width of 40
        // never reaches the view while grid column 1's 250 becomes model column 0's width.
        grid.setColWidth(0, 40);
        grid.setColWidth(1, 250);
        // Hidden grid column 3 is model column 2.
        grid.setColHidden(3, true);
        grid.setDefaultRowHeight(22);
        // Grid row 2 is model row 1; every other row keeps the default height of 22.
        grid.setRowHeight(2, 40);
        GridTableModel model(grid);
        GridView view;
        view.setGridModel(&model);
        QCOMPARE(view.columnWidth(0), 250);
        QVERIFY(view.isColumnHidden(2));
        QCOMPARE(view.rowHeight(0), 22);
        QCOMPARE(view.rowHeight(1), 40);
        // A row with its own height keeps it when rows are inserted above it.
        grid.insertRows(1, 1);
        QCOMPARE(view.rowHeight(2), 40);
        QCOMPARE(view.rowHeight(1), 22);
        grid.deleteRows(1, 2);  // the rows above it go: it moves up to model row 0
        QCOMPARE(view.rowHeight(0), 40);
        QCOMPARE(view.rowHeight(1), 22);
        // Reordered rows take their heights along.
        grid.reorderRows(1, {2, 1});
        QCOMPARE(view.rowHeight(0), 22);
        QCOMPARE(view.rowHeight(1), 40);
        // The user drags a column border: the grid takes the width.
        view.horizontalHeader()->resizeSection(1, 120);
        QCOMPARE(grid.colWidth(2), 120);
    }

    void rowHeightsHoldWhenMostRowsHaveTheirOwn() {
        // As in files that give every row a height: mostly one size, some taller.
        Grid grid(3, 9, 1, 1);
        grid.setDefaultRowHeight(19);
        // Rows 3 and 6 get 30 and rows 1, 2, 4, 5, 7 and 8 get 21, so 21 is the common height and
        // the grid default 19 is used by none of them.
        for (int row = 1; row < 9; ++row) grid.setRowHeight(row, row % 3 == 0 ? 30 : 21);
        GridTableModel model(grid);
        GridView view;
        view.setGridModel(&model);
        // Compares every model row with the grid row one below it, the one fixed row accounting
        // for the offset.
        const auto expectHeightsOfGrid = [&] {
            QCOMPARE(view.model()->rowCount(), grid.rowCount() - 1);
            for (int row = 0; row < view.model()->rowCount(); ++row) QCOMPARE(view.rowHeight(row), grid.rowHeight(row + 1));
        };
        expectHeightsOfGrid();
        // Inserted rows have no height of their own: the grid's default, not the common one.
        grid.insertRows(2, 2);
        // New grid rows 2 and 3 are model rows 1 and 2 and must show the grid's default 19, not
        // the 21 most rows have.
        QCOMPARE(view.rowHeight(1), 19);
        expectHeightsOfGrid();
        grid.deleteRows(1, 4);
        expectHeightsOfGrid();
        std::vector<int> reversed;
        // Lists the data rows from the last down to row 1, reversing them all.
        for (int row = grid.rowCount() - 1; row >= 1; --row) reversed.push_back(row);
        grid.reorderRows(1, reversed);
        expectHeightsOfGrid();
        // One row back to another size re-applies them all.
        grid.setRowHeight(3, 50);
        expectHeightsOfGrid();
    }

    void rowNumbersOfEveryLengthFitTheirHeader() {
        Grid grid(3, 100001, 1, 1);
        GridTableModel model(grid);
        GridView view;
        view.setGridModel(&model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Scrolling to the bottom brings the six-digit row number 100000 into view, the widest the
        // header has to show.
        view.scrollToBottom();
        QApplication::processEvents();
        const int widest = view.verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("100000"));
        // The header must be wider than the widest row number's text in its own font.
        QVERIFY(view.verticalHeader()->width() > widest);
        // A bigger font is measured anew.
        QFont big = view.font();
        big.setPixelSize(40);
        // Events are processed after the font change so that the header can measure the numbers
        // anew before the check.
        view.setFont(big);
        QApplication::processEvents();
        QVERIFY(view.verticalHeader()->width() > QFontMetrics(big).horizontalAdvance(QStringLiteral("100000")));
        // The row header still selects whole rows.
        QVERIFY(view.verticalHeader()->sectionsClickable());
    }

    void currentCellAndSelectionStayInStepBothWays() {
        Grid grid(5, 6, 1, 1);
        GridTableModel model(grid);
        GridView view;
        view.setGridModel(&model);

        // Grid column 2, row 3 is model row 2, column 1.
        grid.setCurrentCell(2, 3);
        QCOMPARE(view.currentIndex(), model.index(2, 1));
        // Nine expected indexes show the range as columns 1..3 by rows 2..4, i.e. {left, top,
        // right, bottom}.
        grid.setSelection(CellRange{1, 2, 3, 4});
        QCOMPARE(view.selectionModel()->selectedIndexes().size(), 9);

        // A click makes the cell current and shrinks the grid's selection to that single cell:
        // model (4, 3) is grid column 4, row 5.
        view.setCurrentIndex(model.index(4, 3));  // the user clicks a cell
        QCOMPARE(grid.currentCol(), 4);
        QCOMPARE(grid.currentRow(), 5);
        QCOMPARE(grid.selection(), (CellRange{4, 5, 4, 5}));

        view.selectionModel()->select(QItemSelection(model.index(1, 0), model.index(3, 3)),
                                      QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current index without touching the selection just made, so the grid
        // keeps rows 2..4 by columns 1..4 and its current row becomes model row 1 plus one.
        view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(grid.selection(), (CellRange{1, 2, 4, 4}));
        QCOMPARE(grid.currentRow(), 2);

        // Rows deleted under the selection: the grid's clamped cell is what the view shows.
        grid.deleteRows(2, 4);
        // indexForCell maps the grid's cell to a model index, so the check holds whatever cell the
        // grid clamps to.
        QCOMPARE(view.currentIndex(), model.indexForCell(grid.currentCol(), grid.currentRow()));
    }

    void mouseButtonsOverTheCellsAreReported() {
        Grid grid(3, 4, 1, 1);
        GridTableModel model(grid);
        GridView view;
        view.setGridModel(&model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy pressed(&view, &GridView::mouseButtonPressed);
        const QPoint cell = view.visualRect(model.index(1, 1)).center();
        // Only presses are reported: a right press and release followed by a left click give two
        // signals, right then left.
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, cell);
        QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, cell);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(pressed.at(1).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
        // The left click also makes the clicked cell current: model row 1 is grid row 2.
        QCOMPARE(grid.currentRow(), 2);
    }
};

BIDSIM_QTEST(GridTableModelTest)
#include "grid_table_model_test.moc"
