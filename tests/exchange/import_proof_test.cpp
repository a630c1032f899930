// Opening records of the shapes that once misled the import (see
// tests/data/exchange/make_proof_cases.py): each must be read right, or
// warned about, or refused with a message that names the place. The same
// cases are read from openpyxl's .xlsx and LibreOffice's .ods and .xls.
#include <gtest/gtest.h>

#include "exchange/exchange_error.h"
#include "exchange/import_plan.h"
#include "exchange/table_file.h"

namespace bidsim::exchange {
namespace {

// Fixture directory under BIDSIM_TEST_DATA_DIR; the proof workbooks hold one record per sheet.
const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

using Bids = std::vector<std::pair<std::string, std::string>>;
using evaluation::AmountUnit;

// Firm and price texts of each bid, in order, so a whole plan compares in one assertion.
Bids bidsOf(const ImportPlan& plan) {
    Bids bids;
    for (const ImportedBid& bid : plan.bids) bids.emplace_back(bid.firm, bid.price);
    return bids;
}

// File rows of the warnings, in order; row 0 stands for a warning about the whole file.
std::vector<std::size_t> warnedRows(const ImportPlan& plan) {
    std::vector<std::size_t> rows;
    for (const ImportWarning& warning : plan.warnings) rows.push_back(warning.fileRow);
    return rows;
}

// Used only as failure output: one warning per line, prefixed by its row.
std::string warningTexts(const ImportPlan& plan) {
    std::string text;
    for (const ImportWarning& warning : plan.warnings) text += std::to_string(warning.fileRow) + ": " + warning.text + "\n";
    return text;
}

// Keeps only skips whose reason is in reasons, in plan order, so a case can check some reasons
// without listing every skipped line.
std::vector<std::pair<std::size_t, SkipReason>> skipsOf(const ImportPlan& plan, std::vector<SkipReason> reasons) {
    std::vector<std::pair<std::size_t, SkipReason>> out;
    for (const SkippedLine& line : plan.skipped)
        if (std::find(reasons.begin(), reasons.end(), line.reason) != reasons.end()) out.emplace_back(line.fileRow, line.reason);
    return out;
}

// Reads the sheet (CSV files pass an empty name) and lets chooseImportColumns guess both columns
// with no names given. The same choices go to planning, so a user's unit, table or project price
// applies there too.
ImportPlan planOf(const std::string& file, const std::string& sheet, const ImportChoices& choices = {}) {
    const Table table = readTableFile(kFixtures + file, sheet);
    return planImport(table, chooseImportColumns(table, "", "", file, choices), file, choices);
}

// Prices as read from yuan sheets, and as read from 万元 sheets after scaling by 10000. For example,
// the 万元 text 1326.8451 becomes 13268451.
const Bids kThree = {{"甲建筑工程有限公司", "13340000.5"}, {"乙建设集团有限公司", "13012000"}, {"丙市政工程有限公司", "12880000.25"}};
const Bids kThreeFromWan = {{"甲建筑工程有限公司", "13268451"}, {"乙建设集团有限公司", "13012000"}, {"丙市政工程有限公司", "12880025"}};

// One sheet's expectation. The unit defaults to yuan with no warnings, and skipped holds only
// lines whose reason is among the listed ones.
struct ProofCase {
    const char* sheet;
    Bids bids;
    AmountUnit unit = AmountUnit::Yuan;
    std::vector<std::size_t> warnedRows = {};
    std::vector<std::pair<std::size_t, SkipReason>> skipped = {};  // of the reasons listed in the test
};

TEST(ImportProof, EveryKindOfRecordIsReadRightOrWarned) {
    // The first six sheets state the unit in a title, a note under the table, the header or a unit
    // line, so their prices are scaled. In 无单位万元 nothing states the unit, so prices stay as
    // written with a file-level warning. In 万倍之差 the one price 10000 times the others is warned on
    // its own row 5.
    const std::vector<ProofCase> cases = {
        {"标题行单位", kThreeFromWan, AmountUnit::TenThousandYuan},
        {"表下说明单位", kThreeFromWan, AmountUnit::TenThousandYuan, {}, {{6, SkipReason::Footnote}}},
        {"表头万", kThreeFromWan, AmountUnit::TenThousandYuan},
        {"表头方括号万元", kThreeFromWan, AmountUnit::TenThousandYuan},
        {"表头千元", kThree, AmountUnit::ThousandYuan},
        {"单位行", kThreeFromWan, AmountUnit::TenThousandYuan},
        {"联系电话", kThree},
        {"信用代码", kThree},
        {"含税率表头", kThree},
        {"备注", kThree},
        {"大写金额",
         {{"甲建筑工程有限公司", "13340000.5"}, {"乙建设集团有限公司", "13012000"}, {"丙市政工程有限公司", "12880000.25"},
          {"丁路桥建设有限公司", "13500000"}, {"戊水利水电工程有限公司", "12999999.99"}, {"己建工集团股份有限公司", "13100000"},
          {"庚园林绿化有限公司", "12750000"}, {"辛城建有限公司", "13210000"}}},
        {"两个标段", kThree, AmountUnit::Yuan, {7}, {{7, SkipReason::OtherTable}, {8, SkipReason::OtherTable},
                                                   {9, SkipReason::OtherTable}, {10, SkipReason::OtherTable}}},
        {"统计行", kThree, AmountUnit::Yuan, {},
         {{5, SkipReason::Statistic}, {6, SkipReason::Statistic}, {7, SkipReason::Statistic}}},
        {"招标控制价", kThree, AmountUnit::Yuan, {}, {{1, SkipReason::Title}}},
        {"联合体",
         {{"甲建筑工程有限公司（牵头人）、乙建设集团有限公司", "13340000.5"}, {"丙市政工程有限公司", "12880000.25"},
          {"丁路桥建设有限公司", "13500000"}},
         AmountUnit::Yuan, {}, {{3, SkipReason::Member}}},
        {"无单位万元",
         {{"甲建筑工程有限公司", "1326.8451"}, {"乙建设集团有限公司", "1301.2"}, {"丙市政工程有限公司", "1288.0025"},
          {"丁路桥建设有限公司", "1350"}},
         AmountUnit::Yuan, {0}},
        {"万倍之差",
         {{"甲建筑工程有限公司", "13268451"}, {"乙建设集团有限公司", "13012000"}, {"丙市政工程有限公司", "12880025"},
          {"丁路桥建设有限公司", "135000000000"}},
         AmountUnit::TenThousandYuan, {5}},
    };
    const std::vector<SkipReason> listed = {SkipReason::Footnote, SkipReason::OtherTable, SkipReason::Statistic,
                                            SkipReason::Member, SkipReason::Reference, SkipReason::Title};
    // Each case is read from each of the three workbook formats, so the readers must agree cell
    // for cell.
    for (const char* file : {"proof_cases.xlsx", "proof_cases.ods", "proof_cases.xls"}) {
        for (const ProofCase& c : cases) {
            SCOPED_TRACE(std::string(file) + " " + c.sheet);
            // A refusal becomes a failure carrying its message, so one bad case does not stop the
            // others.
            try {
                const ImportPlan plan = planOf(file, c.sheet);
                EXPECT_EQ(bidsOf(plan), c.bids);
                EXPECT_EQ(plan.unit, c.unit) << plan.unitReason;
                EXPECT_EQ(warnedRows(plan), c.warnedRows) << warningTexts(plan);
                if (!c.skipped.empty()) {
                    auto skipped = skipsOf(plan, listed);
                    // Title skips are compared only for the sheet whose expectation lists one; for
                    // every other sheet they are removed before comparing.
                    if (std::string(c.sheet) != "招标控制价")
                        std::erase_if(skipped, [](const auto& s) { return s.second == SkipReason::Title; });
                    EXPECT_EQ(skipped, c.skipped);
                }
            } catch (const ExchangeError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

TEST(ImportProof, SkippedLinesKeepTheirTextAndASecondTableIsNamed) {
    const ImportPlan stats = planOf("proof_cases.xlsx", "统计行");
    ASSERT_GE(stats.skipped.size(), 4u);
    // skipped[1] is a statistic line, and its text keeps both its label and its value.
    EXPECT_EQ(stats.skipped[1].text, "有效投标报价平均值 | 13077333.58");
    const ImportPlan two = planOf("proof_cases.xlsx", "两个标段");
    ASSERT_EQ(two.warnings.size(), 1u);
    // The warning names the second table by its title and gives the option that selects it,
    // counting tables from 1.
    EXPECT_NE(two.warnings[0].text.find("二标段开标记录"), std::string::npos) << two.warnings[0].text;
    EXPECT_NE(two.warnings[0].text.find("--table 2"), std::string::npos) << two.warnings[0].text;
    ImportChoices second;
    // ImportChoices::table counts from 0, so 1 selects the table the warning called 2. Table 2
    // does not exist in this sheet, so asking for it is refused.
    second.table = 1;
    const ImportPlan other = planOf("proof_cases.xlsx", "两个标段", second);
    EXPECT_EQ(bidsOf(other), (Bids{{"丁路桥建设有限公司", "6750000"}, {"戊水利水电工程有限公司", "6499999.995"}}));
    EXPECT_TRUE(other.warnings.empty()) << warningTexts(other);
    second.table = 2;
    EXPECT_THROW(planOf("proof_cases.xlsx", "两个标段", second), ExchangeError);
}

TEST(ImportProof, PageLinesOfARecordFromPdfAreSkipped) {
    const ImportPlan plan = planOf("proof_pdf_pages.csv", "");
    EXPECT_EQ(bidsOf(plan), (Bids{{"甲建筑工程有限公司", "13340000.50"}, {"乙建设集团有限公司", "13012000"},
                                   {"丙市政工程有限公司", "12880000.25"}}));
    // Header and footer lines repeat on each page: the header on rows 1 and 5 and a page line on
    // rows 4 and 7. All are skipped, leaving the bids between them.
    EXPECT_EQ(skipsOf(plan, {SkipReason::PageFooter, SkipReason::Header}),
              (std::vector<std::pair<std::size_t, SkipReason>>{
                  {1, SkipReason::Header}, {4, SkipReason::PageFooter}, {5, SkipReason::Header}, {7, SkipReason::PageFooter}}));
    // skipped[1] is the page line on row 4, kept word for word.
    EXPECT_EQ(plan.skipped[1].text, "第 1 页，共 2 页");
}

TEST(ImportProof, TheProjectPriceChecksTheMagnitudes) {
    ImportChoices project;
    project.projectPrice = 13'500'000;
    project.projectPriceName = "标底价";
    // No unit anywhere, prices about a ten-thousandth of the project's: 万元.
    const ImportPlan wan = planOf("proof_cases.xlsx", "无单位万元", project);
    EXPECT_EQ(wan.unit, AmountUnit::TenThousandYuan);
    EXPECT_EQ(wan.bids[0].price, "13268451");
    // Even with the unit taken from the project price, the file-level warning on row 0 still
    // appears.
    EXPECT_EQ(warnedRows(wan), (std::vector<std::size_t>{0})) << warningTexts(wan);
    // Every price outside 30–150 % of it is named.
    project.projectPrice = 9'000'000;
    // Against 9 000 000 the prices run from about 143 % (12 880 000.25) to about 148 % (13 340
    // 000.5). All are inside the band, so nothing is warned.
    const ImportPlan far = planOf("proof_cases.xlsx", "备注", project);
    EXPECT_EQ(warnedRows(far), (std::vector<std::size_t>{}));
    project.projectPrice = 50'000'000;
    const ImportPlan below = planOf("proof_cases.xlsx", "备注", project);
    // Against 50 000 000 even the highest price, 13 340 000.5, is about 27 %, below 30 %. So rows
    // 2 to 4 are each warned, and the first warning names its firm.
    EXPECT_EQ(warnedRows(below), (std::vector<std::size_t>{2, 3, 4})) << warningTexts(below);
    EXPECT_NE(below.warnings[0].text.find("甲建筑工程有限公司"), std::string::npos);
    // The user's unit stands.
    ImportChoices yuan;
    yuan.unit = AmountUnit::Yuan;
    // The header says 万, but the user's yuan stands, so 1326.8451 is kept unscaled.
    EXPECT_EQ(planOf("proof_cases.xlsx", "表头万", yuan).bids[0].price, "1326.8451");
}

TEST(ImportProof, XlwtRecordWithTitleUnitWordsAndStatistics) {
    // The unit stated in the title scales the prices, and the statistics line on row 6 is skipped.
    const ImportPlan plan = planOf("proof_xlwt.xls", "");
    EXPECT_EQ(bidsOf(plan), kThreeFromWan);
    EXPECT_EQ(plan.unit, AmountUnit::TenThousandYuan);
    EXPECT_EQ(skipsOf(plan, {SkipReason::Statistic}), (std::vector<std::pair<std::size_t, SkipReason>>{{6, SkipReason::Statistic}}));
}

TEST(ImportProof, RefusesNamingTheLineOrTheColumns) {
    try {
        // The refusal names row 3, where the line has more fields than the header.
        planOf("proof_thousands_gbk.csv", "");
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeError& e) {
        EXPECT_NE(std::string(e.what()).find("第 3 行的字段比表头多"), std::string::npos) << e.what();
    }
    // The user's choice of a column stands: it is then read as it is, and
    // phone numbers are no prices.
    const Table table = readTableFile(kFixtures + "proof_cases.xlsx", "联系电话");
    // Named by the user, the phone column becomes the price column (index 3) and the firm is
    // guessed in column 0. Only the choice is checked here.
    const ImportColumns named = chooseImportColumns(table, "", "联系电话", "t.xlsx");
    EXPECT_EQ(named.priceColumn, 3u);
    EXPECT_EQ(named.firmColumn, 0u);
}

TEST(ImportProof, FilesThatAreNoTableAreNamedForWhatTheyAre) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"proof_empty.csv", "文件是空的"},
        {"proof_web_page.xls", "这是网页文件，不是Excel工作簿；请在浏览器或Excel中另存为.xlsx"},
        {"proof_not_zip.xlsx", "不是 zip 压缩包"},
    };
    for (const auto& [file, says] : cases) {
        SCOPED_TRACE(file);
        // Listing sheets and reading a table must each fail with a message that says what the file
        // is and names the file.
        for (const bool sheetsFirst : {true, false}) {
            try {
                if (sheetsFirst) tableSheets(kFixtures + file);
                else readTableFile(kFixtures + file);
                ADD_FAILURE() << "read";
            } catch (const ExchangeError& e) {
                EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace bidsim::exchange
