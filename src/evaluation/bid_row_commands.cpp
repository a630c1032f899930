/*
 * Carries out the row commands of the evaluation sheet. targetRows decides which bid rows a
 * command acts on, and row 0 is never one of them. Invalidate and restore run a mark function over
 * those rows inside one grid::UpdateBatch, and delete removes them with a single deleteRows call.
 * Sorting first builds a list of rows 1..rowCount-1 in their new order, then hands it to
 * reorderRows.
 */
#include "evaluation/bid_row_commands.h"

#include <algorithm>
#include <vector>

#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"

namespace bidsim::evaluation {

namespace {

// Calls markRow once for each target row, all within the scope of one UpdateBatch on the sheet;
// with no target rows the loop does nothing.
template <class MarkRow>
void markTargetRows(grid::Grid& sheet, MarkRow markRow) {
    const TargetRows targets = targetRows(sheet);
    grid::UpdateBatch batch(sheet);
    for (int row = targets.first; row < targets.first + targets.count; ++row) markRow(sheet, row);
}

// A row is empty only when every column's text is empty, so on a sheet with no columns every row
// counts as empty.
bool rowIsEmpty(const grid::Grid& sheet, int row) {
    for (int col = 0; col < sheet.colCount(); ++col) {
        if (!sheet.text(col, row).empty()) return false;
    }
    return true;
}

// Sort key paired with the row it came from, so the sorted keys give back the row permutation.
struct PricedRow {
    std::string priceBytes;  // code page 936 bytes of the price; empty for an empty price
    int row;
};

}  // namespace

// A selection that spans two or more rows wins; otherwise only the current row is used. The range
// is then clamped to the bid rows. Example: selection 0..3 on a 3-row sheet gives first=max(0,1)=1
// and last=min(3,2)=2, so {1,2}. Current row 0 with no multi-row selection gives first 1 and last
// 0, so count 0.
TargetRows targetRows(const grid::Grid& sheet) {
    const grid::CellRange& selection = sheet.selection();
    int first = sheet.currentRow();
    int last = first;
    if (selection.bottom > selection.top) {
        first = selection.top;
        last = selection.bottom;
    }
    first = std::max(first, 1);
    last = std::min(last, sheet.rowCount() - 1);
    if (last < first) return TargetRows{};
    return TargetRows{first, last - first + 1};
}

void invalidateBidRows(grid::Grid& sheet) { markTargetRows(sheet, markUserInvalid); }

void restoreBidRows(grid::Grid& sheet) { markTargetRows(sheet, markRestored); }

void deleteBidRows(grid::Grid& sheet) {
    const TargetRows targets = targetRows(sheet);
    if (targets.count > 0) sheet.deleteRows(targets.first, targets.count);
}

// Returns each bid row number from 1 to rowCount-1 exactly once: priced rows in sorted order, then
// the all-empty rows.
std::vector<int> sortedBidRowOrder(const grid::Grid& sheet, SortOrder order,
                                   const std::function<std::string(std::string_view)>& toSortBytes) {
    const int bidCount = sheet.rowCount() - 1;
    // With fewer than two bid rows there is nothing to reorder; sortBidRows takes the empty result
    // to mean "do nothing".
    if (bidCount < 2) return {};
    // Rows with some content are ordered by their price bytes; rows with every
    // cell empty follow them in their own order.
    std::vector<PricedRow> priced;
    std::vector<int> emptyRows;
    priced.reserve(static_cast<std::size_t>(bidCount));
    for (int row = 1; row <= bidCount; ++row) {
        if (rowIsEmpty(sheet, row)) {
            emptyRows.push_back(row);
            continue;
        }
        const std::string_view price = sheet.text(kPriceColumn, row);
        // A row with content but an empty price gets empty bytes and skips toSortBytes. It
        // therefore comes first when ascending and last among the priced rows when descending.
        priced.push_back({price.empty() ? std::string() : toSortBytes(price), row});
    }
    // std::string compares its bytes as unsigned values, as the order needs;
    // an empty price is the smallest text.
    if (order == SortOrder::Ascending) {
        // The descending branch swaps the comparison rather than reversing the result, so
        // stable_sort keeps equal prices in sheet order in both directions.
        std::stable_sort(priced.begin(), priced.end(),
                         [](const PricedRow& a, const PricedRow& b) { return a.priceBytes < b.priceBytes; });
    } else {
        std::stable_sort(priced.begin(), priced.end(),
                         [](const PricedRow& a, const PricedRow& b) { return b.priceBytes < a.priceBytes; });
    }
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(bidCount));
    for (const PricedRow& p : priced) rows.push_back(p.row);
    // Empty rows go after the priced ones in both orders.
    rows.insert(rows.end(), emptyRows.begin(), emptyRows.end());
    return rows;
}

void sortBidRows(grid::Grid& sheet, SortOrder order,
                 const std::function<std::string(std::string_view)>& toSortBytes) {
    const std::vector<int> rows = sortedBidRowOrder(sheet, order, toSortBytes);
    if (rows.empty()) return;
    grid::UpdateBatch batch(sheet);
    sheet.reorderRows(1, rows);
}

}  // namespace bidsim::evaluation
