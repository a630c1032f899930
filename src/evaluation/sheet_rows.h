#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "grid/grid.h"

namespace bidsim::evaluation {

// The bid rows (row 1 on) whose validity mark is exactly `mark`, in row order.
std::vector<int> rowsMarked(const grid::Grid& sheet, std::string_view mark);

// The numbers read from one column of the given rows (0 where unreadable).
std::vector<double> numbersIn(const grid::Grid& sheet, int column, std::span<const int> rows);

}  // namespace bidsim::evaluation
