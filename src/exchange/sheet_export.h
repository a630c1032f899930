#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/report_lines.h"
#include "grid/grid.h"

namespace bidsim::exchange {

// The columns of the sheet as it is shown: every column but the hidden ones,
// in order. Column 0 (the sequence column) shows the bid row numbers.
std::vector<int> shownColumns(const grid::Grid& sheet);

// The text a shown cell has: the sequence number in column 0 of a bid row,
// else the cell's text.
std::string shownCellText(const grid::Grid& sheet, int col, int row);

// The evaluation sheet as an .xlsx workbook of one sheet laid out like the
// printed report: the title, the header and footer lines of the report (the
// page numbering goes into the page header), then the shown columns with the
// sheet's header texts, widths, alignments, font colours and strike-out.
// Prices, scores and sequence numbers are numeric cells whose number format
// shows exactly the sheet's text (texts no format can show stay text). The
// header row is frozen and repeated on every printed page; A4, fitted to the
// page width. Written through a temporary file, so a failed export leaves an
// existing file as it was. A failure to make the workbook throws
// ExchangeError naming `path`; a failure of the file system throws
// storage::FileAccessError, which names it too.
void writeSheetXlsx(const std::string& path, const grid::Grid& sheet, const evaluation::ReportFields& report);

// The shown columns as CSV: UTF-8 with a byte-order mark, the header row and
// one line per bid row, CRLF line ends, fields quoted as RFC 4180 says.
std::string sheetCsv(const grid::Grid& sheet);
void writeSheetCsvFile(const std::string& path, const grid::Grid& sheet);

// One CSV field, quoted when it holds a comma, a double quote, CR or LF; inner
// double quotes are doubled. A text that begins with =, +, -, @, tab or CR and
// is no number gets a leading apostrophe, so no spreadsheet runs it as a formula.
std::string csvField(std::string_view text);

// How a cell text can be written as a number whose format shows that very
// text: "1234567.50" is 1234567.5 in "0.00". Nothing for other texts
// ("1.5E6", "007", "", digits beyond what a double holds).
struct NumericCell {
    double value = 0;
    std::string format;
};
std::optional<NumericCell> numericCellOf(std::string_view text);

}  // namespace bidsim::exchange
