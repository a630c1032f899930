/*
 * Converts between text and TextTable: a parser that follows spreadsheet quoting, a guess at the
 * delimiter of pasted text, and writers for tab-separated text and an HTML table.
 * readDelimitedText walks the text once and hands over to readQuoted whenever a quote opens a
 * cell. The writers quote or escape only the characters that would otherwise split a cell or break
 * the markup.
 */
#include "grid/delimited_text.h"

namespace bidsim::grid {

namespace {

// The quoted cell that opens at `open` (a double quote): its text and the
// position after the closing quote, or open when no quote closes it.
std::size_t readQuoted(std::string_view text, std::size_t open, std::string& cell) {
    // Collected apart from `cell`, so the cell stays untouched when no quote closes it.
    std::string quoted;
    // Example: for "a""b",x with open 0, the pair at 2 and 3 gives one quote, the quote at 5
    // closes the cell, the text becomes a"b, and 6 (the comma) is returned.
    for (std::size_t j = open + 1; j < text.size(); ++j) {
        if (text[j] != '"') {
            quoted.push_back(text[j]);
        } else if (j + 1 < text.size() && text[j + 1] == '"') {
            quoted.push_back('"');
            ++j;
        } else {
            cell += quoted;
            return j + 1;
        }
    }
    return open;
}

}  // namespace

// A quote is special only as the first character of a cell: cellBegun is set by any character.
// lineBegun records whether anything followed the last line end, so "a\n" reads as [[a]], "a\n\n"
// as [[a],[""]], and empty text as no lines.
TextTable readDelimitedText(std::string_view text, char delimiter) {
    TextTable table;
    std::vector<std::string> line;
    std::string cell;
    bool cellBegun = false;
    bool lineBegun = false;
    auto endCell = [&] {
        line.push_back(std::move(cell));
        cell.clear();
        cellBegun = false;
    };
    auto endLine = [&] {
        endCell();
        table.push_back(std::move(line));
        line.clear();
        lineBegun = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        lineBegun = true;
        // Text after the closing quote joins the same cell: "a"b, gives the cell ab.
        if (c == '"' && !cellBegun) {
            cellBegun = true;
            const std::size_t after = readQuoted(text, i, cell);
            // readQuoted returns `open` only when no quote closes the cell; the quote then falls
            // through as ordinary text, and later quotes stay text because the cell has begun.
            if (after != i) {
                i = after;
                continue;
            }
            // No closing quote: the quote is part of the text.
        }
        cellBegun = true;
        // With delimiter '\0' nothing splits a cell, and a NUL byte in the text is kept as cell
        // text.
        if (delimiter != '\0' && c == delimiter) {
            endCell();
            ++i;
        } else if (c == '\r' || c == '\n') {
            endLine();
            // CR LF is taken as one line end; a lone CR or LF also ends a line.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else {
            cell.push_back(c);
            ++i;
        }
    }
    // Ends the last line only when characters followed the final line end.
    if (lineBegun) endLine();
    return table;
}

// Each quote flips the state, so a doubled "" inside a quoted cell leaves it unchanged. Example:
// a<TAB>b gives a tab, while "x<TAB>y",z gives a comma.
char likelyDelimiter(std::string_view text) {
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (c == '\t' && !quoted) return '\t';
    }
    return ',';
}

namespace {

// Excel keeps a line break inside the cell only when told so.
constexpr const char* kLineBreak = "<br style=\"mso-data-placement:same-cell;\">";

// A comma is not listed because this quoting only serves tab-separated output.
bool needsQuotes(const std::string& cell) { return cell.find_first_of("\t\r\n\"") != std::string::npos; }

}  // namespace

std::string writeTabText(const TextTable& table) {
    std::string out;
    for (const auto& line : table) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            // Quoted cells double each inner quote, which is the form readDelimitedText with a tab
            // reads back.
            if (c > 0) out.push_back('\t');
            const std::string& cell = line[c];
            if (!needsQuotes(cell)) {
                out += cell;
                continue;
            }
            out.push_back('"');
            for (char ch : cell) {
                if (ch == '"') out.push_back('"');
                out.push_back(ch);
            }
            out.push_back('"');
        }
        // Every line, the last one too, ends in CR LF, and an empty line writes only the line end.
        out += "\r\n";
    }
    return out;
}

std::string writeHtmlTable(const TextTable& table) {
    // Cell bytes are copied unchanged, so the meta tag declares them UTF-8.
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    for (const auto& line : table) {
        out += "<tr>";
        for (const std::string& cell : line) {
            out += "<td>";
            for (std::size_t i = 0; i < cell.size(); ++i) {
                const char ch = cell[i];
                switch (ch) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\r':
                    // CR LF becomes one break, not two.
                    if (i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
                    out += kLineBreak;
                    break;
                case '\n': out += kLineBreak; break;
                default: out.push_back(ch);
                }
            }
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></body></html>\n";
    return out;
}

}  // namespace bidsim::grid
