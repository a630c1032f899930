#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/grid.h"

namespace bidsim::evaluation {

// The bid rows a row command acts on: the rows the selection spans, or the
// current row when it spans at most one row; cut to the bid rows that exist.
struct TargetRows {
    int first = 0;
    int count = 0;  // 0: no target row
    bool operator==(const TargetRows&) const = default;
};

TargetRows targetRows(const grid::Grid& sheet);

// Marks the target rows invalidated by the user ("No", "设为废标", no score,
// green, firm and price struck out). Results are not touched.
void invalidateBidRows(grid::Grid& sheet);

// Takes the mark and status off the target rows and shows them black and
// regular again; the score stays until the next run.
void restoreBidRows(grid::Grid& sheet);

// Deletes the target rows; the rows below move up whole. Asking the user first
// is the window's job.
void deleteBidRows(grid::Grid& sheet);

enum class SortOrder { Ascending, Descending };

// Orders the bid rows by their price texts, compared as the bytes of their
// code page 936 form (`toSortBytes` makes them, called once per priced row).
// An empty price is smaller than any other; rows with every cell empty go last
// in their own order; equal prices keep their order. Rows move whole.
void sortBidRows(grid::Grid& sheet, SortOrder order,
                 const std::function<std::string(std::string_view)>& toSortBytes);

// The order sortBidRows gives the bid rows, for Grid::reorderRows from row 1;
// empty when there are fewer than two bid rows.
std::vector<int> sortedBidRowOrder(const grid::Grid& sheet, SortOrder order,
                                   const std::function<std::string(std::string_view)>& toSortBytes);

}  // namespace bidsim::evaluation
