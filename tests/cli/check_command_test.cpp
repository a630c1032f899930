// bidsim-cli check, in this process: the findings printed for projects built
// from JSON, the thresholds set on the command line, and what it refuses.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli_test_support.h"

using namespace bidsim::cli;
using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// Each test writes a project as JSON, turns it into a .qtd file with the build command, then runs
// check on it in this process.
class CheckCommand : public ::testing::Test {
protected:
    // A project with the reference price and limit reduction given and one
    // bid row per price; "No" in `marks` invalidates that row.
    std::string project(const std::vector<std::string>& prices, const std::string& referencePrice = "1200000",
                        const std::vector<std::string>& marks = {}) {
        // Under texts, TxtBdj holds the reference price and TxtXjXf holds "0". Each row's cells
        // are a firm name, the price, four empty cells and the mark at index 5.
        json doc{{"texts", {{"TxtBdj", referencePrice}, {"TxtXjXf", "0"}}}, {"rows", json::array()}};
        for (std::size_t i = 0; i < prices.size(); ++i) {
            // Rows beyond the end of marks get an empty mark.
            const std::string mark = i < marks.size() ? marks[i] : "";
            doc["rows"].push_back({{"cells", {"单位" + std::to_string(i + 1), prices[i], "", "", "", mark}}});
        }
        // The fixed names mean a second call within one test overwrites the first project.
        const std::string source = dir.path("project.json");
        const std::string target = dir.path("project.qtd");
        writeFile(source, doc.dump());
        const CliResult built = runCommand({"build", source, "-o", target});
        // An EXPECT, not an ASSERT, because the helper returns a value; the path is returned even
        // if the build failed.
        EXPECT_EQ(built.status, 0) << built.err;
        return target;
    }

    static CliResult check(const std::string& file, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"check", file};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCommand(args);
    }

    TempDir dir;
};

// A series 1,000,000 … 1,333,333 by 111,111 (in which 1,000,000 and 1,222,222
// are within 1 元 of 0.9 and 1.1 × 1,111,111), a repeated price, and one price
// below 85 % of the upper limit 1,200,000.
const std::vector<std::string> kPatterned{"1000000", "1111111", "1222222", "1333333", "1333333"};

TEST_F(CheckCommand, PrintsEveryFindingWithRowsFigureAndText) {
    // Row 2 is invalidated but still takes part in the findings; each finding that names it gets
    // the (第2行已设为废标) suffix.
    const CliResult result = check(project(kPatterned, "1200000", {"", "No"}));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const json out = result.json();
    const json expected = json::parse(R"([
        {"kind": "equalPrices", "rows": [4, 5], "figure": "1333333", "text": "第4、5行报价相同，均为1,333,333元"},
        {"kind": "arithmeticSeries", "rows": [1, 2, 3, 4], "figure": "111111",
         "text": "第1、2、3、4行报价呈等差数列，公差约111,111元（偏差≤2%）（第2行已设为废标）"},
        {"kind": "fixedRatio", "rows": [1, 2], "figure": "0.9",
         "text": "第1行报价约为第2行的0.9倍（相差不超过1元）（第2行已设为废标）"},
        {"kind": "fixedRatio", "rows": [3, 2], "figure": "1.1",
         "text": "第3行报价约为第2行的1.1倍（相差不超过1元）（第2行已设为废标）"},
        {"kind": "abnormallyLow", "rows": [1], "figure": "83.33",
         "text": "第1行报价为最高限价的83.33%，低于85%，属异常低价"}
    ])");
    // Findings come in kind order. For a ratio, the row that is the multiple is listed first, e.g.
    // 1,111,111 × 1.1 = 1,222,222.1, which is within 1 元 of row 3.
    EXPECT_EQ(out["findings"], expected);
    // With no --set options, these are the thresholds check reports.
    EXPECT_EQ(out["thresholds"],
              json::parse(R"({"tailDigits": 4, "runLength": 4, "tolerance": 2, "lowRatio": 85, "lowRule": "ratio"})"));
    EXPECT_EQ(out["upperLimit"], "1200000");
    EXPECT_EQ(out["unread"], json::array());
}

TEST_F(CheckCommand, ThresholdsSetOnTheCommandLine) {
    const std::string file = project(kPatterned);
    const auto kinds = [](const json& out) {
        std::vector<std::string> names;
        for (const json& f : out["findings"]) names.push_back(f["kind"]);
        return names;
    };
    // No run of five; 1,111,111 is 92.59 % of the limit, above 90.5 %.
    const CliResult longer = check(file, {"--set", "runLength=5", "--set=lowRatio=90.5"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    const json longerOut = longer.json();
    EXPECT_EQ(kinds(longerOut),
              (std::vector<std::string>{"equalPrices", "fixedRatio", "fixedRatio", "abnormallyLow"}));
    EXPECT_EQ(longerOut["thresholds"]["runLength"], 5);
    EXPECT_EQ(longerOut["thresholds"]["lowRatio"], 90.5);
    EXPECT_EQ(longerOut["findings"].back()["text"], "第1行报价为最高限价的83.33%，低于90.5%，属异常低价");

    // The mean is 1,199,999.8: 1,000,000 is 83.33 % of it and of the limit;
    // 1,111,111 is below 90 % of the limit but not below 95 % of the mean.
    const CliResult two = check(file, {"--set", "lowRule=twoConditions", "--set", "tailDigits=1"});
    ASSERT_EQ(two.status, 0) << two.err;
    const json twoOut = two.json();
    EXPECT_EQ(twoOut["findings"].back()["text"],
              "第1行报价为最高限价的83.33%（低于90%），为全部报价平均值的83.33%（低于95%），属异常低价");
    // With tailDigits=1 the list of kinds is the same as with the defaults.
    EXPECT_EQ(kinds(twoOut), (std::vector<std::string>{"equalPrices", "arithmeticSeries", "fixedRatio",
                                                        "fixedRatio", "abnormallyLow"}));
    EXPECT_EQ(twoOut["thresholds"]["tailDigits"], 1);
    EXPECT_EQ(twoOut["thresholds"]["lowRule"], "twoConditions");
}

TEST_F(CheckCommand, UnknownOrBadThresholdIsBadUsageNamingIt) {
    const std::string file = project(kPatterned);
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Each refusal must name the key or form at fault: an unknown key, text where a number is
    // needed, a run length of 2, a missing =, an unknown rule, an unknown format, a key given
    // twice, and a ratio set beside twoConditions.
    const Case cases[] = {
        {{"--set", "colour=red"}, "colour"},
        {{"--set", "tolerance=abc"}, "tolerance"},
        {{"--set", "tolerance=1.0000001"}, "tolerance"},
        {{"--set", "runLength=2"}, "runLength"},
        {{"--set", "tailDigits"}, "名称=值"},
        {{"--set", "lowRule=lowest"}, "lowRule"},
        {{"--format", "summary"}, "summary"},
        {{"--set", "tailDigits=3", "--set", "tailDigits=5"}, "--set tailDigits 给出了两次"},
        // The two conditions have shares of their own: a ratio set beside them would change nothing.
        {{"--set", "lowRatio=80", "--set", "lowRule=twoConditions"},
         "--set lowRatio：在 lowRule=twoConditions 时检查不用 lowRatio"},
    };
    for (const Case& c : cases) {
        const CliResult result = check(file, c.args);
        // Usage errors leave stdout empty and put the named item in stderr.
        EXPECT_EQ(result.status, kExitUsage) << c.named;
        EXPECT_EQ(result.out, "") << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
    // No file at all is a usage error, while a file that does not exist is a file error.
    EXPECT_EQ(runCommand({"check"}).status, kExitUsage);
    EXPECT_EQ(check(dir.path("missing.qtd")).status, kExitFileError);
}

TEST_F(CheckCommand, NoFindingsStillExitsZero) {
    // None of these three prices triggers a finding under the default thresholds; the result is
    // still exit status 0.
    const std::string file = project({"1003917", "1181264", "1459008"}, "1100000");
    const CliResult result = check(file);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.json()["findings"], json::array());
    const CliResult text = check(file, {"--format", "text"});
    ASSERT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "未发现报价规律或异常低价。\n");
}

TEST_F(CheckCommand, RowsItCannotReadAndAMissingLimitAreWarned) {
    // An empty reference price gives a null upperLimit and skips the abnormally-low check. The
    // text abc and 1000000.005, which has three decimals, are left out of the analysis, and the
    // remaining rows 1 and 4 are equal.
    const CliResult result = check(project({"1000000", "abc", "1000000.005", "1000000"}, ""));
    ASSERT_EQ(result.status, 0) << result.err;
    const json out = result.json();
    EXPECT_EQ(out["unread"], json::parse(R"([{"row": 2, "reason": "报价不是数字"},
                                             {"row": 3, "reason": "报价小数超过两位（分）"}])"));
    EXPECT_EQ(out["upperLimit"], nullptr);
    ASSERT_EQ(out["findings"].size(), 1u);
    EXPECT_EQ(out["findings"][0]["rows"], json::parse("[1, 4]"));
    EXPECT_NE(result.err.find("第2行报价不是数字，未参与分析"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("第3行报价小数超过两位"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("未检查异常低价"), std::string::npos) << result.err;
}

TEST_F(CheckCommand, CsvAndTextForms) {
    const std::string file = project(kPatterned);
    const CliResult csv = check(file, {"--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The CSV starts with a UTF-8 byte order mark and uses CRLF lines. Rows are joined by spaces,
    // and only texts containing a comma are quoted. No row is invalidated here, so no text carries
    // the suffix.
    EXPECT_EQ(csv.out,
              "\xEF\xBB\xBFkind,rows,figure,text\r\n"
              "equalPrices,4 5,1333333,\"第4、5行报价相同，均为1,333,333元\"\r\n"
              "arithmeticSeries,1 2 3 4,111111,\"第1、2、3、4行报价呈等差数列，公差约111,111元（偏差≤2%）\"\r\n"
              "fixedRatio,1 2,0.9,第1行报价约为第2行的0.9倍（相差不超过1元）\r\n"
              "fixedRatio,3 2,1.1,第3行报价约为第2行的1.1倍（相差不超过1元）\r\n"
              "abnormallyLow,1,83.33,第1行报价为最高限价的83.33%，低于85%，属异常低价\r\n");
    const CliResult text = check(file, {"--format=text"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "第4、5行报价相同，均为1,333,333元\n"
              "第1、2、3、4行报价呈等差数列，公差约111,111元（偏差≤2%）\n"
              "第1行报价约为第2行的0.9倍（相差不超过1元）\n"
              "第3行报价约为第2行的1.1倍（相差不超过1元）\n"
              "第1行报价为最高限价的83.33%，低于85%，属异常低价\n");
}

TEST_F(CheckCommand, AnOpeningRecordImportedFromASpreadsheetsCsv) {
    // The record's bids go into a project that holds the reference price, as a user imports them.
    const std::string into = project({"1"}, "1200000");
    const std::string imported = dir.path("imported.qtd");
    const CliResult import = runCommand({"import", std::string(BIDSIM_TEST_DATA_DIR) +
                                        "/price_checks/opening_record_gbk.csv", "--into", into, "-o", imported});
    ASSERT_EQ(import.status, 0) << import.err;
    const CliResult result = check(imported, {"--format", "text"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The findings refer to rows in the imported project.
    EXPECT_EQ(result.out,
              "第3、9行报价相同，均为1,811,977元\n"
              "第2、4、6、8行报价呈等差数列，公差约123,457元（偏差≤2%）\n"
              "第2行报价为最高限价的83.33%，低于85%，属异常低价\n");
}

}  // namespace
