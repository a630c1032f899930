/*
 * Tests for laying out a new bid sheet, applying row-height and font settings, and preparing a
 * sheet opened from a file. setUpNewSheet reshapes any grid into seven columns with one header row
 * and one fixed column, and sets widths, the hidden last column, alignments and number format.
 * applySheetSettings and prepareOpenedSheet change only the look of the sheet and keep its text.
 */
#include "evaluation/sheet.h"

#include <gtest/gtest.h>

#include "grid/grid.h"

using namespace bidsim;
using namespace bidsim::evaluation;

namespace {

// Every kind of observer notice adds to the same count, so a total of 1 shows that setup announced
// all its changes in a single notice.
struct RedrawCounter : grid::GridObserver {
    int notices = 0;
    void gridCellsChanged(const grid::CellRange&) override { ++notices; }
    void gridRowsInserted(int, int) override { ++notices; }
    void gridRowsRemoved(int, int) override { ++notices; }
    void gridLayoutChanged() override { ++notices; }
};

}  // namespace

TEST(SheetSetUp, LaysOutTheEmptySheetAndRedrawsOnce) {
    // Three columns, ten rows and leftover text show that setup rebuilds whatever grid it is
    // given.
    grid::Grid sheet(3, 10, 0, 0);
    sheet.setText(1, 4, "left over");
    RedrawCounter counter;
    auto registration = sheet.observe(counter);
    setUpNewSheet(sheet, SheetSettings{23, "黑体", 12});

    EXPECT_EQ(counter.notices, 1);
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.colCount(), 7);
    EXPECT_EQ(sheet.fixedRows(), 1);
    EXPECT_EQ(sheet.fixedCols(), 1);
    EXPECT_EQ(sheet.defaultRowHeight(), 23);
    EXPECT_EQ(sheet.font().face, "黑体");
    // 12 pt × 96 / 72 = 16 px, stored as a negative character height.
    EXPECT_EQ(sheet.font().height, -16);  // 12 pt at 96 dpi
    EXPECT_EQ(sheet.font().charset, 134);
    EXPECT_EQ(sheet.defaultNumberFormat(), 49);

    const char* headers[] = {"序号", "投标单位名称", "报价(元)", "商务标得分", "状态", "备注", "有效"};
    const int widths[] = {40, 250, 100, 80, 150, 150, 50};
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(sheet.text(col, 0), headers[col]);
        EXPECT_EQ(sheet.colWidth(col), widths[col]);
        // Only column 6, the 有效 column, is hidden.
        EXPECT_EQ(sheet.colHidden(col), col == 6);
    }

    const int row = sheet.appendRow();
    const grid::HorzAlign aligns[] = {grid::HorzAlign::General, grid::HorzAlign::Left,    grid::HorzAlign::Right,
                                      grid::HorzAlign::Right,   grid::HorzAlign::General, grid::HorzAlign::Left,
                                      grid::HorzAlign::General};
    // The alignment is checked on a fresh row, so it can only come from the column styles.
    for (int col = 0; col < 7; ++col) EXPECT_EQ(sheet.effectiveHorzAlign(col, row), aligns[col]) << col;
    EXPECT_TRUE(sheet.colStyle(kPriceColumn).setMask & grid::kSetsAlignment);
    // The firm cell carries no style of its own; its alignment comes from the column style, as the
    // price column check above shows.
    EXPECT_TRUE(sheet.cell(kFirmColumn, row).isPlain());
}

TEST(SheetSettings, ApplyRowHeightAndFontButKeepContent) {
    grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    EXPECT_EQ(sheet.defaultRowHeight(), 19);
    EXPECT_EQ(sheet.font().face, "宋体");
    EXPECT_EQ(sheet.font().height, -12);

    const int row = sheet.appendRow();
    sheet.setText(kPriceColumn, row, "96");
    applySheetSettings(sheet, SheetSettings{30, "楷体", 10});
    EXPECT_EQ(sheet.defaultRowHeight(), 30);
    EXPECT_EQ(sheet.font().face, "楷体");
    // 10 pt × 96 / 72 = 13.33, which is stored as 13.
    EXPECT_EQ(sheet.font().height, -13);
    EXPECT_EQ(sheet.text(kPriceColumn, row), "96");
    EXPECT_EQ(sheet.text(kFirmColumn, 0), "投标单位名称");
}

TEST(SheetSettings, AnOpenedSheetTakesTheTextFormatAndThisInstallationsSettings) {
    grid::Grid loaded(7, 3, 1, 1);  // as a file leaves it: its own font and row height, no default format
    loaded.setDefaultRowHeight(25);
    loaded.setText(kPriceColumn, 1, "1200000.50");
    // The opened sheet gets the text number format, and the installation's row height of 21
    // replaces the file's 25, while its text is kept.
    prepareOpenedSheet(loaded, SheetSettings{21, "黑体", 12});
    EXPECT_EQ(loaded.defaultNumberFormat(), grid::Grid::kTextNumberFormat);
    EXPECT_EQ(loaded.defaultRowHeight(), 21);
    EXPECT_EQ(loaded.font().face, "黑体");
    EXPECT_EQ(loaded.font().height, -16);
    EXPECT_EQ(loaded.text(kPriceColumn, 1), "1200000.50");
}
