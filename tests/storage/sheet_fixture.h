#pragma once

#include <string>

#include "grid/grid.h"

namespace bidsim::storage::testing {

inline grid::CellStyle alignedStyle(grid::HorzAlign align) {
    grid::CellStyle s;
    s.horzAlign = align;
    s.setMask = grid::kSetsAlignment;
    return s;
}

// The evaluation sheet as a new project lays it out: 7 columns, the header
// row, the hidden validity column, bid rows added by the caller.
inline grid::Grid makeEvaluationSheet(int bidRows) {
    grid::Grid sheet(7, bidRows + 1, 1, 1);
    const int widths[] = {40, 250, 100, 80, 150, 150, 50};
    const char* headers[] = {"序号", "投标单位名称", "报价(元)", "商务标得分", "状态", "备注", "有效"};
    for (int c = 0; c < 7; ++c) {
        sheet.setColWidth(c, widths[c]);
        sheet.setText(c, 0, headers[c]);
    }
    sheet.setColHidden(6, true);
    sheet.setColStyle(1, alignedStyle(grid::HorzAlign::Left));
    sheet.setColStyle(5, alignedStyle(grid::HorzAlign::Left));
    sheet.setColStyle(2, alignedStyle(grid::HorzAlign::Right));
    sheet.setColStyle(3, alignedStyle(grid::HorzAlign::Right));
    return sheet;
}

// Marks a bid row as invalidated by the user: green on columns 1-4, strike-out on 1 and 2.
inline void invalidateRow(grid::Grid& sheet, int row) {
    for (int c = 1; c <= 4; ++c) sheet.setCellFontColor(c, row, grid::rgb(0, 128, 0));
    for (int c = 1; c <= 2; ++c) sheet.setCellFontStyle(c, row, grid::kFontStrikeOut);
    sheet.setText(4, row, "设为废标");
    sheet.setText(6, row, "No");
}

}  // namespace bidsim::storage::testing
