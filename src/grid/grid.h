#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid/block_allocator.h"
#include "grid/cell_style.h"
#include "grid/color.h"
#include "grid/font.h"
#include "grid/intern_pool.h"
#include "grid/observer_list.h"
#include "grid/text_pool.h"

namespace bidsim::grid {

// Inclusive rectangle of cells.
struct CellRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CellRange&) const = default;
    bool contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
};

// A picture of the grid's picture list, carried as the bytes of its own file format.
struct Picture {
    enum Kind : std::uint16_t { Empty = 0, Bitmap = 1, Jpeg = 2 };
    Kind kind = Empty;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Picture&) const = default;
};

using StyleId = std::uint32_t;  // 0 is the library default style
using FontId = std::uint32_t;   // 0 is "the grid's own font"

// One cell as the grid holds it: its text exactly as typed (UTF-8), its font
// colour and shared style and font. kColorWindowText means "no colour of its
// own". The text is a view: it stays valid until that cell's text changes or
// the grid is reset or destroyed.
struct CellView {
    std::string_view text;
    Color fontColor = kColorWindowText;
    std::uint16_t style = 0;  // a StyleId
    std::uint16_t font = 0;   // a FontId

    bool isPlain() const { return text.empty() && fontColor == kColorWindowText && style == 0 && font == 0; }
    bool operator==(const CellView&) const = default;
};

// Told about changes so that a view can redraw. Inside an update batch the
// grid reports once, when the outermost batch ends.
class GridObserver {
public:
    virtual ~GridObserver() = default;
    virtual void gridCellsChanged(const CellRange& /*range*/) {}
    virtual void gridRowsInserted(int /*first*/, int /*count*/) {}
    virtual void gridRowsRemoved(int /*first*/, int /*count*/) {}
    // Row or column counts, sizes, fonts, order: anything beyond cell content.
    virtual void gridLayoutChanged() {}
    virtual void gridCurrentChanged() {}
};

// The program's one model of a spreadsheet-like grid: cells with text, colour,
// style and font; fixed rows and columns; row heights and column widths in
// pixels; merged ranges; pictures; current cell and selection.
class Grid {
public:
    static constexpr int kDefaultRowHeight = 19;
    static constexpr int kDefaultColWidth = 73;
    static constexpr int kTextNumberFormat = 49;
    // A cell refers to at most this many styles and fonts (as many as a file
    // can store), so that a large sheet's cells take 16 bytes each.
    static constexpr std::uint32_t kMaxFormatId = 0xFFFF;

    Grid(int colCount = 5, int rowCount = 5, int fixedCols = 1, int fixedRows = 1);

    // --- counts -----------------------------------------------------------
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int colCount() const { return colCount_; }
    void setRowCount(int count);
    void setColCount(int count);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int count);
    void setFixedCols(int count);

    // --- sizes (pixels) ---------------------------------------------------
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int pixels);
    int defaultColWidth() const { return defaultColWidth_; }
    int rowHeight(int row) const;
    bool rowHasOwnHeight(int row) const { return rowAt(row).height >= 0; }
    void setRowHeight(int row, int pixels);
    int colWidth(int col) const;  // the width the column has when shown
    void setColWidth(int col, int pixels);
    bool colHidden(int col) const { return colAt(col).hidden; }
    void setColHidden(int col, bool hidden);

    // --- the grid's own font and default format ----------------------------
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color fontColor() const { return fontColor_; }
    void setFontColor(Color color);
    int defaultNumberFormat() const { return defaultNumberFormat_; }
    void setDefaultNumberFormat(int code) { defaultNumberFormat_ = code; }
    bool autoRowHeight() const { return autoRowHeight_; }
    void setAutoRowHeight(bool on) { autoRowHeight_ = on; }

    // --- cells ---------------------------------------------------------------
    CellView cell(int col, int row) const {
        const StoredCell& c = storedCell(col, row);
        return CellView{texts_.view(c.text), c.fontColor, c.style, c.font};
    }
    std::string_view text(int col, int row) const { return texts_.view(storedCell(col, row).text); }
    void setText(int col, int row, std::string_view text);
    Color cellFontColor(int col, int row) const { return storedCell(col, row).fontColor; }
    void setCellFontColor(int col, int row, Color color);
    const Font& cellFont(int col, int row) const { return fontById(storedCell(col, row).font); }
    void setCellFont(int col, int row, const Font& font);
    void setCellFontStyle(int col, int row, std::uint8_t styleBits);
    const CellStyle& cellStyle(int col, int row) const { return styles_.at(storedCell(col, row).style); }
    void setCellStyle(int col, int row, const CellStyle& style);
    // The colour a cell is drawn in: its own, else its column's, else the grid's.
    Color effectiveFontColor(int col, int row) const;
    HorzAlign effectiveHorzAlign(int col, int row) const;

    // --- rows and columns formats -------------------------------------------
    const CellStyle& rowStyle(int row) const { return styles_.at(rowAt(row).style); }
    void setRowStyle(int row, const CellStyle& style);
    const CellStyle& colStyle(int col) const { return styles_.at(colAt(col).style); }
    void setColStyle(int col, const CellStyle& style);
    const Font& colFont(int col) const { return fontById(colAt(col).font); }
    void setColFont(int col, const Font& font);
    Color colFontColor(int col) const { return colAt(col).fontColor; }
    void setColFontColor(int col, Color color);

    // --- whole cells and row formats, shared values by id --------------------
    // What undo puts back exactly as it recorded it; the ids must be this grid's.
    struct RowFormat {
        int height = -1;  // -1: the default row height
        StyleId style = 0;
        bool operator==(const RowFormat&) const = default;
    };
    void setCell(int col, int row, const CellView& cell);
    RowFormat rowFormat(int row) const { return RowFormat{rowAt(row).height, rowAt(row).style}; }
    void setRowFormat(int row, const RowFormat& format);

    // --- shared values --------------------------------------------------------
    const CellStyle& styleById(StyleId id) const { return styles_.at(id); }
    const Font& fontById(FontId id) const { return id == 0 ? font_ : fonts_.at(id - 1); }

    // --- merged ranges and pictures -------------------------------------------
    const std::vector<CellRange>& mergedRanges() const { return merged_; }
    void addMergedRange(const CellRange& range);
    const std::vector<Picture>& pictures() const { return pictures_; }
    void addPicture(Picture picture);

    // --- row structure -----------------------------------------------------
    void insertRows(int at, int count);
    int appendRow();  // returns the new row's number
    // Deletes up to `count` rows from `first`, cut at the last row.
    void deleteRows(int first, int count);
    // Rearranges rows first .. first + order.size() - 1: new row first + i is the
    // former row order[i] (absolute row numbers). Rows move whole.
    void reorderRows(int first, const std::vector<int>& order);

    // Discards every cell value and format, merged range and picture, and returns
    // every row height, column width and row/column format to the default. The
    // counts, the fixed counts and the grid's own font stay.
    void reset();

    // --- current cell and selection ------------------------------------------
    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }
    void setCurrentCell(int col, int row);  // also makes the selection that cell alone
    const CellRange& selection() const { return selection_; }
    void setSelection(const CellRange& range);  // the current cell moves into it if outside

    // --- update batches ------------------------------------------------------
    void beginUpdate();
    void endUpdate();
    bool updating() const { return batchDepth_ > 0; }
    // The observer is told of changes while the registration lives. A copy of
    // the grid has no observers.
    [[nodiscard]] ObserverRegistration observe(GridObserver& observer) { return observers_.add(observer); }

private:
    // A cell in 16 bytes: its text in place or in texts_, its format by id.
    struct StoredCell {
        TextRef text;
        Color fontColor = kColorWindowText;
        std::uint16_t style = 0;
        std::uint16_t font = 0;
    };
    static_assert(sizeof(StoredCell) == 16);

    // A row's own format; its cells live in cells_.
    struct Row {
        int height = -1;  // -1: the default row height
        StyleId style = 0;
    };
    struct Column {
        int width = -1;  // -1: the default column width
        bool hidden = false;
        StyleId style = 0;
        FontId font = 0;
        Color fontColor = kColorWindowText;
    };

    const Row& rowAt(int row) const;
    Row& rowAt(int row);
    const Column& colAt(int col) const;
    Column& colAt(int col);
    std::size_t checkedCol(int col) const;
    std::size_t cellIndex(int col, int row) const;
    const StoredCell& storedCell(int col, int row) const { return cells_[cellIndex(col, row)]; }
    StoredCell& mutableCell(int col, int row) { return cells_[cellIndex(col, row)]; }
    void replaceText(StoredCell& cell, std::string_view text);
    // Gives up the texts of cells first .. last - 1 of cells_.
    void releaseTexts(std::size_t first, std::size_t last) noexcept;
    // The cells of rows from `row` on.
    using CellBlock = std::vector<StoredCell, BlockAllocator<StoredCell>>;
    CellBlock::iterator rowCells(int row) { return cells_.begin() + static_cast<std::ptrdiff_t>(row) * colCount_; }
    CellBlock::const_iterator rowCells(int row) const {
        return cells_.begin() + static_cast<std::ptrdiff_t>(row) * colCount_;
    }
    FontId internFont(const Font& font);
    void clampCurrent();

    void cellsChanged(int left, int top, int right, int bottom);
    void layoutChanged();
    void rowsInserted(int first, int count);
    void rowsRemoved(int first, int count);
    void currentChanged();

    std::vector<Row> rows_;
    // Every cell in one block, row after row, colCount_ cells a row: a large
    // sheet costs one allocation, not one per row.
    CellBlock cells_;
    TextPool texts_;  // the cells' texts too long to sit in their cell
    std::vector<Column> cols_;
    int colCount_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int defaultRowHeight_ = kDefaultRowHeight;
    int defaultColWidth_ = kDefaultColWidth;
    Font font_;
    Color fontColor_ = kColorWindowText;
    int defaultNumberFormat_ = 0;
    bool autoRowHeight_ = true;

    InternPool<CellStyle, CellStyleHash> styles_{CellStyle{}};
    InternPool<Font, FontHash> fonts_;  // id n lives at pool position n - 1

    std::vector<CellRange> merged_;
    std::vector<Picture> pictures_;

    int currentCol_ = 0;
    int currentRow_ = 0;
    CellRange selection_{};

    ObserverList<GridObserver> observers_;
    int batchDepth_ = 0;
    bool batchLayout_ = false;
    bool batchCurrent_ = false;
    bool batchCellsDirty_ = false;
    CellRange batchCells_{};
};

// Holds an update batch open for its lifetime, also when an error passes.
class UpdateBatch {
public:
    explicit UpdateBatch(Grid& grid) : grid_(grid) { grid_.beginUpdate(); }
    ~UpdateBatch() { grid_.endUpdate(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

private:
    Grid& grid_;
};

}  // namespace bidsim::grid
