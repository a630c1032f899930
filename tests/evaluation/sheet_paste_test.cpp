/*
 * Tests for pasting clipboard text into the bid sheet and for copying sheet cells back out.
 * pasteAt sets the current cell, asks planSheetPaste for a PastePlan built from the text, and then
 * applies that plan. A refused plan must therefore leave the sheet exactly as it was. A good plan
 * places firm and price columns by header words, or from the current column when there is no
 * header, and appends rows as needed. The copy tests write copiedSheetCells out with writeTabText
 * and paste the result back, so copying and pasting are checked as one round trip.
 */
#include "evaluation/sheet_paste.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "evaluation/sheet.h"
#include "evaluation/sheet_copy.h"
#include "grid/delimited_text.h"

using namespace bidsim;
using namespace bidsim::evaluation;

namespace {

std::string fixture(const std::string& name) {
    // The file is opened in binary mode so its line endings and bytes reach the parser
    // untranslated. A missing file fails the check but still yields an empty string.
    std::ifstream in(std::string(BIDSIM_TEST_DATA_DIR) + "/clipboard/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A sheet with bid rows of firm and price; other columns as a run left them.
grid::Grid sheetWith(const std::vector<std::pair<std::string, std::string>>& bids) {
    // This is the same start setUpNewSheet would lay out anyway; setting the grid up again gives
    // the standard headers and column styles.
    grid::Grid sheet(kSheetColumnCount, 1, 1, 1);
    setUpNewSheet(sheet, SheetSettings{});
    for (const auto& [firm, price] : bids) {
        const int row = sheet.appendRow();
        sheet.setText(kFirmColumn, row, firm);
        sheet.setText(kPriceColumn, row, price);
        // The score and validity mark stand in for a finished run, so the tests can see that
        // pasted rows do not carry these values over.
        sheet.setText(kScoreColumn, row, "90.00");
        sheet.setText(kValidityColumn, row, "1");
    }
    return sheet;
}

using Column = std::vector<std::string>;

Column column(const grid::Grid& sheet, int col) {
    Column out;
    // Row 0 is the header row, so a Column holds only the bid rows, starting at row 1.
    for (int row = 1; row < sheet.rowCount(); ++row) out.emplace_back(sheet.text(col, row));
    return out;
}

PastePlan pasteAt(grid::Grid& sheet, int col, int row, const std::string& text) {
    // The current cell must be set before planning, because the plan reads it to decide where
    // columns and rows go.
    sheet.setCurrentCell(col, row);
    PastePlan plan = planSheetPaste(sheet, text);
    applySheetPaste(sheet, plan);
    return plan;
}

}  // namespace

TEST(SheetPaste, ExcelBlockWithHeaderPlacesColumnsByName) {
    grid::Grid sheet = sheetWith({{"旧", "1"}});
    // The current cell is in the price column, yet the header words send the firms to the firm
    // column; with a header, placement goes by name rather than position.
    const PastePlan plan = pasteAt(sheet, kPriceColumn, 1, fixture("excel_with_header.txt"));
    ASSERT_FALSE(plan.refused()) << plan.refusal;
    // The header line is skipped; 序号 and 备注 are left out; the quoted firm keeps its line break.
    EXPECT_EQ(column(sheet, kFirmColumn), (Column{"甲建设集团有限公司", "乙市政工程\n有限公司", "丙建工"}));
    EXPECT_EQ(column(sheet, kPriceColumn), (Column{"1234567.00", "1198000.50", "1205000"}));
    EXPECT_EQ(column(sheet, kRemarkColumn), (Column{"", "", ""}));
    // Row 1 keeps what the run wrote; the new rows have nothing else.
    EXPECT_EQ(column(sheet, kScoreColumn), (Column{"90.00", "", ""}));
    EXPECT_EQ(column(sheet, kValidityColumn), (Column{"1", "", ""}));
    // Afterwards the selection spans the pasted block, from the firm column in row 1 to the price
    // column in row 3.
    EXPECT_EQ(sheet.selection(), (grid::CellRange{kFirmColumn, 1, kPriceColumn, 3}));
}

TEST(SheetPaste, KnowsTheHeaderWordsTheImportKnows) {
    grid::Grid sheet = sheetWith({{"旧", "1"}});
    // These are alternative header words for the firm and price columns; the paste must still map
    // them by name.
    const PastePlan plan = pasteAt(sheet, kPriceColumn, 1, "供应商\t投标总金额\n甲公司\t100\n");
    ASSERT_FALSE(plan.refused()) << plan.refusal;
    EXPECT_EQ(column(sheet, kFirmColumn), (Column{"甲公司"}));
    EXPECT_EQ(column(sheet, kPriceColumn), (Column{"100"}));
}

TEST(SheetPaste, ColumnOfPricesWithHeaderFillsAndExtendsFromTheCurrentRow) {
    grid::Grid sheet = sheetWith({{"甲", "1"}, {"乙", "2"}, {"丙", "3"}});
    // Pasting starts at row 2 of a three-row sheet. Row 1 keeps its price, rows 2 and 3 are
    // overwritten, and a fourth row is appended with a blank firm.
    const PastePlan plan = pasteAt(sheet, kFirmColumn, 2, fixture("wps_price_column.txt"));
    ASSERT_FALSE(plan.refused()) << plan.refusal;
    EXPECT_EQ(column(sheet, kFirmColumn), (Column{"甲", "乙", "丙", ""}));
    EXPECT_EQ(column(sheet, kPriceColumn), (Column{"1", "1250000", "1260000", "1270000.5"}));
}

TEST(SheetPaste, ACommaTextEditorFileIsReadAsColumns) {
    grid::Grid sheet = sheetWith({});
    // On an empty sheet the current row is the header row 0, yet the pasted bids still begin at
    // row 1.
    const PastePlan plan = pasteAt(sheet, kFirmColumn, 0, fixture("editor_comma.csv"));
    ASSERT_FALSE(plan.refused()) << plan.refusal;
    EXPECT_EQ(column(sheet, kFirmColumn), (Column{"己公司", "庚公司"}));
    EXPECT_EQ(column(sheet, kPriceColumn), (Column{"1111111", "2222222"}));
}

TEST(SheetPaste, PlacesColumnsFromTheCurrentColumnWithoutHeader) {
    struct Case {
        const char* name;
        int col;
        std::string text;
        Column firms;
        Column prices;
    };
    // Reading the cases in turn: cells past the price column are dropped; at the price column only
    // the first cell of each line counts. Blanks around values are trimmed. A lone column of
    // numbers counts as prices. Thousands commas are removed. A blank cell clears the price.
    // Full-width digits are converted. A 万元 price is multiplied by 10000 exactly, so 1234.5679
    // becomes 12345679. A rate column is passed over in favour of the yuan price.
    const Case cases[] = {
        {"block at the firm column", kFirmColumn, "新甲\t100\r\n新乙\t200\t多余\r\n", {"新甲", "新乙"}, {"100", "200"}},
        {"block at the price column keeps only prices", kPriceColumn, "300\t某\r\n", {"甲", "乙"}, {"300", "2"}},
        {"column of firms", kFirmColumn, "  新甲 \n新乙\n", {"新甲", "新乙"}, {"1", "2"}},
        {"column of prices at the firm column", kFirmColumn, "1,000\n2,000\n", {"甲", "乙"}, {"1000", "2000"}},
        {"comma-grouped prices are not split", kPriceColumn, "1,234,567\r\n7,654,321\r\n", {"甲", "乙"},
         {"1234567", "7654321"}},
        {"a blank price clears it", kFirmColumn, "新甲\t\n", {"新甲", "乙"}, {"", "2"}},
        {"one cell", kPriceColumn, "９９", {"甲", "乙"}, {"99", "2"}},
        {"thousands in comma text under a header", kFirmColumn, "单位,报价\n新甲,1,234,567.5\n", {"新甲", "乙"},
         {"1234567.5", "2"}},
        {"万元 converted exactly", kFirmColumn, "单位\t报价（万元）\n新甲\t1234.5679\n", {"新甲", "乙"}, {"12345679", "2"}},
        {"a rate column is no price column", kFirmColumn, "投标单位\t下浮率(%)\t报价(元)\n新甲\t3.5\t1200\n", {"新甲", "乙"},
         {"1200", "2"}},
    };
    for (const Case& c : cases) {
        // A fresh two-row sheet for each case means any cell the paste leaves alone still shows
        // 甲/1 or 乙/2.
        grid::Grid sheet = sheetWith({{"甲", "1"}, {"乙", "2"}});
        const PastePlan plan = pasteAt(sheet, c.col, 1, c.text);
        ASSERT_FALSE(plan.refused()) << c.name << ": " << plan.refusal;
        EXPECT_EQ(column(sheet, kFirmColumn), c.firms) << c.name;
        EXPECT_EQ(column(sheet, kPriceColumn), c.prices) << c.name;
    }
}

TEST(SheetPaste, SuspectPricesArePastedWithWarningsAndTheUnitIsTold) {
    grid::Grid sheet = sheetWith({{"甲", "1"}});
    // Under the 万元 header, 1234.5 becomes 12345000, 1.2E+03 becomes 1200 × 10000 = 12000000, and
    // 1300 becomes 13000000.
    const PastePlan plan = pasteAt(sheet, kFirmColumn, 1, "单位\t报价(万元)\n甲\t1234.5\n乙\t0\n丙\t1.2E+03\n丁\t1300\n");
    ASSERT_FALSE(plan.refused()) << plan.refusal;
    EXPECT_TRUE(plan.fromTenThousandYuan);
    EXPECT_EQ(column(sheet, kPriceColumn), (Column{"12345000", "0", "12000000", "13000000"}));
    ASSERT_EQ(plan.warnings.size(), 2u);
    EXPECT_EQ(plan.warnings[0], "粘贴内容第3行：报价为 0");
    EXPECT_EQ(plan.warnings[1].rfind("粘贴内容第4行：报价“1.2E+03”是科学计数法", 0), 0u) << plan.warnings[1];
}

TEST(SheetPaste, RefusalChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        int col;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"price that is no number", kFirmColumn, fixture("bad_price.txt"),
         "粘贴内容第2行（序号2）的报价“abc”不是数字，没有粘贴任何内容。"},
        {"decimal comma", kPriceColumn, "报价\n1,5\n", "粘贴内容第2行（序号1）的报价“1,5”不是数字，没有粘贴任何内容。"},
        {"thousands split by commas", kFirmColumn, "甲,1,234,567\n",
         "粘贴内容第1行（序号1）的报价“1,234,567”被逗号分成了几列，请把报价放在引号中或去掉千位分隔符，没有粘贴任何内容。"},
        {"score column", kScoreColumn, "1\n", "请先选中“投标单位名称”或“报价(元)”列中的单元格，再粘贴。"},
        {"nothing", kFirmColumn, "\r\n \r\n", "剪贴板中没有可粘贴的内容。"},
        {"header only", kFirmColumn, "投标单位名称\t报价(元)\r\n", "剪贴板中没有可粘贴的投标单位或报价。"},
    };
    for (const Case& c : cases) {
        grid::Grid sheet = sheetWith({{"甲", "1"}});
        const PastePlan plan = pasteAt(sheet, c.col, 1, c.text);
        EXPECT_EQ(plan.refusal, c.message) << c.name;
        // Two rows means the header plus the single bid: a refusal appends no rows and, per the
        // next checks, overwrites no cells either.
        EXPECT_EQ(sheet.rowCount(), 2) << c.name;
        EXPECT_EQ(column(sheet, kFirmColumn), Column{"甲"}) << c.name;
        EXPECT_EQ(column(sheet, kPriceColumn), Column{"1"}) << c.name;
    }
}

TEST(SheetCopy, WholeRowsGoWithTheHeaderAndPasteBackUnchanged) {
    grid::Grid sheet = sheetWith({{"甲, \"集团\"", "1234567.00"}, {"乙\n公司", "98"}, {"丙", ""}});
    sheet.setText(kStatusColumn, 2, "第一中标候选人");
    // With whole rows requested, the copy starts at 序号 and is preceded by a header line, while the
    // hidden 有效 column is left out; that gives four lines of six cells.
    const grid::TextTable copied = copiedSheetCells(sheet, grid::CellRange{1, 1, 5, 3}, true);
    ASSERT_EQ(copied.size(), 4u);
    EXPECT_EQ(copied[0], (std::vector<std::string>{"序号", "投标单位名称", "报价(元)", "商务标得分", "状态", "备注"}));
    EXPECT_EQ(copied[2], (std::vector<std::string>{"2", "乙\n公司", "98", "90.00", "第一中标候选人", ""}));

    grid::Grid pasted = sheetWith({{"x", "1"}, {"y", "2"}, {"z", "3"}});
    // Pasting at the score column is refused without a header, but this header names the columns,
    // so firms and prices return by name. That includes the quoted comma, the line break and 丙's
    // empty price.
    const PastePlan plan = pasteAt(pasted, kScoreColumn, 1, grid::writeTabText(copied));
    ASSERT_FALSE(plan.refused()) << plan.refusal;
    EXPECT_EQ(column(pasted, kFirmColumn), column(sheet, kFirmColumn));
    EXPECT_EQ(column(pasted, kPriceColumn), column(sheet, kPriceColumn));
}

TEST(SheetCopy, ABlockOfCellsPastesBackToTheSameCells) {
    grid::Grid sheet = sheetWith({{"甲", "100"}, {"乙", "200"}, {"丙", "300"}});
    // Without whole rows, only the selected cells are copied, with no header and no 序号. The range
    // covers the firm and price columns of rows 2 and 3.
    const grid::TextTable copied = copiedSheetCells(sheet, grid::CellRange{kFirmColumn, 2, kPriceColumn, 3}, false);
    EXPECT_EQ(copied, (grid::TextTable{{"乙", "200"}, {"丙", "300"}}));
    grid::Grid other = sheetWith({{"a", "1"}, {"b", "2"}});
    // Pasted at row 2 of a two-row sheet, the first copied row overwrites row 2 and the second is
    // appended as row 3.
    pasteAt(other, kFirmColumn, 2, grid::writeTabText(copied));
    EXPECT_EQ(column(other, kFirmColumn), (Column{"a", "乙", "丙"}));
    EXPECT_EQ(column(other, kPriceColumn), (Column{"1", "200", "300"}));
    // The hidden column never goes.
    EXPECT_EQ(copiedSheetCells(sheet, grid::CellRange{kRemarkColumn, 1, kValidityColumn, 1}, false),
              (grid::TextTable{{""}}));
}
