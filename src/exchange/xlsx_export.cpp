/*
 * Exports the evaluation grid as an .xlsx file through libxlsxwriter. writeWorkbook writes into a
 * temporary file, in the order the constant-memory mode requires: the merged title row, the
 * report's left and right lines, the footer lines, a blank row, and then every grid row, header
 * first. After the rows it sets up the printed page. FormatCache shares one format among all cells
 * with the same look. writeSheetXlsx reads the finished file back into memory and writes it to the
 * destination atomically, turning every library or temporary-file failure into an ExchangeError.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include <xlsxwriter.h>

#include "exchange/exchange_error.h"
#include "exchange/sheet_export.h"
#include "grid/font.h"
#include "storage/safe_file.h"

namespace bidsim::exchange {

namespace {

constexpr lxw_color_t kHeaderFill = 0xE0E0E0;
constexpr double kCentimetresPerInch = 2.54;
constexpr const char* kTitleFont = "黑体";
constexpr double kTitleSize = 14;

// System colours and the absence of a colour become black, the default font colour. Any other
// colour is packed as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
lxw_color_t lxwColor(grid::Color color) {
    if (grid::isSystemColor(color) || color == grid::kColorNone) return LXW_COLOR_BLACK;
    return (static_cast<lxw_color_t>(grid::redOf(color)) << 16) | (static_cast<lxw_color_t>(grid::greenOf(color)) << 8) |
           grid::blueOf(color);
}

// Any other alignment gives LXW_ALIGN_NONE, which leaves Excel's general alignment in place.
uint8_t lxwAlign(grid::HorzAlign align) {
    switch (align) {
    case grid::HorzAlign::Left: return LXW_ALIGN_LEFT;
    case grid::HorzAlign::Center: return LXW_ALIGN_CENTER;
    case grid::HorzAlign::Right: return LXW_ALIGN_RIGHT;
    default: return LXW_ALIGN_NONE;
    }
}

// A temporary file that is removed when it goes out of scope.
class TemporaryFile {
public:
    // Uses TMPDIR when it is set and not empty, else /tmp. mkstemp fills in the XXXXXX in place
    // and creates the file. The descriptor is closed at once because the workbook library opens
    // the path itself.
    TemporaryFile() {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder && *folder ? folder : "/tmp") + "/bidsim-export-XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd < 0) throw std::runtime_error("no temporary file");
        ::close(fd);
    }
    ~TemporaryFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Formats are made once per look and shared by all cells with that look.
class FormatCache {
public:
    FormatCache(lxw_workbook* workbook, const grid::Font& font) : workbook_(workbook), font_(font) {}

    // The key covers all five attributes, so a header cell and a body cell with the same alignment
    // still get separate formats. The horizontal alignment and vertical centring are both set on
    // the same format.
    lxw_format* cell(uint8_t align, lxw_color_t color, bool strike, const std::string& numberFormat, bool header) {
        const Key key{align, color, strike, numberFormat, header};
        auto found = formats_.find(key);
        if (found != formats_.end()) return found->second;
        lxw_format* format = base();
        format_set_align(format, align);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        // Black is left unset and falls to the default font colour, which matches how lxwColor
        // maps system colours.
        if (color != LXW_COLOR_BLACK) format_set_font_color(format, color);
        if (strike) format_set_font_strikeout(format);
        if (!numberFormat.empty()) format_set_num_format(format, numberFormat.c_str());
        format_set_border(format, LXW_BORDER_THIN);
        if (header) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, kHeaderFill);
        }
        formats_.emplace(key, format);
        return format;
    }

    // Line formats are not cached; each call adds a new format, and writeWorkbook calls this
    // twice.
    lxw_format* line(uint8_t align) {
        lxw_format* format = base();
        format_set_align(format, align);
        return format;
    }

    lxw_format* title() {
        lxw_format* format = workbook_add_format(workbook_);
        format_set_font_name(format, kTitleFont);
        format_set_font_size(format, kTitleSize);
        format_set_align(format, LXW_ALIGN_CENTER);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        return format;
    }

private:
    using Key = std::tuple<uint8_t, lxw_color_t, bool, std::string, bool>;

    // Every cell format starts from the grid's font face, and its size is converted from the
    // font's height to points.
    lxw_format* base() {
        lxw_format* format = workbook_add_format(workbook_);
        format_set_font_name(format, font_.face.c_str());
        format_set_font_size(format, grid::fontPointsFromHeight(font_.height));
        return format;
    }

    lxw_workbook* workbook_;
    const grid::Font& font_;
    std::map<Key, lxw_format*> formats_;
};

// Turns a libxlsxwriter error into std::runtime_error carrying the library's message, which
// writeSheetXlsx then wraps.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

// In constant-memory mode, a row cannot be written once a later row has been started, so rows must
// go out in ascending order.
void writeWorkbook(const std::string& file, const grid::Grid& sheet, const evaluation::ReportFields& report) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go out in order; strings inline, memory flat
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    if (!workbook) throw std::runtime_error("cannot start the workbook");
    // Closes the workbook when an exception leaves this function early, so the library's workbook
    // is closed on that path too.
    struct Closer {
        lxw_workbook* workbook;
        bool closed = false;
        ~Closer() {
            if (!closed) workbook_close(workbook);
        }
    } closer{workbook};

    // The report title is used as the worksheet name.
    lxw_worksheet* ws = workbook_add_worksheet(workbook, evaluation::kReportTitle);
    FormatCache formats(workbook, sheet.font());
    const std::vector<int> columns = shownColumns(sheet);
    const auto lastCol = static_cast<lxw_col_t>(columns.empty() ? 0 : columns.size() - 1);
    // The report lines: left texts over the left half, right texts over the right half.
    const auto splitCol = static_cast<lxw_col_t>(columns.size() / 2);

    lxw_row_t row = 0;
    check(worksheet_merge_range(ws, row, 0, row, lastCol, evaluation::kReportTitle, formats.title()));
    check(worksheet_set_row(ws, row, 24, nullptr));
    ++row;
    const evaluation::ReportLines lines = evaluation::reportLines(report);
    lxw_format* leftLine = formats.line(LXW_ALIGN_LEFT);
    lxw_format* rightLine = formats.line(LXW_ALIGN_RIGHT);
    for (std::size_t i = 0; i < lines.left.size(); ++i, ++row) {
        // A split needs at least one column on each side. With 2 columns, splitCol and lastCol are
        // both 1, so the left lines span the whole width and the right texts are not written. With
        // 3 columns, the left part is column 0 and the right part is columns 1 to 2.
        const bool split = splitCol > 0 && splitCol < lastCol;
        check(worksheet_merge_range(ws, row, 0, row, split ? splitCol - 1 : lastCol, lines.left[i].text.c_str(), leftLine));
        // The page numbering of the first right line belongs to the page header.
        if (split && i < lines.right.size() && lines.right[i].text != evaluation::kReportPageLine)
            check(worksheet_merge_range(ws, row, splitCol, row, lastCol, lines.right[i].text.c_str(), rightLine));
    }
    // Footer lines span the full width and are left-aligned.
    for (const auto& line : lines.footer) {
        check(worksheet_merge_range(ws, row, 0, row, lastCol, line.text.c_str(), leftLine));
        ++row;
    }
    ++row;  // a blank line before the table

    const lxw_row_t headerRow = row;
    // Workbook column i takes the pixel width of grid column columns[i].
    for (std::size_t i = 0; i < columns.size(); ++i)
        check(worksheet_set_column_pixels(ws, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                          static_cast<uint32_t>(sheet.colWidth(columns[i])), nullptr));
    for (int r = 0; r < sheet.rowCount(); ++r, ++row) {
        const bool header = r == 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int col = columns[i];
            const std::string text = shownCellText(sheet, col, r);
            const auto x = static_cast<lxw_col_t>(i);
            // Header cells are always centred, black and not struck out, and they stay text.
            const uint8_t align = header ? static_cast<uint8_t>(LXW_ALIGN_CENTER) : lxwAlign(sheet.effectiveHorzAlign(col, r));
            const lxw_color_t color = header ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : lxwColor(sheet.effectiveFontColor(col, r));
            const bool strike = !header && sheet.cellFont(col, r).strikeOut();
            const std::optional<NumericCell> number = header ? std::nullopt : numericCellOf(text);
            // A numeric cell gets its own number format. Every other cell gets "@", so Excel keeps
            // it as text.
            lxw_format* format = formats.cell(align, color, strike, number ? number->format : "@", header);
            if (number) check(worksheet_write_number(ws, row, x, number->value, format));
            else if (!text.empty()) check(worksheet_write_string(ws, row, x, text.c_str(), format));
            else check(worksheet_write_blank(ws, row, x, format));
        }
    }

    // Freezes every row down to and including the header row, which includes the title and report
    // lines above it.
    worksheet_freeze_panes(ws, headerRow + 1, 0);
    check(worksheet_repeat_rows(ws, headerRow, headerRow));
    worksheet_set_paper(ws, 9);  // A4
    worksheet_set_portrait(ws);
    // Fits the sheet to one page wide; 0 leaves the height to any number of pages.
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_center_horizontally(ws);
    worksheet_gridlines(ws, LXW_SHOW_PRINT_GRIDLINES);
    // Converts the margins from centimetres to inches: 2 cm is about 0.787 in, and the last margin
    // is 1.5 cm.
    worksheet_set_margins(ws, 2 / kCentimetresPerInch, 2 / kCentimetresPerInch, 2 / kCentimetresPerInch,
                          1.5 / kCentimetresPerInch);
    // &R puts the text in the right section of the page header, &P is the page number and &N the
    // total number of pages.
    check(worksheet_set_header(ws, "&R第&P页 共&N页"));

    // Marked closed before the explicit close, so the destructor never closes the workbook a
    // second time, even when this close fails.
    closer.closed = true;
    check(workbook_close(workbook));
}

}  // namespace

// The temporary file is removed when the try block ends, after its bytes have been read. A failure
// inside the try block becomes an ExchangeError naming path, with the failure's message after
// "无法导出：". The atomic write stays outside the try block, so its errors reach the caller unchanged.
void writeSheetXlsx(const std::string& path, const grid::Grid& sheet, const evaluation::ReportFields& report) {
    std::string bytes;
    try {
        const TemporaryFile temporary;
        writeWorkbook(temporary.path(), sheet, report);
        bytes = storage::readWholeFile(temporary.path());
    } catch (const std::exception& e) {
        throw ExchangeError(path, std::string("无法导出：") + e.what());
    }
    // A failure of the file system (storage::FileAccessError) names the path itself.
    storage::writeFileAtomically(path, bytes);
}

}  // namespace bidsim::exchange
