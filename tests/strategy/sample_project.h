/*
 * Builds a fixed tender for tests: a new sheet with `bids` firms and prices, and parameters with a
 * reference price of 1000000, a 3% limit reduction and rule 0 for the warning and base price.
 * bids() recomputes ProjectBids from the current sheet on each call, so edits made after building
 * are seen.
 */
#pragma once
// A plain tender of `bids` bids around one million 元 whose runs complete.

#include <string>

#include "evaluation/evaluation_types.h"
#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "grid/grid.h"
#include "strategy/project_bids.h"

namespace bidsim::strategy::testing {

struct SampleProject {
    grid::Grid sheet;
    evaluation::Parameters parameters;
    evaluation::Results results;

    ProjectBids bids() const { return projectBidsOf(sheet, parameters, results); }
};

inline SampleProject sampleProject(int bids) {
    SampleProject project;
    evaluation::setUpNewSheet(project.sheet, evaluation::SheetSettings{});
    // 37 and 80 share no factor, so the first 80 prices all differ: i = 0, 1, 2, 3 give 880000,
    // 917000, 954000 and 911000.
    for (int i = 0; i < bids; ++i) {
        const int row = project.sheet.appendRow();
        project.sheet.setText(evaluation::kFirmColumn, row, "投标单位" + std::to_string(row));
        // 880,000 to 959,000 in a scattered order.
        project.sheet.setText(evaluation::kPriceColumn, row, std::to_string(880'000 + (i * 37 % 80) * 1'000));
    }
    evaluation::Parameters& p = project.parameters;
    p.referencePrice = "1000000";
    p.limitReduction = "3";
    p.warningRule = 0;
    p.warningReduction = "10";
    p.basePriceRule = 0;
    p.kFactor = "1";
    p.belowDeduction = "0.5";
    p.aboveDeduction = "1";
    p.scoreDecimals = "2";
    return project;
}

}  // namespace bidsim::strategy::testing
