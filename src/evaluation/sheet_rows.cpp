/*
 * Picks bid rows by their validity mark and reads one column of given rows as numbers.
 */
#include "evaluation/sheet_rows.h"

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"

namespace bidsim::evaluation {

std::vector<int> rowsMarked(const grid::Grid& sheet, std::string_view mark) {
    std::vector<int> rows;
    // Row 0 is skipped, and the mark is compared exactly, with no trimming.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        if (sheet.text(kValidityColumn, row) == mark) rows.push_back(row);
    }
    return rows;
}

std::vector<double> numbersIn(const grid::Grid& sheet, int column, std::span<const int> rows) {
    std::vector<double> numbers;
    numbers.reserve(rows.size());
    // The result pairs by index with `rows`.
    for (int row : rows) numbers.push_back(readNumber(sheet.text(column, row)));
    return numbers;
}

}  // namespace bidsim::evaluation
