#pragma once

#include <string>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/project.h"
#include "grid/grid.h"

namespace bidsim::strategy {

// One bid row as a strategy needs it: read once, never again as text.
struct BidRow {
    std::string firm;
    std::string priceText;
    double price = 0.0;        // the price as a run reads it (0 if unreadable)
    bool blankPrice = false;   // a run ends at this row with the empty-price message
    bool userInvalid = false;  // marked "No": never judged
};

// What a strategy takes from a project: a copy of its bid rows and of the
// parameters and score format a run of it would use. The project itself is
// never touched again.
struct ProjectBids {
    int sheetRowCount = 0;  // the header row included, as the bid-count check counts
    std::vector<BidRow> rows;  // rows[0] is sheet row 1
    evaluation::Parameters parameters;
    std::string lastScoreFormat;  // the score format of the window's previous run
};

ProjectBids projectBidsOf(const evaluation::Project& project);
// The same for a sheet with the parameters and results a run of it would use.
ProjectBids projectBidsOf(const grid::Grid& sheet, const evaluation::Parameters& parameters,
                          const evaluation::Results& results);

}  // namespace bidsim::strategy
