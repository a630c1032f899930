#pragma once
// A large tender for the benchmarks: bids priced around the reference price so
// that every pass of a run has work (some above the upper limit, some below
// the warning value, the rest scored), and parameters under which a run completes.

#include <random>
#include <string>

#include "evaluation/evaluation_types.h"
#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "grid/grid.h"

namespace bidsim::bench {

inline void fillSampleBids(grid::Grid& sheet, int bids) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> price(700000.0, 1050000.0);
    grid::UpdateBatch batch(sheet);
    sheet.setRowCount(bids + 1);
    for (int row = 1; row <= bids; ++row) {
        sheet.setText(evaluation::kFirmColumn, row, "投标单位" + std::to_string(row));
        sheet.setText(evaluation::kPriceColumn, row, evaluation::formatMoney(price(random)));
    }
}

// A new evaluation sheet holding `bids` sample bids.
inline grid::Grid sampleSheet(int bids) {
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    fillSampleBids(sheet, bids);
    return sheet;
}

inline evaluation::Parameters sampleParameters() {
    evaluation::Parameters p;
    p.referencePrice = "1000000";
    p.limitReduction = "3";
    p.warningRule = 0;
    p.warningReduction = "10";
    p.basePriceRule = 5;
    p.kFactor = "0.98";
    p.belowDeduction = "0.5";
    p.aboveDeduction = "1";
    p.scoreDecimals = "2";
    return p;
}

}  // namespace bidsim::bench
