/*
 * Checks the import path from a read table to sheet rows: guessImportColumns finds the header row,
 * firm column and price column; planImport turns the table into bids, skipped lines and warnings,
 * or throws ExchangeError; and applyImport writes the bids into a sheet. chooseImportColumns also
 * takes column names given by the user. Plans count file rows from 1, so table index 2 is file row
 * 3, and a warning on row 0 concerns the whole file. The last test runs the same checks on fixture
 * files read by readTableFile.
 */
#include "exchange/import_plan.h"

#include <gtest/gtest.h>

#include "evaluation/text/numbers.h"
#include "evaluation/text/price_text.h"
#include "evaluation/sheet.h"
#include "exchange/exchange_error.h"
#include "exchange/import_apply.h"
#include "exchange/table_file.h"

namespace bidsim::exchange {
namespace {

// Wraps literal rows in a Table so cases can be written inline; the Table's other fields keep
// their defaults.
Table tableOf(std::vector<std::vector<std::string>> rows) {
    Table table;
    table.rows = std::move(rows);
    return table;
}

// The skipped lines as (row, reason), their texts left aside.
std::vector<std::pair<std::size_t, SkipReason>> rowsAndReasons(const std::vector<SkippedLine>& lines) {
    std::vector<std::pair<std::size_t, SkipReason>> out;
    for (const SkippedLine& line : lines) out.emplace_back(line.fileRow, line.reason);
    return out;
}

using Skips = std::vector<std::pair<std::size_t, SkipReason>>;

// One guessing case. The expected ImportColumns reads as {header row, firm column, price column},
// all zero-based. std::nullopt means there is no header, and kNoColumn means a column was not
// found.
struct GuessCase {
    const char* name;
    Table table;
    ImportColumns expected;
};

TEST(ImportPlan, GuessesHeaderAndColumns) {
    // In the title-above case the header sits on table row 2, behind a title and an empty row, and
    // the sequence column pushes the firm to column 1 and the price to column 2. Without any
    // header, the firm is the column of names and the price is the column holding the larger
    // amounts: here column 2, not the 90/120 column.
    const std::vector<GuessCase> cases = {
        {"plain header", tableOf({{"投标单位", "报价"}, {"甲", "1"}}), {0, 0, 1}},
        {"title above, sequence column, synonyms with units",
         tableOf({{"开标记录"}, {}, {"序号", "投标人名称", "投标报价（元）", "工期"}, {"1", "甲", "100"}}), {2, 1, 2}},
        {"exact synonym wins over one inside a longer text",
         tableOf({{"供应商", "报价说明", "总价"}, {"甲", "含税", "5"}}), {0, 0, 2}},
        {"blanks inside header texts", tableOf({{"单 位 名 称", "报　价"}}), {0, 0, 1}},
        {"a general word names a column only as the whole header",
         tableOf({{"计量单位", "企业名称", "价格"}, {"项", "甲", "5"}}), {0, 1, 2}},
        {"no header: names and the largest numbers",
         tableOf({{"某工程开标记录"}, {"1", "甲公司", "1234567.5", "90"}, {"2", "乙公司", "1,100,000", "120"}}),
         {std::nullopt, 1, 2}},
        {"nothing to find", tableOf({}), {std::nullopt, kNoColumn, kNoColumn}},
    };
    for (const GuessCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guessImportColumns(c.table), c.expected);
    }
}

// A name matches header text whether its brackets are full- or half-width, so "报价(元)" finds
// "报价（元）". Failing that, it is read as column letters in either case: "b" is 1 and "AA" is 26.
// Letters work even with no header row, and a name matching neither gives std::nullopt.
TEST(ImportPlan, FindsNamedColumnsByHeaderTextOrLetters) {
    const Table table = tableOf({{"序号", "投标人", "报价（元）"}});
    EXPECT_EQ(findImportColumn(table, 0, "报价(元)"), 2u);
    EXPECT_EQ(findImportColumn(table, 0, "b"), 1u);
    EXPECT_EQ(findImportColumn(table, 0, "AA"), 26u);
    EXPECT_EQ(findImportColumn(table, std::nullopt, "C"), 2u);
    EXPECT_EQ(findImportColumn(table, 0, "金额"), std::nullopt);
}

// From file row 1 the rows are: a title, the header, bids around an empty line and a closing-words
// line, a repeated header on row 7, an unpriced bid, and then two total lines. A total is
// recognised even with blanks inside the word or a colon after it.
TEST(ImportPlan, SkipsTitleHeaderEmptyAndTotalLinesWithReasons) {
    const Table table = tableOf({
        {"开标记录表"},
        {"序号", "投标单位", "报价(元)", "备注"},
        {"1", " 甲公司 ", "1,234,567.00"},
        {},
        {"", "", "", "以下空白"},
        {"2", "乙公司", "￥９８７６５４"},
        {"序号", "投标单位", "报价(元)"},
        {"3", "丙公司", ""},
        {"4", "丁公司", "1000000"},
        {"合  计", "", "2222221"},
        {"", "小计：", "1"},
    });
    const ImportPlan plan = planImport(table, guessImportColumns(table), "t.csv");
    // A firm without a price between priced lines is a bid (it is then not judged).
    EXPECT_EQ(plan.bids, (std::vector<ImportedBid>{
                             {3, "甲公司", "1234567.00"}, {6, "乙公司", "987654"}, {8, "丙公司", ""}, {9, "丁公司", "1000000"}}));
    // Skips come back in file order, one per line, each with the reason that kept the line from
    // being a bid.
    EXPECT_EQ(rowsAndReasons(plan.skipped), (Skips{{1, SkipReason::Title},
                                                  {2, SkipReason::Header},
                                                  {4, SkipReason::Empty},
                                                  {5, SkipReason::NoBid},
                                                  {7, SkipReason::Header},
                                                  {10, SkipReason::Total},
                                                  {11, SkipReason::Total}}));
    // A skipped line keeps its text as its non-empty cells joined by " | ". So table row 9, {"合
    // 计", "", "2222221"}, becomes "合  计 | 2222221"; that is skipped[5], on file row 10.
    EXPECT_EQ(plan.skipped[0].text, "开标记录表");
    EXPECT_EQ(plan.skipped[5].text, "合  计 | 2222221");
}

TEST(ImportPlan, RefusesNamingFileRowAndText) {
    // A single unreadable price refuses the whole plan. The message names the file, the file row
    // (table index 2 is row 3) and the raw price text.
    const Table table = tableOf({{"投标人", "报价"}, {"甲", "100"}, {"乙", "约12万元"}});
    try {
        planImport(table, guessImportColumns(table), "报价.xlsx");
        FAIL() << "accepted";
    } catch (const ExchangeError& e) {
        EXPECT_EQ(std::string(e.what()), "文件“报价.xlsx”第 3 行的报价“约12万元”不是数字，没有导入任何内容。");
    }
    // The column choice is checked as well: a missing firm column is refused, and so is a firm
    // column equal to the price column.
    EXPECT_THROW(planImport(table, {0, kNoColumn, 1}, "t.csv"), ExchangeError);
    EXPECT_THROW(planImport(table, {0, 1, 1}, "t.csv"), ExchangeError);
}

TEST(ImportPlan, RefusesMoreBidsThanAProjectHolds) {
    Table table;
    // kMaxBidRows + 1 identical bid lines without a header must be refused and exactly kMaxBidRows
    // accepted, so the limit includes its own value.
    table.rows.assign(kMaxBidRows + 1, {"甲", "1"});
    EXPECT_THROW(planImport(table, {std::nullopt, 0, 1}, "t.csv"), ExchangeError);
    table.rows.pop_back();
    EXPECT_EQ(planImport(table, {std::nullopt, 0, 1}, "t.csv").bids.size(), kMaxBidRows);
}

// Plain decimals are taken as they stand and every other price text is read as
// pasting reads it: both ways must give the same text the sheet would store.
TEST(ImportPlan, ReadsPricesAsPastingDoes) {
    // Long runs of nines are included so length handling is covered. Whatever normalizePriceText
    // turns into a non-empty text must come through planImport unchanged.
    const std::vector<std::string> prices = {
        "80007919.50", "-3", "007", "0.0", "-0", "1.", ".5", "1.2.3", "-", "1,234,567.00", "¥1234567", " 98.5元 ",
        "１２３４５６７", "1.5E6", std::string(30, '9'), std::string(31, '9'), std::string(400, '9'), "12.3456789012345678901234567"};
    Table table = tableOf({{"投标人", "报价"}});
    std::vector<std::string> expected;
    for (const std::string& price : prices) {
        const auto normal = evaluation::normalizePriceText(price);
        if (!normal || normal->empty()) continue;  // not a price: refused, tested elsewhere
        table.rows.push_back({"甲", price});
        expected.push_back(*normal);
    }
    const ImportPlan plan = planImport(table, guessImportColumns(table), "t.csv");
    std::vector<std::string> read;
    for (const ImportedBid& bid : plan.bids) read.push_back(bid.price);
    EXPECT_EQ(read, expected);
    // Guards against a pass with nothing compared: at least ten of the listed texts must have been
    // accepted.
    EXPECT_GE(read.size(), 10u);
}

TEST(ImportApply, ReplacesOrAppendsBidRowsThatStartNotJudged) {
    grid::Grid sheet;
    // setUpNewSheet leaves row 0 as the header, whose first cell is checked at the end. With two
    // rows, row 1 holds an old bid whose validity column is set.
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    sheet.setRowCount(2);
    sheet.setText(evaluation::kFirmColumn, 1, "旧公司");
    sheet.setText(evaluation::kValidityColumn, 1, "1");
    const std::vector<ImportedBid> bids = {{2, "甲", "100"}, {3, "乙", "200.5"}};

    // Append keeps existing rows and adds one per bid, giving 2 + 2 = 4 rows. The new bids land on
    // rows 2 and 3 with an empty validity column, so they start not judged.
    applyImport(sheet, bids, ImportMode::Append, "t.csv");
    ASSERT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.text(evaluation::kFirmColumn, 1), "旧公司");
    EXPECT_EQ(sheet.text(evaluation::kFirmColumn, 3), "乙");
    EXPECT_EQ(sheet.text(evaluation::kPriceColumn, 3), "200.5");
    EXPECT_EQ(sheet.text(evaluation::kValidityColumn, 3), "");

    // Replace drops every bid row but keeps the header, giving 1 + 2 = 3 rows; the old firm and
    // its validity mark are gone.
    applyImport(sheet, bids, ImportMode::Replace, "t.csv");
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.text(evaluation::kFirmColumn, 1), "甲");
    EXPECT_EQ(sheet.text(evaluation::kValidityColumn, 1), "");
    EXPECT_EQ(sheet.text(0, 0), "序号");
}

TEST(ImportPlan, RefusesARateOrWordsColumnChosenAsThePriceColumn) {
    // Each of the rate column and the words column is refused when chosen as the price column. The
    // guess instead picks the yuan column 3, giving one bid on file row 2.
    const Table table = tableOf({{"投标单位", "下浮率(%)", "投标报价（大写）", "投标报价(元)"}, {"甲", "3.5", "壹万元", "10000"}});
    for (const std::size_t column : {1u, 2u}) {
        SCOPED_TRACE(column);
        try {
            planImport(table, ImportColumns{0, 0, column}, "t.xlsx");
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeError& e) {
            EXPECT_NE(std::string(e.what()).find("不是以元为单位的金额"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(planImport(table, guessImportColumns(table), "t.xlsx").bids, (std::vector<ImportedBid>{{2, "甲", "10000"}}));
}

TEST(ImportPlan, APriceColumnWhoseValuesAreNoPricesIsRefusedNamingBothColumns) {
    // Column B's values are all under 100 while column C holds large amounts, so the guess refuses
    // rather than choosing either. The message names both columns and the --price-column option.
    const Table table = tableOf({{"投标单位", "报价", "工程量"}, {"甲", "3.55", "12345678"}, {"乙", "4.1", "12270000"}});
    try {
        chooseImportColumns(table, "", "", "t.csv");
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("B 列“报价”的值都小于 100"), std::string::npos) << text;
        EXPECT_NE(text.find("C 列“工程量”的值像报价"), std::string::npos) << text;
        EXPECT_NE(text.find("--price-column"), std::string::npos) << text;
    }
    // Named by the user, the column is read, with a warning naming the larger one.
    const ImportColumns named = chooseImportColumns(table, "", "报价", "t.csv");
    const ImportPlan plan = planImport(table, named, "t.csv");
    ASSERT_EQ(plan.warnings.size(), 1u);
    // The warning concerns the whole file, hence file row 0.
    EXPECT_EQ(plan.warnings[0].fileRow, 0u);
    EXPECT_NE(plan.warnings[0].text.find("C 列“工程量”有更大的金额"), std::string::npos) << plan.warnings[0].text;
}

TEST(ImportPlan, UnderANoteLineOnlyPricedLinesAreBids) {
    // The note line and the closing date line are skipped as Footnote. 乙 after the note still
    // counts as a bid because it has a price.
    const Table table = tableOf({{"投标单位", "报价"},
                                 {"甲", "1000000"},
                                 {"大写：壹佰万元整", "（盖章）"},
                                 {"乙", "1100000"},
                                 {"日期：2024年3月15日"}});
    const ImportPlan plan = planImport(table, guessImportColumns(table), "t.csv");
    EXPECT_EQ(plan.bids, (std::vector<ImportedBid>{{2, "甲", "1000000"}, {4, "乙", "1100000"}}));
    EXPECT_EQ(rowsAndReasons(plan.skipped), (Skips{{1, SkipReason::Header}, {3, SkipReason::Footnote}, {5, SkipReason::Footnote}}));
}

TEST(ImportApply, RefusesToGrowBeyondAProjectAndChangesNothing) {
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    // Three rows are the header and two bids. Appending kMaxBidRows - 1 more would make
    // kMaxBidRows + 1 bid rows, so Append throws and the row count stays 3. Replace leaves the
    // header plus kMaxBidRows - 1 bids, kMaxBidRows rows in all.
    sheet.setRowCount(3);
    const std::vector<ImportedBid> bids(kMaxBidRows - 1, ImportedBid{1, "甲", "1"});
    EXPECT_THROW(applyImport(sheet, bids, ImportMode::Append, "t.csv"), ExchangeError);
    EXPECT_EQ(sheet.rowCount(), 3);
    applyImport(sheet, bids, ImportMode::Replace, "t.csv");
    EXPECT_EQ(sheet.rowCount(), static_cast<int>(kMaxBidRows));
}

// Fixture directory under BIDSIM_TEST_DATA_DIR, used by the file-based test below.
const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

TEST(ImportPlan, ImportsTheSameBidsFromEveryFixture) {
    // A workbook gives the stored amount (1234567.5), a CSV the shown text
    // (1,234,567.50): the same amounts.
    const std::vector<std::pair<std::string, double>> expected = {
        {"甲建筑工程有限公司", 1234567.5}, {"乙建设集团", 987654.32}, {"丙市政工程公司", 1050000.1}};
    // The workbook and the two CSV encodings hold the same record and must give the same plan:
    // header on table row 2, firm column 1, price column 2.
    for (const char* name : {"opening_record.xlsx", "opening_record_gbk.csv", "opening_record_utf8_bom.csv"}) {
        SCOPED_TRACE(name);
        const Table table = readTableFile(kFixtures + name);
        const ImportPlan plan = planImport(table, guessImportColumns(table), name);
        EXPECT_EQ(plan.columns, (ImportColumns{2, 1, 2}));
        std::vector<std::pair<std::string, double>> bids;
        // Prices are compared as numbers through readNumber, because the two kinds of file write
        // the same amount differently.
        for (const ImportedBid& bid : plan.bids) bids.emplace_back(bid.firm, evaluation::readNumber(bid.price));
        EXPECT_EQ(bids, expected);
        // Bids sit on file rows 4 to 6, after two title lines and the header; an empty line and a
        // total line follow them.
        EXPECT_EQ((std::vector<std::size_t>{plan.bids[0].fileRow, plan.bids[2].fileRow}), (std::vector<std::size_t>{4, 6}));
        EXPECT_EQ(rowsAndReasons(plan.skipped), (Skips{{1, SkipReason::Title},
                                                      {2, SkipReason::Title},
                                                      {3, SkipReason::Header},
                                                      {7, SkipReason::Empty},
                                                      {8, SkipReason::Total}}));
    }
}

}  // namespace
}  // namespace bidsim::exchange
