/*
 * Collects the chart points of a sheet: bid rows with one of the three valid marks, giving row as
 * x, the score parsed by readNumber as y, and the raw price text as label.
 */
#include "evaluation/chart_points.h"

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"

namespace bidsim::evaluation {

std::vector<ChartPoint> chartPointsOf(const grid::Grid& sheet) {
    std::vector<ChartPoint> points;
    // The fixed column indices assume the full evaluation layout, so a narrower sheet returns no
    // points before any cell is read.
    if (sheet.colCount() < kSheetColumnCount) return points;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const std::string_view mark = sheet.text(kValidityColumn, row);
        if (mark != kMarkValid && mark != kMarkFirst && mark != kMarkSecond) continue;
        points.push_back({row, readNumber(sheet.text(kScoreColumn, row)), std::string(sheet.text(kPriceColumn, row))});
    }
    return points;
}

}  // namespace bidsim::evaluation
