// import, export and evaluate --format summary, in this process: tables read
// into projects, projects written out as tables and read back.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli_test_support.h"
#include "storage/safe_file.h"

using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// Drives bidsim-cli through runCommand and checks exit status, printed JSON and written files.
// Each test gets a fixture with its own TempDir, so every output lands in a folder removed after
// the test. Two helpers chain commands: evaluatedExample builds the worked example and evaluates
// it with --save, and bids reads a project back through show. Tables come from the exchange
// fixture folder, and projects start from the worked example JSON. The tests expect status 1 where
// a table or its contents are refused, and 2 where the options or the output name are.
const std::string kWorkedExample = std::string(BIDSIM_CLI_TEST_DIR) + "/worked_example.json";
// Ends in a slash so a fixture name is appended directly, as in kFixtures + "opening_record.xlsx".
const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

class ExchangeCommands : public ::testing::Test {
protected:
    // Both steps go through expectDone, so a failing build or evaluate is recorded as a non-fatal
    // failure, but the path of the saved, evaluated project is still returned for the caller to
    // use.
    std::string evaluatedExample() {
        const std::string built = dir.path("example.qtd");
        const std::string evaluated = dir.path("evaluated.qtd");
        expectDone({"build", kWorkedExample, "-o", built});
        expectDone({"evaluate", built, "--save", evaluated});
        return evaluated;
    }

    // A non-zero status is a non-fatal failure that prints the error text. The result is still
    // returned, so a caller that goes on to call json() on empty output will throw from the parser
    // rather than stop quietly.
    CliResult expectDone(const std::vector<std::string>& args) {
        const CliResult result = runCommand(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result;
    }

    // The firm and price of every bid row of a project file.
    std::vector<std::pair<std::string, std::string>> bids(const std::string& project) {
        // Relies on show printing rows whose cells hold the firm first and the price second. Each
        // cell converts implicitly from json to std::string, which throws if the cell is not a
        // string.
        std::vector<std::pair<std::string, std::string>> result;
        const json shown = expectDone({"show", project}).json();
        for (const json& row : shown["rows"]) result.emplace_back(row["cells"][0], row["cells"][1]);
        return result;
    }

    // A fixture member, so each test gets a new folder, and everything written under it goes when
    // the fixture is destroyed.
    TempDir dir;
};

// Round trip: import into a built project, evaluate, export to both xlsx and csv, then import each
// table again. The bids read back must equal the first import's, so export keeps firm and price
// text exact; for example, 1234567.5 stays 1234567.5.
TEST_F(ExchangeCommands, ImportEvaluateExportImportGivesTheSameBids) {
    // Into the worked example: its parameters stay, its rows give way to the table's.
    const std::string base = dir.path("base.qtd");
    expectDone({"build", kWorkedExample, "-o", base});
    const std::string imported = dir.path("imported.qtd");
    // --into takes the parameters of base and -o names the new project. The table's rows replace
    // the example's, so only its three bids remain.
    expectDone({"import", kFixtures + "opening_record.xlsx", "--into", base, "-o", imported});
    const auto importedBids = bids(imported);
    ASSERT_EQ(importedBids.size(), 3u);
    // The amount the workbook stores, not its "#,##0.00" text.
    EXPECT_EQ(importedBids[0], (std::pair<std::string, std::string>{"甲建筑工程有限公司", "1234567.5"}));

    // Saved whether or not the run of three bids completes.
    const std::string evaluated = dir.path("evaluated.qtd");
    // runCommand rather than expectDone: the status is left unchecked, and only the --save output
    // must exist, whatever the run's outcome.
    const CliResult run = runCommand({"evaluate", imported, "--save", evaluated});
    ASSERT_TRUE(std::filesystem::exists(evaluated)) << run.err;
    for (const char* name : {"out.xlsx", "out.csv"}) {
        SCOPED_TRACE(name);
        const std::string table = dir.path(name);
        expectDone({"export", evaluated, "-o", table});
        const std::string again = dir.path(std::string(name) + ".qtd");
        // Imported without --into, so the second project holds only the table's rows, and the
        // report's rows counts them.
        const json report = expectDone({"import", table, "-o", again}).json();
        EXPECT_EQ(report["rows"], 3);
        EXPECT_EQ(bids(again), importedBids);
    }
}

// The GBK table holds two title lines, a header, three bids, a blank line and a total line. Each
// non-bid line is reported with its 1-based row, a reason and its cells joined by " | ". The
// header on row 3 decides the firm and price columns.
TEST_F(ExchangeCommands, ImportReportsRowsSkippedLinesAndColumns) {
    const json report = expectDone({"import", kFixtures + "opening_record_gbk.csv", "-o", dir.path("p.qtd")}).json();
    EXPECT_EQ(report["rows"], 3);
    EXPECT_EQ(report["bidRows"], 3);
    EXPECT_EQ(report["skipped"], json::parse(R"([{"row":1,"reason":"标题行","text":"某某工程施工开标记录表"},
        {"row":2,"reason":"标题行","text":"开标日期 | 2024/3/15"},
        {"row":3,"reason":"表头","text":"序号 | 投标人名称 | 投标报价（元） | 工期(天) | 备注"},
        {"row":7,"reason":"空行","text":""},{"row":8,"reason":"合计行","text":"合 计 | 2284567.6"}])"));
    EXPECT_EQ(report["columns"], json::parse(R"({"headerRow":3,"firm":{"column":"B","header":"投标人名称"},
        "price":{"column":"C","header":"投标报价（元）"}})"));
}

// --sheet picks a sheet by name; this one holds a single bid.
TEST_F(ExchangeCommands, ColumnsNamedByLetterOrHeaderSheetsAndAppending) {
    const std::string first = dir.path("first.qtd");
    expectDone({"import", kFixtures + "opening_record.xlsx", "--sheet", "汇总", "-o", first});
    EXPECT_EQ(bids(first), (std::vector<std::pair<std::string, std::string>>{{"丁公司", "88.8"}}));

    // The remark column as firm: named by its header text, then by letter. A
    // line without a remark has no firm's name and is no bid.
    const std::string second = dir.path("second.qtd");
    // --firm-column is matched against the header text and resolves to column E. --price-column=c
    // shows that a letter may be lower case and that a value may follow an equals sign. --append
    // with --into keeps first's row ahead of the imported ones, so 丁公司 stays at index 0.
    const json report = expectDone({"import", kFixtures + "opening_record_utf8_bom.csv", "--into", first, "--append",
                                    "--firm-column", "备注", "--price-column=c", "-o", second})
                            .json();
    EXPECT_EQ(report["columns"]["firm"]["column"], "E");
    EXPECT_EQ(report["bidRows"], 3);
    // Row 4 has an empty remark cell, so with the remark column as firm it is skipped for lack of
    // a firm name rather than refused.
    EXPECT_EQ(report["skipped"][3], json::parse(R"({"row":4,"reason":"无投标单位名称","text":"1 | 甲建筑工程有限公司 | 1,234,567.50 | 365"})"));
    const auto all = bids(second);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].first, "丁公司");
    EXPECT_EQ(all[1], (std::pair<std::string, std::string>{"报价以文本保存", "987654.32"}));
}

// A price that is not a number refuses the whole import with status 1. The header is row 1 and 甲
// is row 2, so 待定 is on 第 3 行, and the message names the file, that row and the bad text. No
// output file is created.
TEST_F(ExchangeCommands, RefusalsNameFileRowAndReasonAndWriteNothing) {
    const std::string table = dir.path("bad.csv");
    writeFile(table, "投标人,报价\r\n甲,100\r\n乙,待定\r\n");
    const std::string out = dir.path("out.qtd");
    const CliResult bad = runCommand({"import", table, "-o", out});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bad.csv"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("第 3 行"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("待定"), std::string::npos) << bad.err;
    EXPECT_FALSE(bidsim::storage::fileExists(out));

    // A firm column named by a header the table lacks gives 1. Missing -o gives 2, as do a value
    // given to the flag --append, an output extension export does not write, and --format summary
    // given to show.
    EXPECT_EQ(runCommand({"import", table, "--firm-column", "金额", "-o", out}).status, 1);
    EXPECT_EQ(runCommand({"import", table}).status, 2);
    EXPECT_EQ(runCommand({"import", table, "--append=yes", "-o", out}).status, 2);
    EXPECT_EQ(runCommand({"export", evaluatedExample(), "-o", dir.path("out.pdf")}).status, 2);
    EXPECT_EQ(runCommand({"show", table, "--format", "summary"}).status, 2);
}

// The header marks prices as 万元. They are converted to 元 before saving, and priceUnitReason quotes
// the header that decided the unit.
TEST_F(ExchangeCommands, ImportNamesTheSheetTheUnitHiddenRowsAndWarnings) {
    const json converted = expectDone({"import", kFixtures + "unit_ten_thousand.xlsx", "-o", dir.path("u.qtd")}).json();
    EXPECT_EQ(converted["sheet"], "开标记录");
    EXPECT_EQ(converted["priceUnit"], "万元");
    EXPECT_EQ(converted["notes"], json::parse(R"(["报价单位为万元（表头“投标报价(万元)”），已换算为元"])"));
    EXPECT_EQ(converted["priceUnitReason"], "表头“投标报价(万元)”");
    EXPECT_EQ(converted["warnings"], json::array());
    EXPECT_EQ(bids(dir.path("u.qtd"))[0], (std::pair<std::string, std::string>{"甲建筑工程有限公司", "12345679"}));

    // Without --sheet the import still settles on one sheet and reports its name.
    const json active = expectDone({"import", kFixtures + "sheets.xlsx", "-o", dir.path("s.qtd")}).json();
    EXPECT_EQ(active["sheet"], "开标记录");
    // Rows the sheet hides are counted apart in hiddenRows. The test expects rows to be 4 beside
    // them.
    const json hidden = expectDone({"import", kFixtures + "hidden_rows.xlsx", "-o", dir.path("h.qtd")}).json();
    EXPECT_EQ(hidden["hiddenRows"], 2);
    EXPECT_EQ(hidden["rows"], 4);

    // A CSV has no sheets, so sheet is null. Prices that look unlikely are still taken, but each
    // gets a warning with its row, and the text shows the value in E notation, such as 1.2345E+07
    // for row 3.
    const json suspect = expectDone({"import", kFixtures + "unlikely_prices_gbk.csv", "-o", dir.path("w.qtd")}).json();
    EXPECT_EQ(suspect["sheet"], nullptr);
    ASSERT_EQ(suspect["warnings"].size(), 4u);
    EXPECT_EQ(suspect["warnings"][0]["row"], 3);
    EXPECT_NE(suspect["warnings"][0]["text"].get<std::string>().find("1.2345E+07"), std::string::npos);

    // No sheet is named 报价, so the import fails with status 1, and the message lists the
    // workbook's sheet names in quotes, joined by 、.
    const CliResult wrongSheet = runCommand({"import", kFixtures + "sheets.xlsx", "--sheet", "报价", "-o", dir.path("x.qtd")});
    EXPECT_EQ(wrongSheet.status, 1);
    EXPECT_NE(wrongSheet.err.find("“旧报价”、“说明”、“开标记录”"), std::string::npos) << wrongSheet.err;
}

// A table with only a header has no bid rows. Importing it into an evaluated project fails with
// status 1 and writes nothing, and the source project keeps its six rows.
TEST_F(ExchangeCommands, AnEmptyTableChangesNothingAndNewBidsClearTheLastResults) {
    const std::string evaluated = evaluatedExample();
    const std::string out = dir.path("out.qtd");
    const CliResult empty = runCommand({"import", kFixtures + "header_only.csv", "--into", evaluated, "-o", out});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("没有投标行"), std::string::npos) << empty.err;
    EXPECT_FALSE(bidsim::storage::fileExists(out));
    EXPECT_EQ(bids(evaluated).size(), 6u);

    // Appending empties the four result texts while TxtBdj keeps 100. Six old rows plus three
    // imported ones give nine.
    expectDone({"import", kFixtures + "number_formats.xlsx", "--into", evaluated, "--append", "-o", out});
    const json texts = expectDone({"show", out}).json()["texts"];
    for (const char* figure : {"TxtHightCost", "TxtMidCost", "TxtStandCost", "Txtmark"}) EXPECT_EQ(texts[figure], "") << figure;
    EXPECT_EQ(texts["TxtBdj"], "100");  // the parameters stay
    EXPECT_EQ(bids(out).size(), 9u);
}

// --dry-run prints the plan instead of writing: bids lists each chosen row with its firm and
// price, and bidRows is absent. The sheet 两个标段 holds two tables. The first is used, a warning
// mentions --table 2, and the other table's lines are skipped with their own reason.
TEST_F(ExchangeCommands, DryRunPrintsThePlanAndTheOptionsChooseTableHeaderAndUnit) {
    const std::string cases = kFixtures + "proof_cases.xlsx";
    const json plan = expectDone({"import", cases, "--sheet", "两个标段", "--dry-run"}).json();
    EXPECT_EQ(plan["bidRows"], nullptr);
    ASSERT_EQ(plan["bids"].size(), 3u);
    EXPECT_EQ(plan["bids"][0], json::parse(R"({"row":3,"firm":"甲建筑工程有限公司","price":"13340000.5"})"));
    ASSERT_EQ(plan["warnings"].size(), 1u);
    EXPECT_NE(plan["warnings"][0]["text"].get<std::string>().find("--table 2"), std::string::npos);
    EXPECT_EQ(plan["skipped"].back()["reason"], "另一个表格");

    // --table 2 selects the second table, whose header is on row 8.
    const json second = expectDone({"import", cases, "--sheet", "两个标段", "--table", "2", "--dry-run"}).json();
    EXPECT_EQ(second["bids"][0]["firm"], "丁路桥建设有限公司");
    EXPECT_EQ(second["columns"]["headerRow"], 8);

    const json wan = expectDone({"import", cases, "--sheet", "表头万", "--dry-run"}).json();
    EXPECT_EQ(wan["priceUnit"], "万元");
    EXPECT_EQ(wan["priceUnitReason"], "表头“投标报价（万）”");
    // --unit 元 overrides the unit the header implies, and --header-row 1 fixes the header. The
    // price is then taken as written, 1326.8451.
    const json yuan = expectDone({"import", cases, "--sheet", "表头万", "--unit", "元", "--header-row", "1", "--dry-run"}).json();
    EXPECT_EQ(yuan["priceUnit"], "元");
    EXPECT_EQ(yuan["bids"][0]["price"], "1326.8451");
    EXPECT_EQ(yuan["columns"]["headerRow"], 1);

    // Into a project with a 标底价 (the worked example's is 100 元): every price far from it is named.
    const std::string base = dir.path("base.qtd");
    expectDone({"build", kWorkedExample, "-o", base});
    // --into reads base for its parameters, but --dry-run still writes nothing; the check for
    // far.qtd confirms that no file appeared under that name.
    const json far = expectDone({"import", cases, "--sheet", "备注", "--into", base, "--dry-run"}).json();
    ASSERT_EQ(far["warnings"].size(), 3u);
    EXPECT_NE(far["warnings"][0]["text"].get<std::string>().find("标底价"), std::string::npos);
    EXPECT_FALSE(bidsim::storage::fileExists(dir.path("far.qtd")));
}

// import --help prints only that command's help to standard output, with status 0.
TEST_F(ExchangeCommands, ImportHasItsOwnHelpAndRefusesWhatItCannotWrite) {
    const CliResult help = runCommand({"import", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dry-run"), std::string::npos);
    EXPECT_NE(help.out.find("招标控制价"), std::string::npos);
    EXPECT_EQ(help.out.find("strategy FILE.qtd"), std::string::npos);  // not the whole help

    const std::string table = kFixtures + "opening_record_gbk.csv";
    // An output name not ending in .qtd is refused with status 2 before anything is written, and
    // the message names the extension expected.
    const CliResult xlsx = runCommand({"import", table, "-o", dir.path("x.xlsx")});
    EXPECT_EQ(xlsx.status, 2);
    EXPECT_NE(xlsx.err.find(".qtd"), std::string::npos) << xlsx.err;
    EXPECT_FALSE(bidsim::storage::fileExists(dir.path("x.xlsx")));
    // Each case is a usage error with status 2: an unknown unit, a table number of 0, and -o
    // together with --dry-run. The third argument labels each case in the trace.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"import", table, "--unit", "美元", "--dry-run"},
             {"import", table, "--table", "0", "--dry-run"},
             {"import", table, "--dry-run", "-o", dir.path("y.qtd")}}) {
        SCOPED_TRACE(bad[2]);
        EXPECT_EQ(runCommand(bad).status, 2);
    }
    // The sheet 备注 holds one table, so --table 2 fails with status 1, and the message gives the
    // count.
    const CliResult noTable = runCommand({"import", kFixtures + "proof_cases.xlsx", "--sheet", "备注", "--table", "2", "--dry-run"});
    EXPECT_EQ(noTable.status, 1);
    EXPECT_NE(noTable.err.find("只有 1 个表格"), std::string::npos) << noTable.err;

    // show given a table instead of a project fails with status 1 and points to the import
    // command.
    const CliResult shown = runCommand({"show", table});
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.err.find("是表格，不是工程文件"), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("bidsim-cli import"), std::string::npos) << shown.err;

    // A web page saved under a spreadsheet extension is recognised as such and refused with status
    // 1.
    const CliResult web = runCommand({"import", kFixtures + "proof_web_page.xls", "--dry-run"});
    EXPECT_EQ(web.status, 1);
    EXPECT_NE(web.err.find("这是网页文件"), std::string::npos) << web.err;
}

// evaluate --format summary prints the run outcome and the leading figures only. Scores and counts
// come as strings, first and second give row, firm, price and score, and the per-row listing is
// left out.
TEST_F(ExchangeCommands, SummaryGivesTheRunAndTheFigures) {
    const std::string built = dir.path("example.qtd");
    expectDone({"build", kWorkedExample, "-o", built});
    const json summary = expectDone({"evaluate", built, "--format", "summary"}).json();
    EXPECT_EQ(summary["run"]["outcome"], "completed");
    EXPECT_EQ(summary["bestScore"], "97.75");
    EXPECT_EQ(summary["validCount"], "4");
    EXPECT_EQ(summary["first"], json::parse(R"({"row":3,"firm":"丙公司","price":"88","score":"97.75"})"));
    EXPECT_EQ(summary["second"], json::parse(R"({"row":2,"firm":"乙公司","price":"90","score":"95.51"})"));
    for (const char* figure : {"upperLimit", "warningValue", "basePrice"}) EXPECT_FALSE(summary[figure].get<std::string>().empty());
    EXPECT_FALSE(summary.contains("rows"));
}

// The CSV starts with the UTF-8 byte order mark and ends each line with CRLF. Its columns are the
// ones show presents, so 丙公司 at row 3 reads 88 and 97.75, followed by its status.
TEST_F(ExchangeCommands, CsvExportHasTheShownColumnsWithBomAndCrlf) {
    const std::string csv = dir.path("out.csv");
    expectDone({"export", evaluatedExample(), "-o", csv});
    const std::string bytes = readFile(csv);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF序号,投标单位名称,报价(元),商务标得分,状态,备注\r\n")) << bytes;
    EXPECT_NE(bytes.find("\r\n3,丙公司,88,97.75,第一中标候选人,\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Yes"), std::string::npos);  // the hidden column stays out
}

}  // namespace
