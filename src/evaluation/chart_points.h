#pragma once

#include <string>
#include <vector>

#include "grid/grid.h"

namespace bidsim::evaluation {

// One bid of the result chart: its sheet row, its score read as a number and
// its price text exactly as typed.
struct ChartPoint {
    int x = 0;
    double y = 0;
    std::string label;
    bool operator==(const ChartPoint&) const = default;
};

// The charted bids of a sheet: every bid row marked "1", "Yes" or "Yes2", in
// row order. A sheet without the evaluation columns charts nothing.
std::vector<ChartPoint> chartPointsOf(const grid::Grid& sheet);

}  // namespace bidsim::evaluation
