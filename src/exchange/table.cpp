/*
 * Holds the data model that every table reader fills. Readers put cells into a TableBuilder,
 * either one cell at a time in any order through set or one whole row at a time through appendRow,
 * and then move the result out with take. Both paths count cells against the row, column and cell
 * caps, so an oversized file is refused while it is being read. chooseSheet picks the worksheet an
 * import reads. columnLetters and columnFromLetters convert between column indices and spreadsheet
 * column letters.
 */
#include "exchange/table.h"

#include <algorithm>

#include "exchange/exchange_error.h"

namespace bidsim::exchange {

namespace {
// The empty text cell() hands out by reference for places outside the table; it has static
// storage, so the reference outlives the call.
const std::string kEmpty;
}

const std::string& Table::cell(std::size_t row, std::size_t col) const {
    // Rows are ragged, because each one ends at its last cell with a value, so the column bound is
    // checked against that row's own width.
    if (row >= rows.size() || col >= rows[row].size()) return kEmpty;
    return rows[row][col];
}

std::size_t Table::columnCount() const {
    std::size_t count = 0;
    // Gives the width of the widest row, found by scanning every row.
    for (const auto& row : rows) count = std::max(count, row.size());
    return count;
}

// Runs before any resize, so a place beyond a cap throws before memory is grown. The messages
// count rows from 1.
void TableBuilder::checkPlace(std::size_t row, std::size_t col) {
    if (row >= kMaxTableRows)
        throw ExchangeError(source_, "超过 " + std::to_string(kMaxTableRows) + " 行，超出一个工程能容纳的投标行数（65535 行），无法导入。");
    if (col >= kMaxTableColumns)
        throw ExchangeError(source_, "第 " + std::to_string(row + 1) + " 行有超过 " + std::to_string(kMaxTableColumns) +
                                         " 列的内容，不是投标报价表，无法导入。");
}

void TableBuilder::set(std::size_t row, std::size_t col, std::string text) {
    // Keeps the rule that rows end at a value; an empty text is neither stored nor checked against
    // the caps.
    if (text.empty()) return;
    checkPlace(row, col);
    auto& rows = table_.rows;
    if (row >= rows.size()) rows.resize(row + 1);
    auto& cells = rows[row];
    if (col >= cells.size()) {
        // Counts every slot the row gains, including empty gaps. Setting column 5 of an empty row
        // adds 6; overwriting an existing cell adds nothing.
        cells_ += col + 1 - cells.size();
        if (cells_ > kMaxTableCells) throw ExchangeError(source_, "的单元格太多，不是投标报价表，无法导入。");
        // A row is mostly as wide as the one filled before it: one allocation
        // per row rather than one per doubling. What is reserved beyond a
        // row's own cells is at most the cells of another row, within the cap.
        if (cells.capacity() == 0) cells.reserve(std::max(col + 1, lastRowWidth_));
        cells.resize(col + 1);
    }
    cells[col] = std::move(text);
    lastRowWidth_ = cells.size();
}

void TableBuilder::appendRow(std::vector<std::string> cells) {
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    const std::size_t row = table_.rows.size();
    checkPlace(row, cells.empty() ? 0 : cells.size() - 1);
    cells_ += cells.size();
    if (cells_ > kMaxTableCells) throw ExchangeError(source_, "的单元格太多，不是投标报价表，无法导入。");
    table_.rows.push_back(std::move(cells));
}

std::size_t chooseSheet(const SheetList& list, std::string_view name, const std::string& source) {
    const auto& sheets = list.sheets;
    // A name is matched exactly, case included, and may pick a hidden sheet.
    if (!name.empty()) {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].name == name) return i;
        std::string names;
        for (const auto& sheet : sheets) names += (names.empty() ? "“" : "、“") + sheet.name + "”";
        throw ExchangeError(source, "中没有名为“" + std::string(name) + "”的工作表" +
                                        (names.empty() ? std::string("。") : "，工作表有：" + names + "。"));
    }
    // An activeIndex beyond the list falls through to the first visible sheet.
    if (list.activeIndex < sheets.size() && !sheets[list.activeIndex].hidden) return list.activeIndex;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (!sheets[i].hidden) return i;
    throw ExchangeError(source, "中没有可见的工作表。");
}

Table TableBuilder::take() { return std::move(table_); }

std::string columnLetters(std::size_t col) {
    std::string letters;
    // Columns are counted in bijective base 26. For col 27, the value becomes 28; (28−1)%26 = 1
    // gives 'B' and leaves 1, then 0 gives 'A', so the result is "AB".
    ++col;
    while (col > 0) {
        const std::size_t rest = (col - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        col = (col - 1) / 26;
    }
    return letters;
}

std::size_t columnFromLetters(std::string_view letters) {
    // Three letters reach "ZZZ", which is column 18277. At least one letter is present, so col is
    // at least 1 before the subtraction.
    if (letters.empty() || letters.size() > 3) return std::string_view::npos;
    std::size_t col = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::string_view::npos;
        col = col * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    return col - 1;
}

}  // namespace bidsim::exchange
