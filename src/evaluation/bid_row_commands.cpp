#include "evaluation/bid_row_commands.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"

namespace bidsim::evaluation {

namespace {

template <class MarkRow>
void markTargetRows(grid::Grid& sheet, MarkRow markRow) {
    const TargetRows targets = targetRows(sheet);
    grid::UpdateBatch batch(sheet);
    for (int row = targets.first; row < targets.first + targets.count; ++row) markRow(sheet, row);
}

bool rowIsEmpty(const grid::Grid& sheet, int row) {
    for (int col = 0; col < sheet.colCount(); ++col) {
        if (!sheet.text(col, row).empty()) return false;
    }
    return true;
}

// What a row is ordered by: empty rows after all others, then the price bytes.
struct SortKey {
    bool emptyRow = false;
    std::string priceBytes;  // empty for an empty price, which sorts first
};

}  // namespace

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

void sortBidRows(grid::Grid& sheet, SortOrder order,
                 const std::function<std::string(const std::string&)>& toSortBytes) {
    const int bidCount = sheet.rowCount() - 1;
    if (bidCount < 2) return;
    std::vector<SortKey> keys(static_cast<std::size_t>(bidCount));
    for (int i = 0; i < bidCount; ++i) {
        const int row = i + 1;
        SortKey& key = keys[static_cast<std::size_t>(i)];
        key.emptyRow = rowIsEmpty(sheet, row);
        const std::string& price = sheet.text(kPriceColumn, row);
        if (!key.emptyRow && !price.empty()) key.priceBytes = toSortBytes(price);
    }
    // std::string compares its bytes as unsigned values, as the order needs.
    const bool ascending = order == SortOrder::Ascending;
    std::vector<int> rows(static_cast<std::size_t>(bidCount));
    std::iota(rows.begin(), rows.end(), 1);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const SortKey& ka = keys[static_cast<std::size_t>(a - 1)];
        const SortKey& kb = keys[static_cast<std::size_t>(b - 1)];
        if (ka.emptyRow || kb.emptyRow) return !ka.emptyRow && kb.emptyRow;
        return ascending ? ka.priceBytes < kb.priceBytes : kb.priceBytes < ka.priceBytes;
    });
    grid::UpdateBatch batch(sheet);
    sheet.reorderRows(1, rows);
}

}  // namespace bidsim::evaluation
