/*
 * Tests Grid on its own. The tests cover defaults, shared fonts and styles, the fallback of colour
 * and alignment from cell to column to grid, and row reordering and deletion. They also cover
 * reset, batched observer notices, the current cell when rows go, observer registrations across
 * copies and destruction, changes of column count, and the limit on distinct styles. Recorder
 * counts each kind of notice, so a test can tell how many notices one batch of edits produced.
 */
#include "grid/grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace bidsim::grid;

namespace {

struct Recorder : GridObserver {
    int cells = 0, layouts = 0, inserted = 0, removed = 0, current = 0;
    CellRange lastRange{};
    // lastRange keeps the latest reported range so that a batch's combined range can be checked.
    void gridCellsChanged(const CellRange& r) override { ++cells; lastRange = r; }
    void gridRowsInserted(int, int) override { ++inserted; }
    void gridRowsRemoved(int, int) override { ++removed; }
    void gridLayoutChanged() override { ++layouts; }
    void gridCurrentChanged() override { ++current; }
};

}  // namespace

TEST(Grid, NewGridHasDefaultsAndPlainCells) {
    Grid g;
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.colCount(), 5);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.colWidth(3), Grid::kDefaultColWidth);
    EXPECT_EQ(g.rowHeight(2), Grid::kDefaultRowHeight);
    EXPECT_TRUE(g.cell(4, 4).isPlain());
    EXPECT_EQ(g.cellFont(1, 1).face, "宋体");
    EXPECT_TRUE(g.cellStyle(1, 1).isDefault());
}

TEST(Grid, CellsShareFontsAndStyles) {
    // Seven columns and 1000 rows, so each loop below sets every non-header row from 1 to 999.
    Grid g(7, 1000);
    Font strike = g.font();
    strike.style = kFontStrikeOut;
    CellStyle right;
    right.horzAlign = HorzAlign::Right;
    right.setMask = kSetsAlignment;
    for (int r = 1; r < 1000; ++r) {
        g.setCellFont(1, r, strike);
        g.setCellStyle(2, r, right);
    }
    // Cells given equal fonts get the same font id, so the grid stores each distinct font once; id
    // 0 is the grid's own font, so the struck font gets a non-zero id.
    EXPECT_EQ(g.cell(1, 1).font, g.cell(1, 999).font);
    EXPECT_NE(g.cell(1, 1).font, 0u);
    EXPECT_EQ(g.cell(2, 5).style, g.cell(2, 998).style);
    EXPECT_TRUE(g.cellFont(1, 500).strikeOut());
    // Setting the grid's own font back gives the shared "grid font" reference.
    g.setCellFontStyle(1, 7, 0);
    // Style 0 makes the cell's font the same as the grid font again, so it goes back to id 0.
    EXPECT_EQ(g.cell(1, 7).font, 0u);
    EXPECT_EQ(g.effectiveHorzAlign(2, 3), HorzAlign::Right);
}

TEST(Grid, EffectiveColourAndAlignmentFallBackToColumnThenGrid) {
    Grid g(3, 3);
    g.setFontColor(rgb(0, 0, 0));
    EXPECT_EQ(g.effectiveFontColor(1, 1), rgb(0, 0, 0));
    g.setColFontColor(1, rgb(0, 0, 255));
    EXPECT_EQ(g.effectiveFontColor(1, 1), rgb(0, 0, 255));
    g.setCellFontColor(1, 1, rgb(0, 128, 0));
    // The cell's own colour wins over the column's blue; the constant is the same value as rgb(0,
    // 128, 0).
    EXPECT_EQ(g.effectiveFontColor(1, 1), 0x00008000u);

    CellStyle left;
    left.horzAlign = HorzAlign::Left;
    left.setMask = kSetsAlignment;
    g.setColStyle(2, left);
    EXPECT_EQ(g.effectiveHorzAlign(2, 1), HorzAlign::Left);
    EXPECT_EQ(g.effectiveHorzAlign(2, 0), HorzAlign::General) << "fixed rows ignore column styles";
}

TEST(Grid, RowsMoveWholeAndDeleteIsCutAtTheEnd) {
    Grid g(3, 6);
    for (int r = 1; r < 6; ++r) {
        g.setText(1, r, "row" + std::to_string(r));
        g.setRowHeight(r, 20 + r);
    }
    g.setCellFontColor(2, 2, rgb(255, 0, 0));
    // Row 1 takes old row 5 together with its height of 25, while row 2 keeps its place and its
    // red cell; listing a source row twice throws invalid_argument.
    g.reorderRows(1, {5, 2, 4, 1, 3});
    EXPECT_EQ(g.text(1, 1), "row5");
    EXPECT_EQ(g.text(1, 2), "row2");
    EXPECT_EQ(g.cellFontColor(2, 2), rgb(255, 0, 0));
    EXPECT_EQ(g.rowHeight(1), 25);
    EXPECT_THROW(g.reorderRows(1, {1, 1}), std::invalid_argument);

    // Only rows 4 and 5 exist past row 3, so the count is cut at the end and 4 rows stay; a
    // deletion that starts past the last row changes nothing.
    g.deleteRows(4, 10);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.text(1, 3), "row4");
    g.deleteRows(9, 1);
    EXPECT_EQ(g.rowCount(), 4);
}

TEST(Grid, ResetKeepsCountsAndDropsContent) {
    Grid g(4, 4);
    g.setText(2, 2, "x");
    g.setColWidth(1, 10);
    g.setColHidden(3, true);
    g.setRowHeight(2, 40);
    g.addMergedRange({1, 1, 2, 2});
    g.addPicture({Picture::Jpeg, {1, 2}});
    // reset keeps the row and column counts but drops texts, widths, hidden columns, row heights,
    // merged ranges and pictures.
    g.reset();
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_TRUE(g.cell(2, 2).isPlain());
    EXPECT_EQ(g.colWidth(1), Grid::kDefaultColWidth);
    EXPECT_FALSE(g.colHidden(3));
    EXPECT_FALSE(g.rowHasOwnHeight(2));
    EXPECT_TRUE(g.mergedRanges().empty());
    EXPECT_TRUE(g.pictures().empty());
}

TEST(Grid, BatchReportsOnceAtTheEnd) {
    Grid g(3, 3);
    Recorder rec;
    auto registration = g.observe(rec);
    {
        UpdateBatch batch(g);
        g.setText(1, 1, "a");
        g.setText(2, 2, "b");
        // Nothing is reported while the batch lives; at its end one cell notice covers both edits,
        // as the smallest range holding (1,1) and (2,2).
        EXPECT_EQ(rec.cells, 0);
    }
    EXPECT_EQ(rec.cells, 1);
    EXPECT_EQ(rec.lastRange, (CellRange{1, 1, 2, 2}));
    {
        UpdateBatch batch(g);
        g.setText(1, 1, "c");
        // Appending a row inside a batch turns the batch's report into one layout notice with no
        // separate cell notice; outside a batch the same call reports one row insertion.
        g.appendRow();
    }
    EXPECT_EQ(rec.layouts, 1);
    EXPECT_EQ(rec.cells, 1) << "a layout change covers the cell changes";
    g.appendRow();
    EXPECT_EQ(rec.inserted, 1);
}

TEST(Grid, CurrentCellStaysInsideWhenRowsGo) {
    Grid g(3, 6);
    g.setCurrentCell(2, 5);
    g.setSelection({1, 3, 2, 5});
    EXPECT_EQ(g.currentRow(), 5);
    // Three rows leave rows 0..2, so current row 5 moves to row 2 and the selection shrinks to the
    // current cell alone.
    g.setRowCount(3);
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.selection(), (CellRange{2, 2, 2, 2}));
    g.setRowCount(1);
    EXPECT_EQ(g.currentRow(), 0);
}

TEST(Grid, ObserversFollowTheirRegistrationAndStayWithTheOriginal) {
    Recorder rec;
    Grid original(3, 3);
    {
        auto registration = original.observe(rec);
        // The copy starts with no observers of its own, so its edits reach nobody.
        Grid copy = original;
        copy.setText(1, 1, "copy");
        EXPECT_EQ(rec.cells, 0) << "a copy does not tell the original's observers";
        original.setText(1, 1, "original");
        EXPECT_EQ(rec.cells, 1);
    }
    original.setText(1, 1, "after");
    EXPECT_EQ(rec.cells, 1) << "a destroyed registration takes its observer off the list";

    // A registration that outlives its grid does nothing when it goes.
    auto grid = std::make_unique<Grid>(3, 3);
    auto registration = grid->observe(rec);
    // The grid goes first; resetting the registration afterwards must not touch the destroyed
    // grid.
    grid.reset();
    registration.reset();
}

TEST(Grid, ColumnCountChangesKeepEachRowsCellsInPlace) {
    Grid g(3, 4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) g.setText(col, row, std::to_string(col) + ":" + std::to_string(row));
    }
    g.setCellFontColor(2, 3, rgb(0, 0, 255));

    // Widening keeps each row's cells, including the coloured one, and the new columns 3 and 4
    // come in plain.
    g.setColCount(5);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) EXPECT_EQ(g.text(col, row), std::to_string(col) + ":" + std::to_string(row));
        EXPECT_TRUE(g.cell(3, row).isPlain());
        EXPECT_TRUE(g.cell(4, row).isPlain());
    }
    EXPECT_EQ(g.cellFontColor(2, 3), rgb(0, 0, 255));

    g.setColCount(2);
    g.setColCount(3);  // a column dropped and added again comes back empty
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(g.text(1, row), "1:" + std::to_string(row));
        EXPECT_TRUE(g.cell(2, row).isPlain());
    }
    // After the insert, rows 1..4 are the empty row and then old rows 1..3. The order {4,3,2,1}
    // therefore puts old row 3 at row 1, old row 1 at row 3, and the empty row at row 4.
    g.insertRows(1, 1);
    g.reorderRows(1, {4, 3, 2, 1});
    EXPECT_EQ(g.text(0, 1), "0:3");
    EXPECT_EQ(g.text(1, 3), "1:1");
    EXPECT_TRUE(g.cell(0, 4).isPlain());
    // With three columns left, column 3 is past the end.
    EXPECT_THROW(g.cell(3, 0), std::out_of_range);
}

TEST(Grid, ACellNamesAtMostTheStylesAFileCanStore) {
    Grid g(2, 2);
    CellStyle style;
    // Style 0 is the default; the next 65,535 distinct styles still fit a cell.
    for (std::uint32_t i = 1; i <= Grid::kMaxFormatId; ++i) {
        style.background = i;
        g.setCellStyle(1, 1, style);
    }
    EXPECT_EQ(g.cellStyle(1, 1).background, Grid::kMaxFormatId);
    style.background = Grid::kMaxFormatId + 1;
    // One style more than the limit throws length_error before anything changes.
    EXPECT_THROW(g.setCellStyle(1, 1, style), std::length_error);
    EXPECT_EQ(g.cellStyle(1, 1).background, Grid::kMaxFormatId);  // the cell keeps its style
}
