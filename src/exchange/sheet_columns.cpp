#include <charconv>

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "exchange/sheet_export.h"
#include "port/charconv.h"

namespace bidsim::exchange {

std::vector<int> shownColumns(const grid::Grid& sheet) {
    std::vector<int> columns;
    for (int col = 0; col < sheet.colCount(); ++col)
        if (!sheet.colHidden(col)) columns.push_back(col);
    return columns;
}

std::string shownCellText(const grid::Grid& sheet, int col, int row) {
    if (col == evaluation::kSequenceColumn && row > 0) return std::to_string(row);
    return std::string(sheet.text(col, row));
}

std::optional<NumericCell> numericCellOf(std::string_view text) {
    // Plain decimals only: an optional minus, digits, an optional point with digits.
    std::size_t i = text.starts_with("-") ? 1 : 0;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t intDigits = i - intStart;
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++decimals;
        if (decimals == 0) return std::nullopt;
    }
    // Spreadsheets show at most 15 significant digits.
    if (intDigits == 0 || i != text.size() || intDigits + static_cast<std::size_t>(decimals) > 15) return std::nullopt;
    double value = 0;
    if (port::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
    // The format must give back the very text: no leading zeros, no "-0",
    // no more digits than a double keeps.
    if (evaluation::formatScore(value, decimals) != text) return std::nullopt;
    std::string format = "0";
    if (decimals > 0) format += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return NumericCell{value, format};
}

namespace {

// A spreadsheet opening the CSV runs a cell that begins with one of these as
// a formula (=HYPERLINK(...) in a firm name); a real number such as -3 is kept.
bool wouldRunAsFormula(std::string_view text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return false;
    return evaluation::readNumber(text, 0.0) != evaluation::readNumber(text, 1.0);
}

}  // namespace

std::string csvField(std::string_view text) {
    // The apostrophe makes the spreadsheet take the cell as text.
    const std::string guarded = wouldRunAsFormula(text) ? "'" + std::string(text) : std::string();
    if (!guarded.empty()) text = guarded;
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace bidsim::exchange
