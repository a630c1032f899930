/*
 * Turns a parsed workbook into grid state: pictures are added from the globals, then the first
 * sheet's dimensions, row records, column records, cells and merged ranges are applied in that
 * order. The dimensions go first because each later step drops what lies beyond the row and column
 * counts they set. A cell format reaches the grid through styleFrom, which lays the record over
 * the style already there, while font and font colour are set beside the style from a FontTable
 * built once per workbook.
 */
#include <numeric>

#include "storage/grid_workbook.h"
#include "storage/text_encoding.h"
#include "storage/twips.h"

namespace bidsim::storage {

using namespace records;

namespace {

int pixelsOf(std::uint16_t twips, int pixelsPerInch) {
    return static_cast<int>(twipsToPixels(twips, pixelsPerInch));
}

// Only the fields a format record carries are overwritten and the rest of base survives; options
// take just the record's low byte, so base 0x1200 and record 0x34 give 0x1234. Font and font
// colour are not part of the style and are set by the callers.
grid::CellStyle styleFrom(const grid::CellStyle& base, const CellFormatRecord& f) {
    grid::CellStyle s = base;
    s.background = f.background;
    for (std::size_t i = 0; i < kLineCount; ++i) {
        s.lineColors[i] = f.lineColors[i];
        s.lineKinds[i] = f.lineKinds[i];
    }
    s.horzAlign = static_cast<grid::HorzAlign>(f.horzAlign);
    s.vertAlign = static_cast<grid::VertAlign>(f.vertAlign);
    s.options = (s.options & ~0xFFu) | (f.options & 0xFFu);
    s.styleValue60 = f.styleValue60;
    s.background = f.background;
    s.setMask = f.setMask;
    return s;
}

grid::Font fontFrom(const FontRecord& r) {
    grid::Font font;
    font.height = r.height;
    font.pitch = static_cast<grid::FontPitch>(r.pitch);
    font.charset = r.charset;
    font.style = r.style;
    font.face = gbkToUtf8(r.face);
    return font;
}

// The grid-side fonts of the font records, converted once.
class FontTable {
public:
    // Positions match the font records, so a format's fontIndex addresses this list directly.
    explicit FontTable(const std::vector<FontRecord>& records) {
        fonts_.reserve(records.size());
        for (const FontRecord& r : records) fonts_.push_back(fontFrom(r));
    }
    // Font index 0 is never applied, and an index beyond the list applies no font.
    const grid::Font* find(std::uint16_t index) const {
        return index != 0 && index < fonts_.size() ? &fonts_[index] : nullptr;
    }

private:
    std::vector<grid::Font> fonts_;
};

class Applier {
public:
    Applier(grid::Grid& grid, const StreamWorkbook& book, int pixelsPerInch)
        : grid_(grid), book_(book), fonts_(book.fonts), ppi_(pixelsPerInch) {}

    void run() {
        // Pictures are added in record order, empty places included, so each keeps its position
        // even when the stream has no sheet.
        for (const PictureRecord& p : book_.pictures) grid_.addPicture(pictureFrom(p));
        if (book_.sheets.empty()) return;
        const StreamSheet& sheet = book_.sheets.front();  // further sheets are ignored
        if (sheet.dimensions) applyDimensions(*sheet.dimensions);
        for (const RowRecord& r : sheet.rows) applyRow(r);
        applyColumns(sheet.columnRecords);
        forEachCell(sheet, [this](const CellRecord& c) { applyCell(c); });
        for (const MergedRange& m : sheet.merged) applyMerged(m);
    }

private:
    // An unknown kind or empty bytes yield a default picture that holds the place but carries no
    // data.
    static grid::Picture pictureFrom(const PictureRecord& p) {
        grid::Picture picture;
        if ((p.kind == grid::Picture::Bitmap || p.kind == grid::Picture::Jpeg) && !p.bytes.empty()) {
            picture.kind = static_cast<grid::Picture::Kind>(p.kind);
            picture.bytes.assign(p.bytes.begin(), p.bytes.end());
        }
        return picture;
    }

    // An index past the format list yields null and the caller applies nothing; callers skip index
    // 0 themselves before asking.
    const CellFormatRecord* format(std::uint16_t index) const {
        return index < book_.formats.size() ? &book_.formats[index] : nullptr;
    }

    void applyDimensions(const DimensionsRecord& d) {
        grid_.setFixedRows(static_cast<int>(d.fixedRows));
        grid_.setFixedCols(d.fixedCols);
        // 0xFFFFFFFF is what the writer stores for a grid without rows; any other value is the
        // last row, so 4 means five rows.
        grid_.setRowCount(d.lastRow == 0xFFFFFFFFu ? 0 : static_cast<int>(d.lastRow) + 1);
        grid_.setColCount(static_cast<int>(d.lastCol) + 1);
    }

    void applyRow(const RowRecord& r) {
        if (r.row >= grid_.rowCount()) return;  // outside the grid: ignored
        grid_.setRowHeight(r.row, pixelsOf(r.height & kRowHeightMask, ppi_));
        const std::uint16_t index = r.format & kRowFormatMask;
        // A style is applied only when the record marks its format valid and names a format other
        // than 0, the library default.
        if ((r.flags & kRowFormatValid) == 0 || index == 0) return;
        if (const CellFormatRecord* f = format(index)) grid_.setRowStyle(r.row, styleFrom(grid_.rowStyle(r.row), *f));
    }

    // Later records win for the columns they cover; resolved in one pass from
    // the last record backwards, each column taken once.
    void applyColumns(const std::vector<ColumnFormatRecord>& columnRecords) {
        const int count = grid_.colCount();
        std::vector<const ColumnFormatRecord*> entry(static_cast<std::size_t>(count), nullptr);
        // nextOpen links each column to the first column at or after it not yet taken; the extra
        // entry at count is a sentinel never taken, so every search stops.
        std::vector<int> nextOpen(static_cast<std::size_t>(count) + 1);
        std::iota(nextOpen.begin(), nextOpen.end(), 0);
        // Finds the open column at or after c, then points each column on the path straight at it,
        // so later searches are short.
        const auto findOpen = [&](int c) {
            int root = c;
            while (nextOpen[static_cast<std::size_t>(root)] != root) root = nextOpen[static_cast<std::size_t>(root)];
            while (nextOpen[static_cast<std::size_t>(c)] != root) {
                const int up = nextOpen[static_cast<std::size_t>(c)];
                nextOpen[static_cast<std::size_t>(c)] = root;
                c = up;
            }
            return root;
        };
        // Example: record A covers 0-5 and a later record B covers 2-3. B, read first, takes 2 and
        // 3; A takes 0 and 1, then findOpen(2) jumps through 3 to 4, so A takes 4 and 5 while 2
        // and 3 keep B.
        for (auto it = columnRecords.rbegin(); it != columnRecords.rend(); ++it) {
            // A record starting beyond the grid is skipped and one ending beyond it is cut; a
            // reversed range takes nothing, as findOpen never returns less than its argument.
            if (it->firstCol >= count) continue;
            const int last = std::min<int>(it->lastCol, count - 1);
            for (int c = findOpen(it->firstCol); c <= last; c = findOpen(c)) {
                entry[static_cast<std::size_t>(c)] = &*it;
                nextOpen[static_cast<std::size_t>(c)] = c + 1;
            }
        }
        for (int c = 0; c < count; ++c) {
            if (const ColumnFormatRecord* e = entry[static_cast<std::size_t>(c)]) applyColumn(c, *e);
        }
    }

    void applyColumn(int col, const ColumnFormatRecord& e) {
        if (e.format != 0) {
            if (const CellFormatRecord* f = format(e.format)) {
                grid_.setColStyle(col, styleFrom(grid_.colStyle(col), *f));
                grid_.setColFontColor(col, f->fontColor);
                if (const grid::Font* font = fonts_.find(f->fontIndex)) grid_.setColFont(col, *font);
            }
        }
        // Width 0 hides the column and leaves its width as it was.
        if (e.width == 0) {
            grid_.setColHidden(col, true);
        } else {
            grid_.setColWidth(col, pixelsOf(e.width, ppi_));
        }
    }

    void applyCell(const CellRecord& c) {
        if (c.row >= grid_.rowCount() || c.col >= grid_.colCount()) return;  // outside the grid: ignored
        // Grid calls take the column before the row; a blank record sets the text from its empty
        // byte span.
        grid_.setText(c.col, c.row, utf16LeToUtf8(c.utf16));
        if (c.format == 0) return;
        const CellFormatRecord* f = format(c.format);
        if (f == nullptr) return;
        grid_.setCellStyle(c.col, c.row, styleFrom(grid_.cellStyle(c.col, c.row), *f));
        grid_.setCellFontColor(c.col, c.row, f->fontColor);
        if (const grid::Font* font = fonts_.find(f->fontIndex)) grid_.setCellFont(c.col, c.row, *font);
    }

    void applyMerged(const MergedRange& m) {
        // Ranges that are reversed or reach outside the grid are ignored.
        if (m.lastRow < m.firstRow || m.lastCol < m.firstCol) return;
        // The first corners need no bound check, as they are no greater than the last ones.
        if (m.lastRow >= grid_.rowCount() || m.lastCol >= grid_.colCount()) return;
        grid_.addMergedRange(grid::CellRange{m.firstCol, m.firstRow, m.lastCol, m.lastRow});
    }

    grid::Grid& grid_;
    // Held by reference: the cell records' text views point into the stream's bytes, so the
    // workbook and those bytes must outlive run().
    const StreamWorkbook& book_;
    FontTable fonts_;
    int ppi_;
};

}  // namespace

void applyWorkbook(grid::Grid& grid, const StreamWorkbook& workbook, int pixelsPerInch) {
    Applier(grid, workbook, pixelsPerInch).run();
}

}  // namespace bidsim::storage
