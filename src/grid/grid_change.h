#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "grid/grid.h"
#include "grid/packed_cells.h"

namespace bidsim::grid {

// Whole rows kept for undo: their cells and formats.
class RowBlock {
public:
    RowBlock() = default;
    RowBlock(const Grid& grid, int first, int count);
    int first() const { return first_; }
    int count() const { return static_cast<int>(formats_.size()); }
    // Inserts the rows at their place again.
    void insertInto(Grid& grid) const;
    // Cell `col` and the format of the block's row `index` (0 is the first).
    CellView cellAt(int index, int col) const { return cells_.at(static_cast<std::size_t>(index) * colCount_ + col); }
    Grid::RowFormat formatAt(int index) const { return formats_.at(static_cast<std::size_t>(index)); }
    // The block's rows from grid row `from` on.
    RowBlock tail(int from) const;
    std::size_t memoryBytes() const;

private:
    int first_ = 0;
    int colCount_ = 0;
    PackedCells cells_;
    std::vector<Grid::RowFormat> formats_;
};

// Where the user was: current cell and selection.
struct GridCursor {
    int col = 0;
    int row = 0;
    CellRange selection{};
    static GridCursor of(const Grid& grid) { return {grid.currentCol(), grid.currentRow(), grid.selection()}; }
    void applyTo(Grid& grid) const;
};

// One change of a grid kept so that it can be undone and redone: only what it
// changed (cells that differ, rows it added, cut off or deleted, the order it
// gave the rows), never the whole grid. Cell formats are kept by id, so a
// change belongs to the grid it was recorded on.
class GridChange {
public:
    // Runs `edit` and keeps what it changed in rows `firstRow` to `lastRow`
    // and in rows it appends at the end. `edit` may also cut rows off the end,
    // as long as they lie in that range; it must not insert or remove rows
    // elsewhere, nor change anything outside the range.
    template <class Edit>
    static GridChange record(Grid& grid, int firstRow, int lastRow, Edit&& edit) {
        GridChange change(grid);
        change.captureBefore(grid, firstRow, lastRow);
        std::forward<Edit>(edit)();
        change.captureAfter(grid);
        return change;
    }
    // Deletes `count` rows from `first` (cut at the last row) and keeps them.
    static GridChange deleteRows(Grid& grid, int first, int count);
    // Gives rows from `first` the order of Grid::reorderRows and keeps it.
    static GridChange reorderRows(Grid& grid, int first, std::vector<int> order);

    void undo(Grid& grid) const;
    void redo(Grid& grid) const;
    // True when the grid came out as it went in (apart from the cursor).
    bool changesNothing() const;
    std::size_t memoryBytes() const;

private:
    explicit GridChange(const Grid& grid);
    void captureBefore(const Grid& grid, int firstRow, int lastRow);
    void captureAfter(const Grid& grid);
    void setCells(Grid& grid, const PackedCells& cells) const;

    enum class Kind { Edit, Deletion, Order };
    Kind kind_ = Kind::Edit;
    int rowCountBefore_ = 0;
    int rowCountAfter_ = 0;
    GridCursor cursorBefore_;
    GridCursor cursorAfter_;

    // Edit: cells that differ, before and after, in runs down a column.
    struct CellRun {
        std::uint32_t row;
        std::uint32_t count;
        int col;
    };
    std::vector<CellRun> runs_;
    PackedCells before_;
    PackedCells after_;
    struct FormatChange {
        int row;
        Grid::RowFormat before;
        Grid::RowFormat after;
    };
    std::vector<FormatChange> formatChanges_;
    RowBlock cutRows_;       // rows the edit cut off the end
    RowBlock appendedRows_;  // rows the edit appended
    // Only while recording: the range as it was.
    int capturedFirst_ = 0;
    RowBlock captured_;

    // Deletion: the deleted rows.
    RowBlock deletedRows_;

    // Order: rows from orderFirst_ on came from these rows.
    int orderFirst_ = 0;
    std::vector<int> order_;
};

}  // namespace bidsim::grid
