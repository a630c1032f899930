/*
 * Tests GridChange, which records an edit to a range of grid rows and can undo and redo it. Each
 * test takes snapshots with stateOf before and after a change. It then checks that undo gives back
 * the first snapshot and redo the second, twice in a row. Further tests check that a change keeps
 * only a small amount of memory, that deleted rows and the selection come back, that row orders
 * round-trip, and that an edit removing rows outside the recorded range throws logic_error.
 */
#include "grid/grid_change.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace bidsim::grid;

namespace {

// Everything a change may touch, for comparing a grid with itself at another time.
using CellState = std::tuple<std::string, Color, StyleId, FontId>;
// The defaulted == makes two snapshots equal only when every cell tuple and every row format
// match, in the same row order.
struct GridState {
    std::vector<std::vector<CellState>> cells;
    std::vector<Grid::RowFormat> formats;
    bool operator==(const GridState&) const = default;
};

GridState stateOf(const Grid& grid) {
    GridState state;
    for (int row = 0; row < grid.rowCount(); ++row) {
        std::vector<CellState> line;
        for (int col = 0; col < grid.colCount(); ++col) {
            const CellView c = grid.cell(col, row);
            line.emplace_back(c.text, c.fontColor, c.style, c.font);
        }
        state.cells.push_back(line);
        state.formats.push_back(grid.rowFormat(row));
    }
    return state;
}

// Rows "r1".."rN" in column 1, with a colour, a struck font and an own height here and there.
Grid sampleGrid(int bidRows) {
    // Row 0 holds the header, and bid i lands on row i because each one is appended below it;
    // sampleGrid(12) therefore gives rows 0..12.
    Grid grid(4, 1, 1, 1);
    grid.setText(1, 0, "header");
    for (int i = 1; i <= bidRows; ++i) {
        const int row = grid.appendRow();
        grid.setText(1, row, "r" + std::to_string(i));
        grid.setText(2, row, std::to_string(i * 100));
        // Rows with different formats let a change that mixes rows up show in the snapshot; row 12
        // has all three, being divisible by 2, 3 and 4.
        if (i % 2 == 0) grid.setCellFontColor(1, row, rgb(0, 128, 0));
        if (i % 3 == 0) grid.setCellFontStyle(2, row, 0x08);
        if (i % 4 == 0) grid.setRowHeight(row, 30);
    }
    grid.setCurrentCell(1, 1);
    return grid;
}

// Undo gives back the state before, redo the state after, twice over.
void expectUndoRedo(Grid& grid, const GridChange& change, const GridState& before, const GridState& after) {
    // A second round shows that a change can be applied again after it has been undone and redone.
    for (int round = 0; round < 2; ++round) {
        change.undo(grid);
        EXPECT_EQ(stateOf(grid), before) << "undo, round " << round;
        change.redo(grid);
        EXPECT_EQ(stateOf(grid), after) << "redo, round " << round;
    }
}

}  // namespace

TEST(GridChange, EditsOfCellsRowsAtTheEndAndFormatsGoBackAndForth) {
    struct Case {
        const char* name;
        int first;
        int last;
        void (*edit)(Grid&);
    };
    // first and last name the rows recorded. "rows appended" records only rows 11..12 yet edits
    // rows 13..15, which it adds itself. "rows cut at the end" records 10..12, exactly the rows
    // that setRowCount(10) drops. "nothing" writes r1 over the same text.
    const Case cases[] = {
        {"a few cells", 1, 12,
         [](Grid& g) {
             g.setText(2, 3, "999");
             g.setCellFontColor(1, 5, rgb(255, 0, 0));
             g.setCellFontStyle(1, 6, 0x08);
             g.setRowHeight(7, 40);
         }},
        {"rows appended", 11, 12,
         [](Grid& g) {
             g.setText(2, 12, "changed");
             g.setRowCount(16);
             g.setText(1, 15, "new");
             g.setCellFontColor(1, 14, rgb(0, 0, 255));
             g.setRowHeight(13, 25);
         }},
        {"all rows replaced", 1, 12,
         [](Grid& g) {
             g.setRowCount(1);
             g.setText(1, g.appendRow(), "only");
         }},
        {"rows cut at the end", 10, 12, [](Grid& g) { g.setRowCount(10); }},
        {"nothing", 1, 12, [](Grid& g) { g.setText(1, 1, "r1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = sampleGrid(12);
        const GridState before = stateOf(grid);
        const GridChange change = GridChange::record(grid, c.first, c.last, [&] { c.edit(grid); });
        const GridState after = stateOf(grid);
        // changesNothing must agree with the snapshots, so it is true only in the "nothing" case.
        EXPECT_EQ(change.changesNothing(), before == after);
        expectUndoRedo(grid, change, before, after);
    }
}

TEST(GridChange, KeepsOnlyTheCellsThatChanged) {
    Grid grid = sampleGrid(5000);
    const GridChange one = GridChange::record(grid, 1, 5000, [&] { grid.setText(2, 2500, "1"); });
    // Only one changed cell among 5000 recorded rows, so the stored change must stay under 4 kB.
    EXPECT_LT(one.memoryBytes(), 4096u);  // the 5000 rows it looked at take some 100 kB
    const GridChange order = GridChange::reorderRows(grid, 1, [] {
        std::vector<int> reversed;
        for (int row = 5000; row >= 1; --row) reversed.push_back(row);
        return reversed;
    }());
    // Reversing 5000 rows may cost about one int per row plus 4 kB, so the order is what is kept
    // and not copies of the rows.
    EXPECT_LT(order.memoryBytes(), 5000 * sizeof(int) + 4096);
}

TEST(GridChange, DeletedRowsComeBackWithTheirFormats) {
    Grid grid = sampleGrid(12);
    grid.setSelection(CellRange{1, 3, 3, 8});
    const GridState before = stateOf(grid);
    // The grid has 13 rows (0..12); deleting six from row 3 removes rows 3..8, leaving 7 rows with
    // old row 9 now at row 3.
    const GridChange change = GridChange::deleteRows(grid, 3, 6);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.text(1, 3), "r9");
    expectUndoRedo(grid, change, before, stateOf(grid));
    change.undo(grid);
    EXPECT_EQ(grid.selection(), (CellRange{1, 3, 3, 8}));  // the user sees the rows selected again
}

TEST(GridChange, RowOrderGoesBackAndForth) {
    Grid grid = sampleGrid(6);
    const GridState before = stateOf(grid);
    // The order lists source rows for rows 1..6, so row 1 takes old row 4.
    const GridChange change = GridChange::reorderRows(grid, 1, {4, 2, 6, 1, 3, 5});
    EXPECT_EQ(grid.text(1, 1), "r4");
    EXPECT_FALSE(change.changesNothing());
    expectUndoRedo(grid, change, before, stateOf(grid));
    // Rows 2 and 3 keep their own places, so this order moves nothing.
    EXPECT_TRUE(GridChange::reorderRows(grid, 2, {2, 3}).changesNothing());
}

TEST(GridChange, RefusesAnEditThatCutsRowsItWasNotRecordedFor) {
    Grid grid = sampleGrid(6);
    // Only rows 1..2 are recorded, but setRowCount(3) drops rows 3..6.
    EXPECT_THROW(GridChange::record(grid, 1, 2, [&] { grid.setRowCount(3); }), std::logic_error);
}
