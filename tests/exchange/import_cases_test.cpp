// Tables made the way users' programs make them (see tests/data/exchange/
// make_import_cases.py), each holding one way a table can mislead an import:
// read with the columns the import guesses, as the dialog, the command line
// and the fixtures' README describe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "exchange/exchange_error.h"
#include "exchange/import_plan.h"
#include "exchange/table_file.h"

namespace bidsim::exchange {
namespace {

// The table fixtures live under BIDSIM_TEST_DATA_DIR/exchange/.
const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

using Bids = std::vector<std::pair<std::string, std::string>>;

// Reads the fixture, from the default sheet when sheet is empty, and plans the import with the
// guessed columns. The name is passed on so refusals can quote the file.
ImportPlan planOf(const std::string& name, const std::string& sheet = {}) {
    const Table table = readTableFile(kFixtures + name, sheet);
    return planImport(table, guessImportColumns(table), name);
}

// Flattens the plan's bids into firm and price pairs, so a whole case is compared in one
// expectation.
Bids bidsOf(const ImportPlan& plan) {
    Bids bids;
    for (const ImportedBid& bid : plan.bids) bids.emplace_back(bid.firm, bid.price);
    return bids;
}

// Collects the file row of each warning, in the order the plan lists them.
std::vector<std::size_t> warnedRows(const ImportPlan& plan) {
    std::vector<std::size_t> rows;
    for (const ImportWarning& warning : plan.warnings) rows.push_back(warning.fileRow);
    return rows;
}

// tenThousandYuan states whether the plan's unit must be TenThousandYuan; warnedRows defaults to
// no warnings.
struct ImportCase {
    const char* what;
    const char* file;
    const char* sheet;
    Bids bids;
    bool tenThousandYuan = false;
    std::vector<std::size_t> warnedRows = {};
};

// The 万元 amounts are converted on their digits. For example, 1234.5679 becomes 12345679 and
// 1180.25 becomes 11802500, with no binary rounding. With display formats, the stored amounts are
// taken rather than the shown texts. In the GBK CSV, file rows 3 to 6 are warned for the exponent,
// the zero, the negative and the tiny price.
TEST(ImportCases, TakesTheRightPricesOrWarns) {
    const std::vector<ImportCase> cases = {
        {"万元 in the header, converted exactly", "unit_ten_thousand.xlsx", "",
         {{"甲建筑工程有限公司", "12345679"}, {"乙建设集团有限公司", "11802500"}, {"丙市政工程有限公司", "13020000"}}, true},
        {"万元 named by a title line", "unit_ten_thousand.xlsx", "标题注明单位",
         {{"甲公司", "20000001"}, {"乙公司", "19995000"}}, true},
        {"#,##0, a 万元 display format and a currency format show other texts than the stored amounts",
         "number_formats.xlsx", "", {{"甲公司", "12345678.9"}, {"乙公司", "11802500"}, {"丙公司", "13020000.55"}}},
        {"a rate column named 报价下浮率(%) beside the money column", "rate_columns.xlsx", "下浮率",
         {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}, {"丙公司", "12400000"}}},
        {"rates under 报价 give way to 总价(元)", "rate_columns.xlsx", "报价为费率",
         {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}}},
        {"the active sheet, not the hidden first one", "sheets.xlsx", "", {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}}},
        {"a hidden sheet when named, with a warning on its tiny prices", "sheets.xlsx", "旧报价",
         {{"旧甲公司", "1"}, {"旧乙公司", "2"}}, false, {0}},
        {"notes, signatures and a firm without a price end the table; 小写 beside 大写", "footnotes.xlsx", "",
         {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}}},
        {"a two-row header names the columns in its lower row", "two_row_header.xlsx", "",
         {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}}},
        {"hidden rows are data", "hidden_rows.xlsx", "",
         {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}, {"丙公司", "12400000"}, {"丁公司", "12500000"}}},
        {"GBK CSV with an exponent, zero, a negative and a tiny price", "unlikely_prices_gbk.csv", "",
         {{"甲公司", "12345678.90"}, {"乙公司", "1.2345E+07"}, {"丙公司", "0"}, {"丁公司", "-12000000"}, {"戊公司", "12000"},
          {"己公司", "12400000"}},
         false, {3, 4, 5, 6}},
        {"=\"12345678.90\" cells of a platform's CSV", "text_formula.csv", "",
         {{"甲公司", "12345678.90"}, {"乙公司", "12270000.00"}}},
        {"LibreOffice's .ods: amounts as stored", "number_formats.ods", "",
         {{"甲公司", "12345678.9"}, {"乙公司", "11802500"}, {"丙公司", "13020000.55"}}},
        {"hidden rows of an .ods are data", "hidden_rows.ods", "",
         {{"甲公司", "12345678.9"}, {"乙公司", "12270000"}, {"丙公司", "12400000"}, {"丁公司", "12500000"}}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportPlan plan = planOf(c.file, c.sheet);
        EXPECT_EQ(bidsOf(plan), c.bids);
        // Compares only whether the unit is TenThousandYuan, since the case records a flag rather
        // than a unit.
        EXPECT_EQ(plan.unit == evaluation::AmountUnit::TenThousandYuan, c.tenThousandYuan);
        EXPECT_EQ(warnedRows(plan), c.warnedRows);
    }
}

// The conversion note quotes the header that named the unit. Two hidden bids give one note
// counting 2 rows. A file with neither conversion nor hidden rows gives no notes.
TEST(ImportCases, SaysWhatItConvertedAndWhichRowsWereHidden) {
    const ImportPlan converted = planOf("unit_ten_thousand.xlsx");
    EXPECT_EQ(importNotes(converted), (std::vector<std::string>{"报价单位为万元（表头“投标报价(万元)”），已换算为元"}));
    const ImportPlan hidden = planOf("hidden_rows.xlsx");
    EXPECT_EQ(hidden.hiddenBids, 2u);
    ASSERT_EQ(importNotes(hidden).size(), 1u);
    EXPECT_NE(importNotes(hidden)[0].find("2 行"), std::string::npos);
    EXPECT_TRUE(importNotes(planOf("number_formats.xlsx")).empty());
}

// Only lines skipped as Footnote are kept, so header lines do not enter the comparison.
TEST(ImportCases, SkipsNotesAndSignaturesAsFootnotes) {
    const ImportPlan plan = planOf("footnotes.xlsx");
    std::vector<std::size_t> footnotes;
    for (const SkippedLine& line : plan.skipped)
        if (line.reason == SkipReason::Footnote) footnotes.push_back(line.fileRow);
    // 丁公司 without a price, then 注：…, 唱标人：… 记录人：…, 大写：…
    EXPECT_EQ(footnotes, (std::vector<std::size_t>{5, 7, 8, 9}));
    // The guess must take the figures column (小写) over the column of amounts in words.
    EXPECT_EQ(plan.columns.priceColumn, 3u);  // 投标报价（小写）, not the amounts in words
}

// The second skipped line must be a Header at file row 2.
TEST(ImportCases, TwoRowHeaderTakesTheAmountNotTheRate) {
    const ImportPlan plan = planOf("two_row_header.xlsx");
    EXPECT_EQ(plan.columns, (ImportColumns{2, 1, 2}));
    EXPECT_EQ(plan.skipped[1].fileRow, 2u);
    EXPECT_EQ(plan.skipped[1].reason, SkipReason::Header);
}

// reason only needs to appear somewhere in the error message.
struct RefusalCase {
    const char* what;
    const char* file;
    const char* sheet;
    const char* reason;  // part of the message
};

// Each refusal must throw ExchangeError whose message names the file and contains the expected
// fragment. A missing sheet lists the sheets the workbook does have.
TEST(ImportCases, RefusesClearlyNamingFileAndRow) {
    const std::vector<RefusalCase> cases = {
        {"a price formula without a saved result", "formula_without_value.xlsx", "", "第 5 行的报价是公式，没有计算结果"},
        {"a table with a header and no bid", "header_only.csv", "", "没有投标行"},
        {"a worksheet declaring entities", "entities.xlsx", "", "声明了实体"},
        {"a rate column and nothing else", "rate_columns.xlsx", "让利率", "找不到“报价(元)”列"},
        {"a sheet the workbook lacks", "sheets.xlsx", "报价", "工作表有：“旧报价”、“说明”、“开标记录”"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            planOf(c.file, c.sheet);
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// The copy under an .xlsx name is still read by its bytes as .ods. It is removed before the
// checks, so a failing check leaves no file behind.
TEST(ImportCases, AnOdsNamedXlsxIsReadAsOds) {
    const std::string renamed = (std::filesystem::temp_directory_path() / "bidsim_import_ods_named.xlsx").string();
    std::filesystem::copy_file(kFixtures + "number_formats.ods", renamed, std::filesystem::copy_options::overwrite_existing);
    const Table table = readTableFile(renamed);
    std::filesystem::remove(renamed);
    EXPECT_EQ(table.sheetName, "开标记录");
    EXPECT_EQ(table.cell(2, 2), "12345678.9");
}

// A SheetList gives each sheet's name with its hidden flag, plus the index of the active tab (2
// here), and the active sheet is the one read by default. A CSV has no sheets. Hidden rows 3 and 4
// come back for both .xlsx and .ods. The formula places are counted from 0, so row 4 is the 第 5 行
// named in the refusal.
TEST(ImportCases, WorkbooksListTheirSheetsHiddenStateAndActiveTab) {
    const SheetList list = tableSheets(kFixtures + "sheets.xlsx");
    EXPECT_EQ(list, (SheetList{{{"旧报价", true}, {"说明", false}, {"开标记录", false}}, 2}));
    const Table table = readTableFile(kFixtures + "sheets.xlsx");
    EXPECT_EQ(table.sheetName, "开标记录");
    EXPECT_TRUE(tableSheets(kFixtures + "header_only.csv").sheets.empty());
    EXPECT_EQ(readTableFile(kFixtures + "hidden_rows.xlsx").hiddenRows, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(readTableFile(kFixtures + "hidden_rows.ods").hiddenRows, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(tableSheets(kFixtures + "hidden_rows.ods"), (SheetList{{{"开标记录", false}}, 0}));
    EXPECT_EQ(readTableFile(kFixtures + "formula_without_value.xlsx").formulasWithoutValue,
              (std::vector<CellPlace>{{4, 2}, {5, 2}}));
}

// tableFormatOf decides by content alone, and the eight leading bytes given here must yield Xls.
// Csv stands last in tableFormats as the fallback. isTableFileName looks only at the final suffix,
// in any case, so a dotted folder, a .bak copy or a bare word is not a table file.
TEST(ImportCases, EachFormatIsToldByItsBytesAndNamedByItsSuffixes) {
    // Every fixture is read by the format its bytes say, whatever the name; the
    // suffix list is what the desktop's file dialog and drop accept.
    const std::pair<const char*, TableFormat> files[] = {
        {"number_formats.ods", TableFormat::Ods}, {"sheets.xlsx", TableFormat::Xlsx},
        {"header_only.csv", TableFormat::Csv},
    };
    for (const auto& [file, format] : files) {
        std::ifstream in(kFixtures + file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(tableFormatOf(bytes), format) << file;
    }
    EXPECT_EQ(tableFormatOf(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), TableFormat::Xls);
    EXPECT_EQ(tableFormats().back().format, TableFormat::Csv);  // takes what no other format recognises
    for (const char* name : {"开标记录.XLSX", "/tmp/a.b/报价.csv", "x.xls", "x.ods", "x.xlsm"})
        EXPECT_TRUE(isTableFileName(name)) << name;
    for (const char* name : {"工程.qtd", "x.xlsx.bak", "/tmp/a.csv/file", "csv", "x."})
        EXPECT_FALSE(isTableFileName(name)) << name;
}

}  // namespace
}  // namespace bidsim::exchange
