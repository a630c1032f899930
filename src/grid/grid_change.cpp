/*
 * Records grid changes for undo and redo by keeping only what changed. RowBlock copies whole rows'
 * cells and formats and puts them back by inserting rows. GridChange uses it in three ways: an
 * edit compares a captured row range before and after a callback and keeps the differing cells as
 * runs down a column, a deletion keeps the deleted rows, and a reorder keeps the new order. undo
 * and redo each run inside one UpdateBatch, so observers hear once, and then put the cursor back.
 * captureBefore must run before the edit and captureAfter after it, which record ensures.
 */
#include "grid/grid_change.h"

#include <algorithm>
#include <stdexcept>

namespace bidsim::grid {

// --- RowBlock ---------------------------------------------------------------------

RowBlock::RowBlock(const Grid& grid, int first, int count) : first_(first), colCount_(grid.colCount()) {
    // A negative count reserves nothing and the loop below runs zero times, giving an empty block.
    formats_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int row = first; row < first + count; ++row) {
        for (int col = 0; col < colCount_; ++col) cells_.push(grid.cell(col, row));
        formats_.push_back(grid.rowFormat(row));
    }
    cells_.shrinkToFit();
}

// Example: a block at row 10 holding 5 rows, asked for rows from 12, keeps its rows 2 to 4 as grid
// rows 12 to 14; a `from` below first_ keeps every row.
RowBlock RowBlock::tail(int from) const {
    RowBlock block;
    block.first_ = std::max(from, first_);
    block.colCount_ = colCount_;
    for (int i = block.first_ - first_; i < count(); ++i) {
        for (int col = 0; col < colCount_; ++col) block.cells_.push(cellAt(i, col));
        block.formats_.push_back(formatAt(i));
    }
    block.cells_.shrinkToFit();
    return block;
}

void RowBlock::insertInto(Grid& grid) const {
    // Returning before the column check lets an empty cutRows_ or appendedRows_ be applied to any
    // grid.
    if (count() == 0) return;
    if (grid.colCount() != colCount_) throw std::logic_error("kept rows no longer fit the grid");
    grid.insertRows(first_, count());
    for (int i = 0; i < count(); ++i) {
        const int row = first_ + i;
        for (int col = 0; col < colCount_; ++col) {
            const CellView cell = cellAt(i, col);
            // Only non-plain cells are written into the inserted rows, but every row's format is
            // set.
            if (!cell.isPlain()) grid.setCell(col, row, cell);
        }
        grid.setRowFormat(row, formats_[static_cast<std::size_t>(i)]);
    }
}

std::size_t RowBlock::memoryBytes() const {
    return cells_.memoryBytes() + formats_.capacity() * sizeof(Grid::RowFormat);
}

void GridCursor::applyTo(Grid& grid) const {
    // The selection is put back only if it fits the grid and holds the current cell; otherwise the
    // one-cell selection made by setCurrentCell stays.
    if (grid.rowCount() == 0 || grid.colCount() == 0) return;
    grid.setCurrentCell(col, row);
    const bool fits = selection.bottom < grid.rowCount() && selection.right < grid.colCount();
    if (fits && selection.contains(grid.currentCol(), grid.currentRow())) grid.setSelection(selection);
}

// --- GridChange -----------------------------------------------------------------------

GridChange::GridChange(const Grid& grid)
    : rowCountBefore_(grid.rowCount()), rowCountAfter_(grid.rowCount()), cursorBefore_(GridCursor::of(grid)),
      cursorAfter_(cursorBefore_) {}

void GridChange::captureBefore(const Grid& grid, int firstRow, int lastRow) {
    capturedFirst_ = std::max(firstRow, 0);
    const int last = std::min(lastRow, grid.rowCount() - 1);
    // Example: rows -3 to 8 of a 5-row grid capture rows 0 to 4; a last row before the first gives
    // an empty block.
    captured_ = RowBlock(grid, capturedFirst_, std::max(0, last - capturedFirst_ + 1));
}

void GridChange::captureAfter(const Grid& grid) {
    rowCountAfter_ = grid.rowCount();
    cursorAfter_ = GridCursor::of(grid);
    RowBlock captured = std::move(captured_);
    // The copy is needed only while recording, so it is emptied and not counted by memoryBytes.
    captured_ = RowBlock();
    const int capturedEnd = capturedFirst_ + captured.count();
    // Example: range 3 to 7 in 10 rows, 6 rows after: capturedEnd 8 is below 10, so rows 8 and 9
    // were cut outside the range.
    if (rowCountAfter_ < rowCountBefore_ && (rowCountAfter_ < capturedFirst_ || capturedEnd < rowCountBefore_))
        throw std::logic_error("an edit cut off rows outside the range it was recorded for");

    // Column by column, so that a change down a column (scores, marks) is
    // kept as one run instead of an address per cell.
    const int commonEnd = std::min(capturedEnd, rowCountAfter_);
    for (int col = 0; col < grid.colCount(); ++col) {
        for (int row = capturedFirst_; row < commonEnd; ++row) {
            const CellView now = grid.cell(col, row);
            const CellView was = captured.cellAt(row - capturedFirst_, col);
            if (was == now) continue;
            // Rows rise within each column because the outer loop goes by column, so a cell
            // extends the last run only when it sits directly below it in the same column.
            if (!runs_.empty() && runs_.back().col == col && runs_.back().row + runs_.back().count == static_cast<std::uint32_t>(row))
                ++runs_.back().count;
            else
                runs_.push_back({static_cast<std::uint32_t>(row), 1, col});
            // before_ and after_ hold one cell per run position, in run order, which setCells
            // relies on.
            before_.push(was);
            after_.push(now);
        }
    }
    for (int row = capturedFirst_; row < commonEnd; ++row) {
        const Grid::RowFormat was = captured.formatAt(row - capturedFirst_);
        const Grid::RowFormat now = grid.rowFormat(row);
        if (!(was == now)) formatChanges_.push_back({row, was, now});
    }
    // Captured rows at or past the new row count were cut off; undo inserts them again.
    if (rowCountAfter_ < rowCountBefore_) cutRows_ = captured.tail(rowCountAfter_);
    if (rowCountAfter_ > rowCountBefore_)
        appendedRows_ = RowBlock(grid, rowCountBefore_, rowCountAfter_ - rowCountBefore_);
    before_.shrinkToFit();
    after_.shrinkToFit();
    runs_.shrink_to_fit();
}

GridChange GridChange::deleteRows(Grid& grid, int first, int count) {
    GridChange change(grid);
    change.kind_ = Kind::Deletion;
    // An out-of-range first or a count of zero or less keeps an empty block, which changesNothing
    // reports as no change.
    if (first >= 0 && first < grid.rowCount() && count > 0) {
        count = std::min(count, grid.rowCount() - first);
        change.deletedRows_ = RowBlock(grid, first, count);
        grid.deleteRows(first, count);
    }
    change.rowCountAfter_ = grid.rowCount();
    change.cursorAfter_ = GridCursor::of(grid);
    return change;
}

GridChange GridChange::reorderRows(Grid& grid, int first, std::vector<int> order) {
    GridChange change(grid);
    change.kind_ = Kind::Order;
    grid.reorderRows(first, order);
    change.orderFirst_ = first;
    change.order_ = std::move(order);
    change.order_.shrink_to_fit();
    change.cursorAfter_ = GridCursor::of(grid);
    return change;
}

void GridChange::setCells(Grid& grid, const PackedCells& cells) const {
    std::size_t index = 0;
    for (const CellRun& run : runs_) {
        for (std::uint32_t i = 0; i < run.count; ++i) grid.setCell(run.col, static_cast<int>(run.row + i), cells.at(index++));
    }
}

void GridChange::undo(Grid& grid) const {
    UpdateBatch batch(grid);
    switch (kind_) {
    case Kind::Edit:
        // Appended rows go first, so restored cells and formats touch only rows that existed
        // before, and cut rows are inserted back last.
        if (rowCountAfter_ > rowCountBefore_) grid.setRowCount(rowCountBefore_);
        setCells(grid, before_);
        for (const FormatChange& f : formatChanges_) grid.setRowFormat(f.row, f.before);
        cutRows_.insertInto(grid);
        break;
    case Kind::Deletion:
        deletedRows_.insertInto(grid);
        break;
    case Kind::Order: {
        // Row orderFirst_ + i came from row order_[i]: send each back.
        std::vector<int> back(order_.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            back[static_cast<std::size_t>(order_[i] - orderFirst_)] = orderFirst_ + static_cast<int>(i);
        grid.reorderRows(orderFirst_, back);
        break;
    }
    }
    cursorBefore_.applyTo(grid);
}

void GridChange::redo(Grid& grid) const {
    UpdateBatch batch(grid);
    switch (kind_) {
    case Kind::Edit:
        // Redo mirrors undo: cut first, then cells and formats, then append.
        if (rowCountAfter_ < rowCountBefore_) grid.setRowCount(rowCountAfter_);
        setCells(grid, after_);
        for (const FormatChange& f : formatChanges_) grid.setRowFormat(f.row, f.after);
        appendedRows_.insertInto(grid);
        break;
    case Kind::Deletion:
        grid.deleteRows(deletedRows_.first(), deletedRows_.count());
        break;
    case Kind::Order:
        grid.reorderRows(orderFirst_, order_);
        break;
    }
    cursorAfter_.applyTo(grid);
}

bool GridChange::changesNothing() const {
    switch (kind_) {
    case Kind::Edit:
        return rowCountBefore_ == rowCountAfter_ && runs_.empty() && formatChanges_.empty();
    case Kind::Deletion:
        return deletedRows_.count() == 0;
    case Kind::Order:
        for (std::size_t i = 0; i < order_.size(); ++i) {
            // Only the identity order leaves every row in place.
            if (order_[i] != orderFirst_ + static_cast<int>(i)) return false;
        }
        return true;
    }
    return true;
}

std::size_t GridChange::memoryBytes() const {
    // Heap use is counted by capacity, so reserved but unused space counts too.
    return sizeof(*this) + runs_.capacity() * sizeof(CellRun) +
           before_.memoryBytes() + after_.memoryBytes() + formatChanges_.capacity() * sizeof(FormatChange) +
           cutRows_.memoryBytes() + appendedRows_.memoryBytes() + deletedRows_.memoryBytes() +
           order_.capacity() * sizeof(int);
}

}  // namespace bidsim::grid
