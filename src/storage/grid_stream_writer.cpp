/*
 * Turns a grid into a grid document stream in two passes over its cells. prepare() checks every
 * limit, pools each distinct font and cell format by its encoded bytes, builds the row and column
 * records and measures the cell records without keeping them, then builds head_ (globals and sheet
 * records before the cells) and tail_ (merged ranges and closing records). write() walks the cells
 * again and emits text cell records in pieces between them. The second pass finds each font and
 * format in caches filled by the first, so its indices match head_ and size() is exact.
 */
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "storage/grid_records.h"
#include "storage/grid_stream.h"
#include "storage/text_encoding.h"
#include "storage/twips.h"

namespace bidsim::storage {

using namespace records;

namespace {

// Every refusal throws a StorageError whose message begins with the same fixed prefix.
[[noreturn]] void refuse(const std::string& why) { throw StorageError("表格无法保存：" + why); }

// Keeps each distinct record once; a record's index is the order of its first
// use. Records are compared by their bytes.
class RecordPool {
public:
    // Adding A, B, A returns 0, 1, 0 and keeps two records; the map holds its own copy of each
    // key, so each distinct record is stored twice.
    std::size_t add(std::string bytes) {
        const auto [it, added] = index_.try_emplace(bytes, records_.size());
        if (added) records_.push_back(std::move(bytes));
        return it->second;
    }
    const std::vector<std::string>& records() const { return records_; }

private:
    std::vector<std::string> records_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Identifies a cell format by the grid's style id, the font's pool index and the font colour;
// equal keys always encode to the same record.
struct FormatKey {
    grid::StyleId style;
    std::uint16_t font;
    grid::Color color;
    bool operator==(const FormatKey&) const = default;
};

struct FormatKeyHash {
    // Mixes the three fields so keys differing in any one usually hash apart; equality is still
    // decided by operator==.
    std::size_t operator()(const FormatKey& k) const noexcept {
        return (static_cast<std::size_t>(k.style) * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::size_t>(k.color) << 16) ^
               k.font;
    }
};

// The whole 32-bit options value is written, and the font index and colour travel in the format
// rather than in the style.
CellFormatRecord formatOf(const grid::CellStyle& s, std::uint16_t fontIndex, grid::Color fontColor) {
    CellFormatRecord f;
    f.fontIndex = fontIndex;
    for (std::size_t i = 0; i < kLineCount; ++i) {
        f.lineColors[i] = s.lineColors[i];
        f.lineKinds[i] = s.lineKinds[i];
    }
    f.horzAlign = static_cast<std::uint8_t>(s.horzAlign);
    f.vertAlign = static_cast<std::uint8_t>(s.vertAlign);
    f.options = s.options;
    f.styleValue60 = s.styleValue60;
    f.background = s.background;
    f.fontColor = fontColor;
    f.setMask = s.setMask;
    return f;
}

// Cell records are handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

class GridStream::Writer {
public:
    // Without includeFixed, cells and row records start after the fixed rows and columns; the
    // dimensions and column records still describe the whole grid.
    Writer(const grid::Grid& grid, bool includeFixed, int pixelsPerInch)
        : grid_(grid), ppi_(pixelsPerInch), r0_(includeFixed ? 0 : grid.fixedRows()),
          c0_(includeFixed ? 0 : grid.fixedCols()) {}

    // The first pass: every refusal, every format and font the cells use, the
    // records around the cells and the size of the cell records. What stands
    // before the cells depends on the formats they use, so the cells are
    // walked twice rather than held: a large sheet is never in memory twice.
    void prepare() {
        // Runs first, so a refusal comes before any record is built.
        checkCounts();
        // Registered first so the default style with the plain font and window text colour takes
        // index 0, which the reader never applies.
        formatIndex(grid::CellStyle{}, 0, grid::kColorWindowText);  // cell format 0: the library default
        for (const grid::Picture& p : grid_.pictures()) addPicture(p);
        // Registered before any cell font, so index 0 always means the grid's own font.
        fontIndex(grid_.font());  // font 0: the grid's own font
        std::string rowRecords;
        for (int r = r0_; r < grid_.rowCount(); ++r) {
            appendRowRecord(r, rowRecords);
            for (int c = c0_; c < grid_.colCount(); ++c) {
                // Each written cell is a text cell record of 4 header bytes, 8 cell header bytes
                // and 2 per UTF-16 unit, so a 5-unit text takes 22 bytes.
                if (const auto cell = writtenCell(c, r)) cellBytes_ += kHeaderSize + kTextCellHeaderSize + 2 * cell->units;
            }
        }
        // Built only now, since the globals must list every font and format the cells registered;
        // columnRecords() runs before recordsBeforeCells is entered, so its fonts and formats are
        // pooled too.
        head_ = recordsBeforeCells(rowRecords, columnRecords());
        // The merged-ranges record is written even for a grid with none, as a count of 0.
        appendRecord(tail_, kMergedRanges, mergedRanges());
        appendRecord(tail_, kEof, {});
        appendRecord(tail_, kEnd, {});
    }

    // Exact, as every encoder gives its layout's length and the second pass writes the same cells
    // with the same unit counts while the grid is unchanged.
    std::size_t size() const { return head_.size() + cellBytes_ + tail_.size(); }

    // The second pass: the stream, in pieces.
    void write(const ByteWriter& out) {
        out(head_);
        std::string piece;
        // Room for the threshold plus one largest cell record; a long row can still make the
        // string grow.
        piece.reserve(kPieceBytes + kHeaderSize + kTextCellHeaderSize + 2 * kMaxCellTextUnits);
        for (int r = r0_; r < grid_.rowCount(); ++r) {
            for (int c = c0_; c < grid_.colCount(); ++c) {
                const auto written = writtenCell(c, r);
                if (!written) continue;
                appendTextCell(piece, static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c), written->format,
                               grid_.text(c, r), written->units);
            }
            // Pieces are handed on only at row ends, so one can exceed kPieceBytes by the rest of
            // a row.
            if (piece.size() >= kPieceBytes) {
                out(piece);
                piece.clear();
            }
        }
        // The last piece may be empty.
        out(piece);
        out(tail_);
    }

private:
    void checkCounts() const {
        if (ppi_ <= 0) refuse("屏幕分辨率必须为正数");
        // At least one column is needed, as the dimensions record stores colCount - 1 in 16 bits.
        if (grid_.colCount() < 1 || grid_.colCount() > kMaxStreamCols) {
            refuse("表格有" + std::to_string(grid_.colCount()) + "列，文件只能保存1至" +
                   std::to_string(kMaxStreamCols) + "列");
        }
        if (grid_.rowCount() > kMaxStreamRows) {
            refuse("表格有" + std::to_string(grid_.rowCount()) + "行（含表头），文件最多只能保存" +
                   std::to_string(kMaxStreamRows) + "行");
        }
        // Widened before multiplying so the product cannot overflow int.
        if (static_cast<long long>(grid_.rowCount()) * grid_.colCount() > kMaxStreamCells) {
            refuse("表格超过" + std::to_string(kMaxStreamCells) + "个单元格，超出文件的容量");
        }
        if (grid_.fixedCols() > kMaxStreamCols || grid_.fixedRows() > kMaxStreamRows) refuse("固定行或固定列过多");
        // 8191 ranges of 8 bytes plus the 2-byte count fit in one record's 65535 data bytes.
        if (grid_.mergedRanges().size() > static_cast<std::size_t>(kMaxMergedRanges)) {
            refuse("表格有" + std::to_string(grid_.mergedRanges().size()) + "个合并区域，文件最多只能保存" +
                   std::to_string(kMaxMergedRanges) + "个");
        }
    }

    std::uint16_t fontIndex(const grid::Font& font) {
        FontRecord r;
        r.height = font.height;
        r.pitch = static_cast<std::uint8_t>(font.pitch);
        r.style = font.style;
        r.charset = font.charset;
        // The face is stored in code page 936 and cut to the prefix length gbkPrefixLength gives
        // for the record's 31 bytes.
        const std::string face = utf8ToGbk(font.face);
        r.face = face.substr(0, gbkPrefixLength(face, kMaxFaceBytes));
        // Fonts that encode to the same bytes share one index, whatever grid font id they came
        // from.
        const std::size_t index = fonts_.add(encodeFont(r));
        if (index > 0xFFFF) refuse("使用的字体超过65536种");
        return static_cast<std::uint16_t>(index);
    }

    // Neighbouring cells mostly share their font and their format: the last
    // one asked for is answered without a lookup.
    std::uint16_t fontIndexOf(grid::FontId id, const grid::Font& font) {
        // lastFont_.id starts at kNoIndex, so the first call goes to the map.
        if (id == lastFont_.id) return lastFont_.index;
        const auto it = fontById_.find(id);
        // A new id is encoded and pooled once; later lookups of it skip the encoding.
        const std::uint16_t index = it != fontById_.end() ? it->second : fontById_.emplace(id, fontIndex(font)).first->second;
        lastFont_ = {id, index};
        return index;
    }

    std::uint16_t formatIndex(const grid::CellStyle& style, std::uint16_t font, grid::Color color) {
        const std::size_t index = formats_.add(encodeCellFormat(formatOf(style, font, color)));
        if (index > 0xFFFF) refuse("使用的单元格格式超过65536种");
        return static_cast<std::uint16_t>(index);
    }

    std::uint16_t formatIndexOf(grid::StyleId style, std::uint16_t font, grid::Color color) {
        const FormatKey key{style, font, color};
        // The index, not the key, tells whether a last format exists, since a default-built key
        // could equal a real one.
        if (lastFormat_.index != kNoIndex && lastFormat_.key == key) return static_cast<std::uint16_t>(lastFormat_.index);
        const auto it = formatByKey_.find(key);
        const std::uint16_t index = it != formatByKey_.end()
                                        ? it->second
                                        : formatByKey_.emplace(key, formatIndex(grid_.styleById(style), font, color)).first->second;
        lastFormat_ = {key, index};
        return index;
    }

    void addPicture(const grid::Picture& p) {
        PictureRecord r;
        // Other kinds are written as an empty record of kind 0, which keeps the picture's place.
        if (p.kind == grid::Picture::Bitmap || p.kind == grid::Picture::Jpeg) {
            if (p.bytes.size() > static_cast<std::size_t>(kMaxPictureBytes)) {
                refuse("图片有" + std::to_string(p.bytes.size()) + "字节，超过文件允许的" +
                       std::to_string(kMaxPictureBytes) + "字节");
            }
            r.kind = p.kind;
            r.bytes.assign(p.bytes.begin(), p.bytes.end());
        }
        // Pictures with equal bytes share one record, so a duplicate is written once.
        pictures_.add(encodePicture(r));
    }

    // what and number only name the row or column in the refusal; a size beyond 65535 twips is
    // refused rather than cut.
    std::uint16_t twipsOf(int pixels, const char* what, int number) const {
        const std::int64_t twips = pixelsToTwips(pixels, ppi_);
        if (twips > kMaxTwips) {
            refuse(std::string("第") + std::to_string(number) + what + "的尺寸为" + std::to_string(pixels) +
                   "像素，超过文件允许的" + std::to_string(kMaxTwips) + "缇");
        }
        return static_cast<std::uint16_t>(twips);
    }

    void appendRowRecord(int r, std::string& rowRecords) {
        const grid::CellStyle& rowStyle = grid_.rowStyle(r);
        // Rows with the default height and a default style need no record.
        if (grid_.rowHeight(r) == grid_.defaultRowHeight() && rowStyle.isDefault()) return;
        RowRecord rec;
        rec.row = static_cast<std::uint16_t>(r);
        rec.firstCol = static_cast<std::uint16_t>(c0_);
        // firstCol is the first written column, while colCount is the grid's full column count.
        rec.colCount = static_cast<std::uint16_t>(grid_.colCount());
        // Heights from 32768 twips on lose bit 15, as the record holds only 15 bits.
        rec.height = twipsOf(grid_.rowHeight(r), "行", r) & kRowHeightMask;
        // These flags include the bit that tells the reader the format index is valid.
        rec.flags = kRowFlagsWritten;
        const std::uint16_t format = formatIndex(rowStyle, 0, grid::kColorWindowText);
        // The row record holds the format index in 12 bits.
        if (format > kMaxRowFormatIndex) refuse("行格式超过4095种，无法写入行记录");
        rec.format = format;
        appendRecord(rowRecords, kRow, encodeRow(rec));
    }

    struct WrittenCell {
        std::size_t units;  // of UTF-16 in the text
        std::uint16_t format;
    };
    // How a cell is written, if at all: a cell without text, style, font or
    // colour of its own is left out.
    std::optional<WrittenCell> writtenCell(int c, int r) {
        const grid::CellView cell = grid_.cell(c, r);
        // The font is resolved first because font 0, the grid's own font, is one of the conditions
        // for leaving a cell out.
        const std::uint16_t font = fontIndexOf(cell.font, grid_.fontById(cell.font));
        if (cell.text.empty() && grid_.styleById(cell.style).isDefault() && font == 0 &&
            cell.fontColor == grid::kColorWindowText) {
            return std::nullopt;
        }
        // In the second pass this finds the index cached in the first, so no record is added after
        // head_ is built.
        const std::uint16_t format = formatIndexOf(cell.style, font, cell.fontColor);
        const std::size_t units = utf16Length(cell.text);
        if (units > static_cast<std::size_t>(kMaxCellTextUnits)) {
            refuse("第" + std::to_string(r) + "行第" + std::to_string(c) + "列的内容有" + std::to_string(units) +
                   "个字符，一个单元格最多只能保存" + std::to_string(kMaxCellTextUnits) + "个字符");
        }
        return WrittenCell{units, format};
    }

    std::string mergedRanges() const {
        std::vector<MergedRange> ranges;
        ranges.reserve(grid_.mergedRanges().size());
        for (const grid::CellRange& m : grid_.mergedRanges()) {
            // Each bound must fit a 16-bit field, so negative values are refused too.
            const auto fits = [](int v) { return v >= 0 && v <= 0xFFFF; };
            if (!fits(m.top) || !fits(m.bottom) || !fits(m.left) || !fits(m.right)) {
                refuse("合并区域超出文件能编号的行列范围");
            }
            // The grid's top, bottom, left and right become the record's firstRow, lastRow,
            // firstCol and lastCol.
            ranges.push_back(MergedRange{static_cast<std::uint16_t>(m.top), static_cast<std::uint16_t>(m.bottom),
                                         static_cast<std::uint16_t>(m.left), static_cast<std::uint16_t>(m.right)});
        }
        return encodeMergedRanges(ranges);
    }

    // One record per run of adjacent columns that agree in width and format.
    std::string columnRecords() {
        std::string out;
        bool open = false;
        ColumnFormatRecord run;
        // Columns are walked from 0 whatever includeFixed says, so fixed columns keep their
        // formats.
        for (int c = 0; c < grid_.colCount(); ++c) {
            const std::uint16_t font = fontIndex(grid_.colFont(c));
            // A hidden column is written with width 0, which the reader takes as hidden.
            const int width = grid_.colHidden(c) ? 0 : grid_.colWidth(c);
            const grid::CellStyle& style = grid_.colStyle(c);
            const grid::Color color = grid_.colFontColor(c);
            // A column's own font colour alone also makes it worth a record, so it is not lost.
            const bool plain = width == grid_.defaultColWidth() && font == 0 && style.isDefault() &&
                               color == grid::kColorWindowText;
            // A plain column closes the open run, so a run never spans a gap.
            if (plain) {
                if (open) appendRecord(out, kColumnFormat, encodeColumnFormat(run));
                open = false;
                continue;
            }
            const std::uint16_t twips = twipsOf(width, "列", c);
            const std::uint16_t format = formatIndex(style, font, color);
            const auto col = static_cast<std::uint16_t>(c);
            // Columns 3, 4 and 5 with equal width and format extend one run and give a single
            // record for 3 to 5; a change at 6 closes it and opens a new run.
            if (open && run.width == twips && run.format == format && run.lastCol + 1 == c) {
                run.lastCol = col;
                continue;
            }
            if (open) appendRecord(out, kColumnFormat, encodeColumnFormat(run));
            run = ColumnFormatRecord{col, col, twips, format, 0};
            open = true;
        }
        if (open) appendRecord(out, kColumnFormat, encodeColumnFormat(run));
        return out;
    }

    // Everything of the stream up to the first cell record.
    std::string recordsBeforeCells(const std::string& rowRecords, const std::string& columns) const {
        // 256 bytes cover the BOF, EOF and dimensions records and the rest is counted record by
        // record, so out is allocated once.
        std::size_t size = 256 + rowRecords.size() + columns.size();
        for (const auto& r : fonts_.records()) size += kHeaderSize + r.size();
        for (const auto& r : formats_.records()) size += kHeaderSize + r.size();
        for (const auto& r : pictures_.records()) size += kHeaderSize + r.size();
        std::string out;
        out.reserve(size);

        appendRecord(out, kBof, encodeBof(kGlobalsSection));
        for (const auto& r : fonts_.records()) appendRecord(out, kFont, r);
        for (const auto& r : formats_.records()) appendRecord(out, kCellFormat, r);
        for (const auto& r : pictures_.records()) appendRecord(out, kPicture, r);
        appendRecord(out, kEof, {});

        appendRecord(out, kBof, encodeBof(kSheetSection));
        DimensionsRecord dims;
        dims.fixedRows = static_cast<std::uint32_t>(grid_.fixedRows());
        dims.lastRow = static_cast<std::uint32_t>(grid_.rowCount() - 1);  // 0xFFFFFFFF for a grid without rows
        dims.fixedCols = static_cast<std::uint16_t>(grid_.fixedCols());
        dims.lastCol = static_cast<std::uint16_t>(grid_.colCount() - 1);
        appendRecord(out, kDimensions, encodeDimensions(dims));
        // Column records come before row records; the reader applies rows first either way.
        out += columns;
        out += rowRecords;
        return out;
    }

    // Held by reference; the grid must not change between prepare() and write().
    const grid::Grid& grid_;
    int ppi_;
    int r0_;
    int c0_;
    RecordPool fonts_;
    RecordPool formats_;
    RecordPool pictures_;
    std::unordered_map<grid::FontId, std::uint16_t> fontById_;
    std::unordered_map<FormatKey, std::uint16_t, FormatKeyHash> formatByKey_;
    // Beyond every pool index, which stops at 0xFFFF, so it marks an empty cache.
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
    struct {
        grid::FontId id = kNoIndex;  // no font has this id
        std::uint16_t index = 0;
    } lastFont_;
    struct {
        FormatKey key{};
        std::uint32_t index = kNoIndex;
    } lastFormat_;
    std::string head_;  // everything before the first cell record
    std::size_t cellBytes_ = 0;
    std::string tail_;  // everything after the last
};

// prepare() runs here, so every refusal comes from building the stream, never from writing it.
GridStream::GridStream(const grid::Grid& grid, bool includeFixed, int pixelsPerInch)
    : writer_(std::make_unique<Writer>(grid, includeFixed, pixelsPerInch)) {
    writer_->prepare();
}

GridStream::~GridStream() = default;

std::size_t GridStream::size() const { return writer_->size(); }

void GridStream::write(const ByteWriter& out) { writer_->write(out); }

// The stream is built before out is touched, so a refusal leaves out as it was, and reserving
// stream.size() lets the appends run without further allocation.
void appendGridBytes(std::string& out, const grid::Grid& grid, bool includeFixed, int pixelsPerInch) {
    GridStream stream(grid, includeFixed, pixelsPerInch);
    out.reserve(out.size() + stream.size());
    stream.write([&out](std::string_view piece) { out.append(piece); });
}

std::string saveGridToBytes(const grid::Grid& grid, bool includeFixed, int pixelsPerInch) {
    std::string out;
    appendGridBytes(out, grid, includeFixed, pixelsPerInch);
    return out;
}

}  // namespace bidsim::storage
