/*
 * Works out and writes a paste of clipboard text into the firm and price columns of the bid sheet.
 * planSheetPaste reads the text into lines of cells. It places the firm and price among the pasted
 * columns, either from a first line of headers or from the sheet's current column. It then reads
 * the lines one by one and refuses the whole paste at the first price that is no number or that
 * commas split apart. The sheet is only read while planning; applySheetPaste writes a plan
 * afterwards, so a refused paste changes nothing.
 */
#include "evaluation/sheet_paste.h"

#include <algorithm>
#include <array>

#include "evaluation/text/blank_text.h"
#include "evaluation/text/header_words.h"
#include "evaluation/text/price_header.h"
#include "evaluation/text/price_text.h"
#include "evaluation/sheet.h"
#include "evaluation/text/unlikely_prices.h"
#include "grid/delimited_text.h"

namespace bidsim::evaluation {

namespace {


// None also covers a price header in a unit the paste does not convert, and any cell that is no
// header at all.
enum class HeaderKind { None, Firm, Price, PriceInTenThousands };

// What a cell of a first line names, if it is a column header.
HeaderKind headerKind(std::string_view cell) {
    // The name is compared whole with the word lists, so a header that merely contains a word,
    // such as "投标报价金额", is no header here.
    const ColumnHeader header = readColumnHeader(cell);
    const bool price = isHeaderWord(header.name, kPriceHeaderWords);
    if (price) {
        switch (header.unit) {
        case AmountUnit::Unsaid:
        case AmountUnit::Yuan: return HeaderKind::Price;
        case AmountUnit::TenThousandYuan: return HeaderKind::PriceInTenThousands;
        case AmountUnit::ThousandYuan:  // pasting converts only 万元: such a column is not taken
        case AmountUnit::NotAnAmount: return HeaderKind::None;
        }
    }
    // The price check comes first; a firm name is taken only when no unit is attached to it.
    if (header.unit == AmountUnit::Unsaid && isHeaderWord(header.name, kFirmHeaderWords))
        return HeaderKind::Firm;
    return HeaderKind::None;
}

// A line with no cells counts as blank as well.
bool isBlankLine(const std::vector<std::string>& line) {
    return std::all_of(line.begin(), line.end(), [](const std::string& cell) { return trimmed(cell, Blanks::Ascii).empty(); });
}

// One header cell anywhere makes the whole first line a header line, and that line is then not
// pasted.
bool hasHeader(const std::vector<std::string>& line) {
    return std::any_of(line.begin(), line.end(), [](const std::string& cell) { return headerKind(cell) != HeaderKind::None; });
}

// True when every line holds one price (a first line may name the column).
bool isColumnOfPrices(const grid::TextTable& lines) {
    // Only the first cell of each line is read. Any rejected cell gives false, and `any` needs one
    // non-empty price, so a column of blank cells is no column of prices.
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line without cells reads as an empty cell; the temporary lives as long as the
        // reference bound to it.
        const std::string& cell = lines[i].empty() ? std::string() : lines[i].front();
        if (i == 0 && headerKind(cell) != HeaderKind::None) continue;
        const auto price = normalizePriceText(cell);
        if (!price) return false;
        any = any || !price->empty();
    }
    return any;
}

// commaSeparated is set only when commas were kept as cell separators; planSheetPaste then looks
// for prices they split.
struct ClipboardTable {
    grid::TextTable lines;
    bool commaSeparated = false;
};

// Text without tabs: commas split cells unless each line as a whole is a price
// written with thousands separators.
ClipboardTable readClipboardTable(std::string_view text) {
    ClipboardTable table;
    // likelyDelimiter chooses the separator. After reading, blank lines at the end are dropped, so
    // a closing line break pastes no empty row.
    const char delimiter = grid::likelyDelimiter(text);
    table.lines = grid::readDelimitedText(text, delimiter);
    if (delimiter == ',') {
        // The text is read again with '\0' as delimiter so each line stays one cell. Lines like
        // "1,234.00" thus stay whole prices instead of becoming two cells.
        grid::TextTable wholeLines = grid::readDelimitedText(text, '\0');
        if (isColumnOfPrices(wholeLines)) table.lines = std::move(wholeLines);
        else table.commaSeparated = true;
    }
    while (!table.lines.empty() && isBlankLine(table.lines.back())) table.lines.pop_back();
    return table;
}

// Empty text passes only when `least` is 0.
bool isDigits(std::string_view text, std::size_t least, std::size_t most) {
    return text.size() >= least && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// In comma-separated text a price written with unquoted thousands separators
// falls apart into cells ("1", "234", "567.00"): the price text they were.
// Empty when the cells do not look like that.
std::string splitThousands(const std::vector<std::string>& line, std::size_t price) {
    // A split needs at least one cell after the price cell.
    if (price + 1 >= line.size()) return {};
    const std::string head(trimmed(line[price], Blanks::Ascii));
    const std::string next(trimmed(line[price + 1], Blanks::Ascii));
    // The head cell must end in a digit and the next cell must start with exactly three digits:
    // "1" then "234" qualifies, "1" then "23" does not.
    if (head.empty() || !isDigits(head.substr(head.size() - std::min<std::size_t>(head.size(), 1)), 1, 1)) return {};
    if (!isDigits(next.substr(0, std::min<std::size_t>(next.size(), 3)), 3, 3)) return {};
    std::string joined = head;
    // Each following cell that starts with three digits is joined back with its comma; the first
    // that does not ends the price. Cells "1", "234", "567.00", "Acme" give "1,234,567.00".
    for (std::size_t c = price + 1; c < line.size(); ++c) {
        const std::string group(trimmed(line[c], Blanks::Ascii));
        if (!isDigits(group.substr(0, std::min<std::size_t>(group.size(), 3)), 3, 3)) break;
        joined += "," + group;
    }
    return joined;
}

constexpr int kNoColumn = -1;

// Column indexes in the pasted lines; a non-empty refusal means nothing is placed.
struct ColumnPlaces {
    int firm = kNoColumn;   // pasted column that goes into the firm column
    int price = kNoColumn;  // pasted column that goes into the price column
    bool headerLine = false;
    bool tenThousandYuan = false;
    std::string refusal;
};

// The first firm header and the first price header on the line win, and later ones are ignored.
// tenThousandYuan follows the chosen price column.
ColumnPlaces placesFromHeader(const std::vector<std::string>& header) {
    ColumnPlaces places;
    places.headerLine = true;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const HeaderKind kind = headerKind(header[c]);
        const int column = static_cast<int>(c);
        if (kind == HeaderKind::Firm && places.firm == kNoColumn) places.firm = column;
        if ((kind == HeaderKind::Price || kind == HeaderKind::PriceInTenThousands) && places.price == kNoColumn) {
            places.price = column;
            places.tenThousandYuan = kind == HeaderKind::PriceInTenThousands;
        }
    }
    return places;
}

// At the price column, pasted column 0 is the price. At the firm column, two or more columns give
// firm and price, and a single column goes to the price column when it is all prices, else to the
// firm column. Any other column is refused, and columns past these are left out.
ColumnPlaces placesFromCurrentColumn(const grid::TextTable& table, int currentColumn) {
    ColumnPlaces places;
    std::size_t width = 0;
    // Width is that of the longest line, so one wide line makes the whole block firm and price.
    for (const auto& line : table) width = std::max(width, line.size());
    if (currentColumn == kPriceColumn) {
        places.price = 0;
    } else if (currentColumn == kFirmColumn) {
        if (width >= 2) {
            places.firm = 0;
            places.price = 1;
        } else if (isColumnOfPrices(table)) {
            places.price = 0;
        } else {
            places.firm = 0;
        }
    } else {
        places.refusal = "请先选中“投标单位名称”或“报价(元)”列中的单元格，再粘贴。";
    }
    return places;
}

// A line shorter than the column reads as blank; the static string keeps the returned reference
// valid.
const std::string& cellOf(const std::vector<std::string>& line, int column) {
    static const std::string blank;
    return column >= 0 && column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : blank;
}

PastePlan refusedPlan(std::string message) {
    PastePlan plan;
    plan.refusal = std::move(message);
    return plan;
}

}  // namespace

PastePlan planSheetPaste(const grid::Grid& sheet, std::string_view clipboardText) {
    const ClipboardTable clipboard = readClipboardTable(clipboardText);
    const grid::TextTable& table = clipboard.lines;
    // Empty also when every line was blank and dropped at the end.
    if (table.empty()) return refusedPlan("剪贴板中没有可粘贴的内容。");

    const ColumnPlaces places =
        hasHeader(table.front()) ? placesFromHeader(table.front()) : placesFromCurrentColumn(table, sheet.currentCol());
    if (!places.refusal.empty()) return refusedPlan(places.refusal);

    PastePlan plan;
    // Bid rows start at 1, so a current cell in row 0 pastes from row 1.
    plan.firstRow = std::max(sheet.currentRow(), 1);
    plan.fromTenThousandYuan = places.tenThousandYuan;
    std::vector<std::string> typedPrices;  // as the lines give them, for the warnings
    const std::size_t firstLine = places.headerLine ? 1 : 0;
    // table is not empty here, and firstLine is 1 only with a header line, so the subtraction
    // cannot wrap.
    plan.rows.reserve(table.size() - firstLine);
    for (std::size_t i = firstLine; i < table.size(); ++i) {
        const std::vector<std::string>& line = table[i];
        PastedRow row;
        if (places.firm != kNoColumn) row.firm = std::string(trimmed(cellOf(line, places.firm), Blanks::Ascii));
        if (places.price != kNoColumn) {
            std::string typed = cellOf(line, places.price);
            const auto price = static_cast<std::size_t>(places.price);
            bool ambiguous = false;
            if (clipboard.commaSeparated) {
                // Never take "1" of a price "1,234,567" that commas split: read it
                // whole where a header line says where it ends, refuse it elsewhere.
                const std::size_t headerWidth = table.front().size();
                // Under the header "名称,报价", the line "Acme,1,234,567.00" has cells past the
                // header's width. They are joined back to "1,234,567.00", which is read as an
                // unambiguous price.
                if (places.headerLine && price + 1 == headerWidth && line.size() > headerWidth) {
                    for (std::size_t c = price + 1; c < line.size(); ++c) typed += "," + line[c];
                } else if (std::string split = splitThousands(line, price); !split.empty()) {
                    typed = std::move(split);
                    ambiguous = true;
                }
            }
            // An empty optional means no number; an engaged empty string is a blank price, which
            // is not converted.
            row.price = normalizePriceText(typed);
            if (row.price && !ambiguous) {
                typedPrices.push_back(std::string(trimmed(typed, Blanks::Ascii)));
                // 万元 become 元 by moving the decimal point of the text four places (×10,000).
                // typedPrices keeps the text as pasted, for the warnings.
                if (places.tenThousandYuan && !row.price->empty()) *row.price = shiftDecimalPoint(*row.price, 4);
            }
            if (!row.price || ambiguous) {
                // The sheet row the line would fill, and i + 1 the line's number in the pasted
                // text with the header line counted, both for the message.
                const int sheetRow = plan.firstRow + static_cast<int>(plan.rows.size());
                if (ambiguous)
                    return refusedPlan("粘贴内容第" + std::to_string(i + 1) + "行（序号" + std::to_string(sheetRow) +
                                       "）的报价“" + typed +
                                       "”被逗号分成了几列，请把报价放在引号中或去掉千位分隔符，没有粘贴任何内容。");
                return refusedPlan("粘贴内容第" + std::to_string(i + 1) + "行（序号" + std::to_string(sheetRow) +
                                   "）的报价“" + std::string(trimmed(typed, Blanks::Ascii)) + "”不是数字，没有粘贴任何内容。");
            }
        }
        plan.rows.push_back(std::move(row));
    }
    // Reached when a header line has nothing under it.
    if (plan.rows.empty()) return refusedPlan("剪贴板中没有可粘贴的投标单位或报价。");
    // With a price column placed, every planned row has a price and typedPrices one entry per row,
    // so they pair up by index.
    if (places.price != kNoColumn) {
        std::vector<ReadPrice> read;
        read.reserve(plan.rows.size());
        for (std::size_t i = 0; i < plan.rows.size(); ++i) read.push_back({typedPrices[i], *plan.rows[i].price});
        for (const SuspectPrice& suspect : suspectPrices(read))
            plan.warnings.push_back("粘贴内容第" + std::to_string(suspect.index + firstLine + 1) + "行：" + suspect.text);
    }
    return plan;
}

void applySheetPaste(grid::Grid& sheet, const PastePlan& plan) {
    // A refused or empty plan writes nothing.
    if (plan.refused() || plan.rows.empty()) return;
    // Every change below is made while `batch` lives.
    grid::UpdateBatch batch(sheet);
    // Grows the sheet so lastRow exists: firstRow 5 with 3 rows ends at row 7, so the row count
    // becomes 8.
    if (plan.lastRow() >= sheet.rowCount()) sheet.setRowCount(plan.lastRow() + 1);
    bool firms = false;
    bool prices = false;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const int row = plan.firstRow + static_cast<int>(i);
        const PastedRow& pasted = plan.rows[i];
        // A value absent from the pasted row leaves that cell as it was.
        if (pasted.firm) sheet.setText(kFirmColumn, row, *pasted.firm);
        if (pasted.price) sheet.setText(kPriceColumn, row, *pasted.price);
        firms = firms || pasted.firm.has_value();
        prices = prices || pasted.price.has_value();
    }
    // The current cell goes to the first written column. The selection spans firm to price only
    // when both were written, otherwise the one column written.
    sheet.setCurrentCell(firms ? kFirmColumn : kPriceColumn, plan.firstRow);
    sheet.setSelection(grid::CellRange{firms ? kFirmColumn : kPriceColumn, plan.firstRow,
                                       prices ? kPriceColumn : kFirmColumn, plan.lastRow()});
}

}  // namespace bidsim::evaluation
