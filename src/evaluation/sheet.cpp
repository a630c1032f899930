/*
 * Lays out and restyles the evaluation sheet. setUpNewSheet builds a new sheet's shape, header
 * texts, widths, alignment and hidden validity column. applySheetSettings applies the
 * installation's row height and font. prepareOpenedSheet gives a sheet loaded from a file the text
 * number format and those same settings, and leaves its layout as stored.
 */
#include "evaluation/sheet.h"

#include <array>

#include "grid/font.h"

namespace bidsim::evaluation {

namespace {

// Both tables give one entry per column, in SheetColumn order, and are indexed by column number.
constexpr std::array<const char*, kSheetColumnCount> kHeaderTexts = {
    "序号", "投标单位名称", "报价(元)", "商务标得分", "状态", "备注", "有效",
};
constexpr std::array<int, kSheetColumnCount> kColumnWidths = {40, 250, 100, 80, 150, 150, 50};

grid::CellStyle alignedStyle(grid::HorzAlign align) {
    grid::CellStyle style;
    style.horzAlign = align;
    // The mask limits the style to alignment, so the columns' other style parts are left as they
    // were.
    style.setMask = grid::kSetsAlignment;
    return style;
}

}  // namespace

void setUpNewSheet(grid::Grid& sheet, const SheetSettings& settings) {
    grid::UpdateBatch batch(sheet);
    // The shape is set before reset(), so the reset empties a sheet that already has the final row
    // and column counts.
    sheet.setRowCount(1);
    sheet.setColCount(kSheetColumnCount);
    sheet.setFixedRows(1);
    sheet.setFixedCols(1);
    // A sheet handed over with content becomes empty, as a new one is.
    sheet.reset();

    applySheetSettings(sheet, settings);

    // Header texts and widths are written after the reset, so the reset cannot wipe them.
    for (int col = 0; col < kSheetColumnCount; ++col) sheet.setText(col, 0, kHeaderTexts[static_cast<std::size_t>(col)]);
    for (int col = 0; col < kSheetColumnCount; ++col) sheet.setColWidth(col, kColumnWidths[static_cast<std::size_t>(col)]);

    const grid::CellStyle left = alignedStyle(grid::HorzAlign::Left);
    const grid::CellStyle right = alignedStyle(grid::HorzAlign::Right);
    sheet.setColStyle(kFirmColumn, left);
    sheet.setColStyle(kRemarkColumn, left);
    sheet.setColStyle(kPriceColumn, right);
    sheet.setColStyle(kScoreColumn, right);

    sheet.setColHidden(kValidityColumn, true);
    sheet.setDefaultNumberFormat(grid::Grid::kTextNumberFormat);
}

void applySheetSettings(grid::Grid& sheet, const SheetSettings& settings) {
    grid::UpdateBatch batch(sheet);
    sheet.setDefaultRowHeight(settings.rowHeight);
    grid::Font font = sheet.font();
    font.face = settings.fontName;
    font.height = grid::fontHeightFromPoints(settings.fontSize);
    // The charset is always set to GB2312, whatever the chosen face is.
    font.charset = grid::kCharsetGb2312;
    sheet.setFont(font);
}

void prepareOpenedSheet(grid::Grid& sheet, const SheetSettings& settings) {
    sheet.setDefaultNumberFormat(grid::Grid::kTextNumberFormat);
    applySheetSettings(sheet, settings);
}

}  // namespace bidsim::evaluation
