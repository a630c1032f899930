/*
 * Keeps a grid's cells in one row-major block of colCount_ cells per row, beside per-row and
 * per-column records, with cell text, styles and fonts held by reference into shared stores. Each
 * change checks its position through rowAt, colAt or checkedCol and then reports itself through
 * cellsChanged, layoutChanged, rowsInserted, rowsRemoved or currentChanged. Between beginUpdate
 * and the matching endUpdate those calls only record flags and a bounding range, and the outermost
 * endUpdate sends one combined notice. Font id 0 means the grid font, and stored fonts are
 * numbered from 1.
 */
#include "grid/grid.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace bidsim::grid {

namespace {

// Only negatives are refused; zero is a valid count.
void checkCount(int count, const char* what) {
    if (count < 0) throw std::out_of_range(std::string("negative ") + what);
}

// Cells store style and font ids in 16 bits, so an id above kMaxFormatId throws rather than
// wrapping.
std::uint16_t cellFormatId(std::uint32_t id, const char* what) {
    if (id > Grid::kMaxFormatId) throw std::length_error(std::string("too many distinct cell ") + what);
    return static_cast<std::uint16_t>(id);
}

}  // namespace

// Columns are set before rows because setRowCount sizes the cell block with the current column
// count. The current cell starts at the first non-fixed cell, or at 0 when fixed ones fill that
// direction: 5 columns and 10 rows with one fixed each give (1,1).
Grid::Grid(int colCount, int rowCount, int fixedCols, int fixedRows) {
    setColCount(colCount);
    setRowCount(rowCount);
    setFixedCols(fixedCols);
    setFixedRows(fixedRows);
    setCurrentCell(fixedCols_ < colCount_ ? fixedCols_ : 0, fixedRows_ < rowCount ? fixedRows_ : 0);
}

// --- access helpers ---------------------------------------------------------

const Grid::Row& Grid::rowAt(int row) const {
    // Both overloads check here; the non-const one calls this and removes const, which holds
    // because its object is non-const.
    if (row < 0 || row >= rowCount()) throw std::out_of_range("row " + std::to_string(row) + " outside the grid");
    return rows_[static_cast<std::size_t>(row)];
}

Grid::Row& Grid::rowAt(int row) {
    return const_cast<Row&>(static_cast<const Grid*>(this)->rowAt(row));
}

const Grid::Column& Grid::colAt(int col) const { return cols_[checkedCol(col)]; }

Grid::Column& Grid::colAt(int col) { return cols_[checkedCol(col)]; }

std::size_t Grid::cellIndex(int col, int row) const {
    // Example: with 4 columns, column 2 of row 3 is cell 3 * 4 + 2 = 14.
    rowAt(row);  // checks the row
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + checkedCol(col);
}

std::size_t Grid::checkedCol(int col) const {
    if (col < 0 || col >= colCount_) throw std::out_of_range("column " + std::to_string(col) + " outside the grid");
    return static_cast<std::size_t>(col);
}

FontId Grid::internFont(const Font& font) {
    // A font equal to the grid font is not stored and gets id 0, so such cells follow any later
    // setFont.
    if (font == font_) return 0;
    return fonts_.intern(font) + 1;
}

// --- counts -------------------------------------------------------------------

void Grid::setRowCount(int count) {
    // Growing resizes the block, then the rows, then notifies. Shrinking releases the dropped
    // cells' texts while the cells still exist, and clamps the current cell before observers hear
    // of the removal.
    checkCount(count, "row count");
    const int old = rowCount();
    if (count == old) return;
    if (count > old) {
        cells_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(colCount_));
        rows_.resize(static_cast<std::size_t>(count));
        rowsInserted(old, count - old);
    } else {
        releaseTexts(static_cast<std::size_t>(count) * static_cast<std::size_t>(colCount_), cells_.size());
        rows_.resize(static_cast<std::size_t>(count));
        cells_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(colCount_));
        clampCurrent();
        rowsRemoved(count, old - count);
    }
}

void Grid::setColCount(int count) {
    checkCount(count, "column count");
    if (count == colCount_) return;
    // The stride changes, so the block is rebuilt: each row keeps its first min(old, new) cells
    // and the texts of dropped columns are released. Example: 4 to 2 columns moves the cell (1,2)
    // from index 9 to 5.
    const std::size_t oldStride = static_cast<std::size_t>(colCount_);
    const std::size_t stride = static_cast<std::size_t>(count);
    const std::size_t kept = std::min(oldStride, stride);
    CellBlock cells(rows_.size() * stride);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        for (std::size_t c = 0; c < kept; ++c) cells[r * stride + c] = cells_[r * oldStride + c];
        for (std::size_t c = kept; c < oldStride; ++c) texts_.release(cells_[r * oldStride + c].text);
    }
    cells_ = std::move(cells);
    colCount_ = count;
    cols_.resize(static_cast<std::size_t>(count));
    clampCurrent();
    layoutChanged();
}

void Grid::setFixedRows(int count) {
    checkCount(count, "fixed row count");
    // Any non-negative count is kept as given, and the current cell is not moved here.
    fixedRows_ = count;
    layoutChanged();
}

void Grid::setFixedCols(int count) {
    checkCount(count, "fixed column count");
    fixedCols_ = count;
    layoutChanged();
}

// --- sizes ----------------------------------------------------------------------

void Grid::setDefaultRowHeight(int pixels) {
    // Negative stored heights mean "use the default", so a default below 0 is clamped to 0.
    defaultRowHeight_ = std::max(0, pixels);
    layoutChanged();
}

int Grid::rowHeight(int row) const {
    const int h = rowAt(row).height;
    // A negative row height falls back to the default; setRowHeight always stores an explicit one,
    // and only setRowFormat with a negative height brings back the default.
    return h < 0 ? defaultRowHeight_ : h;
}

void Grid::setRowHeight(int row, int pixels) {
    rowAt(row).height = std::max(0, pixels);
    layoutChanged();
}

int Grid::colWidth(int col) const {
    const int w = colAt(col).width;
    return w < 0 ? defaultColWidth_ : w;
}

void Grid::setColWidth(int col, int pixels) {
    colAt(col).width = std::max(0, pixels);
    layoutChanged();
}

void Grid::setColHidden(int col, bool hidden) {
    colAt(col).hidden = hidden;
    layoutChanged();
}

// --- grid font ------------------------------------------------------------------

void Grid::setFont(const Font& font) {
    // The new font changes every cell with font id 0, hence a layout notice rather than a cell
    // range.
    if (font == font_) return;
    // Cells that refer to a stored font equal to the new grid font keep that
    // reference; only the meaning of id 0 changes.
    font_ = font;
    layoutChanged();
}

void Grid::setFontColor(Color color) {
    if (color == fontColor_) return;
    fontColor_ = color;
    layoutChanged();
}

// --- cells ------------------------------------------------------------------------

void Grid::setText(int col, int row, std::string_view text) {
    StoredCell& c = mutableCell(col, row);
    // An equal text changes nothing and sends no notice.
    if (texts_.view(c.text) == text) return;
    replaceText(c, text);
    cellsChanged(col, row, col, row);
}

void Grid::replaceText(StoredCell& cell, std::string_view text) {
    // Stored before the old text goes: `text` may be a view of it.
    const TextRef old = cell.text;
    cell.text = texts_.store(text);
    texts_.release(old);
}

// Releases the texts of the cell indices in [first, last).
void Grid::releaseTexts(std::size_t first, std::size_t last) noexcept {
    for (std::size_t i = first; i < last; ++i) texts_.release(cells_[i].text);
}

void Grid::setCellFontColor(int col, int row, Color color) {
    StoredCell& c = mutableCell(col, row);
    if (c.fontColor == color) return;
    c.fontColor = color;
    cellsChanged(col, row, col, row);
}

void Grid::setCellFont(int col, int row, const Font& font) {
    // The id is interned and range-checked before the cell is fetched, so a throw leaves the cell
    // itself as it was.
    const std::uint16_t id = cellFormatId(internFont(font), "fonts");
    StoredCell& c = mutableCell(col, row);
    if (c.font == id) return;
    c.font = id;
    cellsChanged(col, row, col, row);
}

void Grid::setCellFontStyle(int col, int row, std::uint8_t styleBits) {
    // The change is made on a copy, so the font that `current` refers to is never modified; the
    // copy is then interned as a new or existing font.
    const Font& current = cellFont(col, row);
    if (current.style == styleBits) return;
    Font changed = current;
    changed.style = styleBits;
    setCellFont(col, row, changed);
}

void Grid::setCellStyle(int col, int row, const CellStyle& style) {
    const std::uint16_t id = cellFormatId(styles_.intern(style), "styles");
    StoredCell& c = mutableCell(col, row);
    if (c.style == id) return;
    c.style = id;
    cellsChanged(col, row, col, row);
}

void Grid::setCell(int col, int row, const CellView& cell) {
    // Font ids run one past the store because 0 is the grid font: with 3 stored fonts, ids 0 to 3
    // are valid, while styles must be below the store's size.
    if (cell.style >= styles_.size() || cell.font > fonts_.size()) throw std::out_of_range("style or font outside the grid");
    StoredCell& c = mutableCell(col, row);
    const bool sameText = texts_.view(c.text) == cell.text;
    // A notice is sent only when some field differs.
    if (sameText && c.fontColor == cell.fontColor && c.style == cell.style && c.font == cell.font) return;
    if (!sameText) replaceText(c, cell.text);
    c.fontColor = cell.fontColor;
    c.style = cell.style;
    c.font = cell.font;
    cellsChanged(col, row, col, row);
}

void Grid::setRowFormat(int row, const RowFormat& format) {
    if (format.style >= styles_.size()) throw std::out_of_range("style outside the grid");
    Row& r = rowAt(row);
    if (r.height == format.height && r.style == format.style) return;
    // Any negative height is stored as -1, meaning the default height.
    r.height = format.height < 0 ? -1 : format.height;
    r.style = format.style;
    layoutChanged();
}

Color Grid::effectiveFontColor(int col, int row) const {
    const StoredCell& c = storedCell(col, row);
    // kColorWindowText counts as "not set": the cell colour wins, then the column's, then the
    // grid's.
    if (c.fontColor != kColorWindowText) return c.fontColor;
    const Column& column = colAt(col);
    if (column.fontColor != kColorWindowText) return column.fontColor;
    return fontColor_;
}

HorzAlign Grid::effectiveHorzAlign(int col, int row) const {
    const CellStyle& own = cellStyle(col, row);
    if (own.setMask & kSetsAlignment) return own.horzAlign;
    // Fixed rows skip the column style and fall straight back to General; row styles are not
    // consulted here.
    if (row >= fixedRows_) {
        const CellStyle& column = colStyle(col);
        if (column.setMask & kSetsAlignment) return column.horzAlign;
    }
    return HorzAlign::General;
}

// --- row and column formats ------------------------------------------------------

void Grid::setRowStyle(int row, const CellStyle& style) {
    rowAt(row).style = styles_.intern(style);
    // Only the row's cells are reported; with no columns the range is column 0 to 0.
    cellsChanged(0, row, std::max(0, colCount_ - 1), row);
}

void Grid::setColStyle(int col, const CellStyle& style) {
    colAt(col).style = styles_.intern(style);
    layoutChanged();
}

void Grid::setColFont(int col, const Font& font) {
    colAt(col).font = internFont(font);
    layoutChanged();
}

void Grid::setColFontColor(int col, Color color) {
    colAt(col).fontColor = color;
    layoutChanged();
}

// --- merged ranges and pictures ------------------------------------------------

void Grid::addMergedRange(const CellRange& range) {
    merged_.push_back(range);
    layoutChanged();
}

// No notice is sent for pictures.
void Grid::addPicture(Picture picture) { pictures_.push_back(std::move(picture)); }

// --- row structure ---------------------------------------------------------------

void Grid::insertRows(int at, int count) {
    checkCount(count, "row count");
    // `at` may equal the row count, which appends.
    if (at < 0 || at > rowCount()) throw std::out_of_range("insert position outside the grid");
    if (count == 0) return;
    cells_.insert(rowCells(at), static_cast<std::size_t>(count) * static_cast<std::size_t>(colCount_), StoredCell{});
    rows_.insert(rows_.begin() + at, static_cast<std::size_t>(count), Row{});
    rowsInserted(at, count);
}

int Grid::appendRow() {
    insertRows(rowCount(), 1);
    return rowCount() - 1;
}

void Grid::deleteRows(int first, int count) {
    // Out-of-range input is ignored and the count is clipped: with 10 rows, deleting 5 from row 8
    // removes 2.
    if (first < 0 || first >= rowCount() || count <= 0) return;
    count = std::min(count, rowCount() - first);
    releaseTexts(static_cast<std::size_t>(first) * colCount_, static_cast<std::size_t>(first + count) * colCount_);
    cells_.erase(rowCells(first), rowCells(first + count));
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    clampCurrent();
    rowsRemoved(first, count);
}

// order[k] is the old row that ends up at first + k, and `order` must be a permutation of [first,
// first + n). Example: first 2 and order {4,2,3} makes rows 2, 3, 4 the old rows 4, 2, 3.
void Grid::reorderRows(int first, const std::vector<int>& order) {
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    if (first < 0 || first + n > rowCount()) throw std::out_of_range("reordered rows outside the grid");
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (int source : order) {
        const int i = source - first;
        if (i < 0 || i >= n || seen[static_cast<std::size_t>(i)]) throw std::invalid_argument("row order is no permutation");
        seen[static_cast<std::size_t>(i)] = 1;
    }
    // Rows and cells are gathered into temporaries before writing back, because a target row may
    // still be a source to read. Cells move with their text references, so no text is stored or
    // released.
    std::vector<Row> moved;
    moved.reserve(static_cast<std::size_t>(n));
    std::vector<StoredCell> movedCells;
    movedCells.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(colCount_));
    for (int source : order) {
        moved.push_back(rows_[static_cast<std::size_t>(source)]);
        std::move(rowCells(source), rowCells(source + 1), std::back_inserter(movedCells));
    }
    std::move(moved.begin(), moved.end(), rows_.begin() + first);
    std::move(movedCells.begin(), movedCells.end(), rowCells(first));
    layoutChanged();
}

void Grid::reset() {
    // Counts stay; cells are emptied before the text store is cleared, so no cell is left pointing
    // at a cleared text.
    for (StoredCell& c : cells_) c = StoredCell{};
    texts_.clear();
    for (Row& row : rows_) row = Row{};
    for (Column& col : cols_) col = Column{};
    styles_.clear();
    // The default style is interned first into the emptied style store.
    styles_.intern(CellStyle{});
    fonts_.clear();
    merged_.clear();
    pictures_.clear();
    layoutChanged();
}

// --- current cell and selection -----------------------------------------------

void Grid::setCurrentCell(int col, int row) {
    // Clamped into the grid, with 0 for an empty direction; the selection collapses to the current
    // cell.
    currentCol_ = std::clamp(col, 0, std::max(0, colCount_ - 1));
    currentRow_ = std::clamp(row, 0, std::max(0, rowCount() - 1));
    selection_ = CellRange{currentCol_, currentRow_, currentCol_, currentRow_};
    currentChanged();
}

void Grid::setSelection(const CellRange& range) {
    selection_ = range;
    // The range is kept as given; the current cell moves to its top-left, clamped, only when the
    // range leaves it out.
    if (!range.contains(currentCol_, currentRow_)) {
        currentCol_ = std::clamp(range.left, 0, std::max(0, colCount_ - 1));
        currentRow_ = std::clamp(range.top, 0, std::max(0, rowCount() - 1));
    }
    currentChanged();
}

void Grid::clampCurrent() {
    const int maxCol = std::max(0, colCount_ - 1);
    const int maxRow = std::max(0, rowCount() - 1);
    const int col = std::clamp(currentCol_, 0, maxCol);
    // The row's lower bound is the first non-fixed row while rows remain: with 1 fixed row and 5
    // rows, row 0 becomes 1; with 0 rows, min(1, 0) keeps 0.
    const int row = std::clamp(currentRow_, std::min(fixedRows_, maxRow), maxRow);
    const bool moved = col != currentCol_ || row != currentRow_;
    // A selection past the last row or column also resets, even when the current cell stays.
    const bool selectionOutside = selection_.bottom > maxRow || selection_.right > maxCol;
    if (!moved && !selectionOutside) return;
    currentCol_ = col;
    currentRow_ = row;
    selection_ = CellRange{col, row, col, row};
    currentChanged();
}

// --- notifications -----------------------------------------------------------------

void Grid::beginUpdate() { ++batchDepth_; }

void Grid::endUpdate() {
    // An unmatched call is ignored, and only the outermost one notifies.
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    const bool layout = batchLayout_;
    const bool current = batchCurrent_;
    const bool cells = batchCellsDirty_;
    const CellRange range = batchCells_;
    // Flags are cleared before notifying, and depth is already 0, so changes an observer makes are
    // reported at once.
    batchLayout_ = batchCurrent_ = batchCellsDirty_ = false;
    // A layout notice stands in for the cell range; the current-cell notice is sent in either
    // case.
    observers_.notify([&](GridObserver& o) {
        if (layout) {
            o.gridLayoutChanged();
        } else if (cells) {
            o.gridCellsChanged(range);
        }
        if (current) o.gridCurrentChanged();
    });
}

void Grid::cellsChanged(int left, int top, int right, int bottom) {
    if (batchDepth_ > 0) {
        if (!batchCellsDirty_) {
            batchCells_ = CellRange{left, top, right, bottom};
            batchCellsDirty_ = true;
        } else {
            // Ranges merge into their bounding box: (1,1) and (3,5) give left 1, top 1, right 3,
            // bottom 5, which may include cells that never changed.
            batchCells_.left = std::min(batchCells_.left, left);
            batchCells_.top = std::min(batchCells_.top, top);
            batchCells_.right = std::max(batchCells_.right, right);
            batchCells_.bottom = std::max(batchCells_.bottom, bottom);
        }
        return;
    }
    observers_.notify([&](GridObserver& o) { o.gridCellsChanged(CellRange{left, top, right, bottom}); });
}

void Grid::layoutChanged() {
    if (batchDepth_ > 0) {
        batchLayout_ = true;
        return;
    }
    observers_.notify([](GridObserver& o) { o.gridLayoutChanged(); });
}

void Grid::rowsInserted(int first, int count) {
    if (batchDepth_ > 0) {
        // One combined notice cannot carry several insertions, so inside a batch they count as a
        // layout change; removals do the same.
        batchLayout_ = true;
        return;
    }
    observers_.notify([&](GridObserver& o) { o.gridRowsInserted(first, count); });
}

void Grid::rowsRemoved(int first, int count) {
    if (batchDepth_ > 0) {
        batchLayout_ = true;
        return;
    }
    observers_.notify([&](GridObserver& o) { o.gridRowsRemoved(first, count); });
}

void Grid::currentChanged() {
    if (batchDepth_ > 0) {
        batchCurrent_ = true;
        return;
    }
    observers_.notify([](GridObserver& o) { o.gridCurrentChanged(); });
}

}  // namespace bidsim::grid
