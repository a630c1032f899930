#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bidsim::grid {

// Lines of cells, as spreadsheets put them on the clipboard or in a text file.
using TextTable = std::vector<std::vector<std::string>>;

// Splits text into lines and cells the way spreadsheets write it: a cell that
// begins with a double quote runs to the next lone double quote and may hold
// delimiters and line ends, "" standing for one quote; lines end with CR LF,
// LF or CR, and the line end after the last line makes no empty line. With
// `delimiter` '\0' every line is one cell.
TextTable readDelimitedText(std::string_view text, char delimiter);

// The delimiter of pasted text: a tab when one stands outside quotes, else a comma.
char likelyDelimiter(std::string_view text);

// Tab-separated lines ending in CR LF, as spreadsheets copy; a cell holding a
// tab, a line end or a double quote is quoted.
std::string writeTabText(const TextTable& table);

// The same cells as an HTML table, so spreadsheets paste them as columns.
std::string writeHtmlTable(const TextTable& table);

}  // namespace bidsim::grid
