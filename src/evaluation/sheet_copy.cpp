/*
 * Builds the table of texts that a copy of the sheet puts on the clipboard. Rows are clipped to
 * the data rows and columns to the existing ones, and hidden columns are dropped. The sequence
 * column is written as each row's number instead of its cell text. The header row is added only
 * when whole rows are copied.
 */
#include "evaluation/sheet_copy.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bidsim::evaluation {

namespace {

std::string cellText(const grid::Grid& sheet, int col, int row) {
    // The fixed column shows the row's sequence number, not a text of its own.
    if (col < sheet.fixedCols() && row >= sheet.fixedRows()) return std::to_string(row - sheet.fixedRows() + 1);
    return std::string(sheet.text(col, row));
}

}  // namespace

grid::TextTable copiedSheetCells(const grid::Grid& sheet, const grid::CellRange& range, bool wholeRows) {
    // Clipping the top to the first data row keeps the header out of a block copy. Whole rows add
    // the header separately, as row 0.
    const int top = std::max(range.top, sheet.fixedRows());
    const int bottom = std::min(range.bottom, sheet.rowCount() - 1);
    const int left = wholeRows ? 0 : std::max(range.left, 0);
    const int right = wholeRows ? sheet.colCount() - 1 : std::min(range.right, sheet.colCount() - 1);
    std::vector<int> columns;
    for (int col = left; col <= right; ++col) {
        if (!sheet.colHidden(col)) columns.push_back(col);
    }
    grid::TextTable table;
    // An empty table comes back when every chosen column is hidden or the clipped range has no
    // rows.
    if (columns.empty() || top > bottom) return table;
    auto addLine = [&](int row) {
        std::vector<std::string> line;
        line.reserve(columns.size());
        for (int col : columns) line.push_back(cellText(sheet, col, row));
        table.push_back(std::move(line));
    };
    // The +2 covers the inclusive row count plus a possible header line.
    table.reserve(static_cast<std::size_t>(bottom - top + 2));
    if (wholeRows && sheet.fixedRows() > 0) addLine(0);
    for (int row = top; row <= bottom; ++row) addLine(row);
    return table;
}

}  // namespace bidsim::evaluation
