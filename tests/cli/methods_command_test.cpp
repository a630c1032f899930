// bidsim-cli methods and evaluate --method, in this process: the listing,
// the worked example of the group median, a method file written by hand and
// the refusals of unknown names and bad values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "cli/cli.h"
#include "cli_test_support.h"

using namespace bidsim::cli;
using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// The same file serves two ways: copied into the test's own methods folder as mine.json, where it
// is listed as a user method, and given by path to --method without any copy.
const std::string kHandWrittenMethod = std::string(BIDSIM_CLI_TEST_DIR) + "/../data/methods/central-average.json";

// Each test gets a fresh TempDir, so example.json, example.qtd and any methods folder never carry
// over between tests.
class MethodsCommand : public ::testing::Test {
protected:
    // The data/methods folder is not made here, so tests that list no user file run with it absent
    // and the listing must still succeed.
    void SetUp() override {
        // The user's methods come from a folder of this test alone.
        const char* previous = std::getenv("BIDSIM_DATA_DIR");
        // saved_ alone cannot tell an unset variable from one set to the empty string, so
        // hadValue_ keeps that apart and TearDown can restore either state exactly.
        if (previous) saved_ = previous;
        hadValue_ = previous != nullptr;
        // The last argument 1 overwrites any value already set, so the user's real data folder is
        // never read while a test runs.
        setenv("BIDSIM_DATA_DIR", dir.path("data").c_str(), 1);
    }
    // Restoring matters because the variable is process-wide: a later test in the same run would
    // otherwise read this test's deleted TempDir.
    void TearDown() override {
        if (hadValue_) setenv("BIDSIM_DATA_DIR", saved_.c_str(), 1);
        else unsetenv("BIDSIM_DATA_DIR");
    }

    // The group median's worked example: limit 1000, nine bids.
    std::string workedExample() {
        // Only these text keys and rows are given; the 1000 is the limit, and SpinDecimal 2 gives
        // the two-decimal scores and base prices the tests expect.
        json doc = {{"texts", {{"TxtBdj", "1000"}, {"TxtXjXf", "0"}, {"TxtCbXf", "5"}, {"CBoxCost", "0"},
                               {"CBoxNorm", "0"}, {"TxtUp", "0.5"}, {"TxtDown", "1"}, {"SpinDecimal", "2"}}},
                    {"rows", json::array()}};
        // Rows go in this order, so row 1 bids 960 and row 9 bids 700, and verdicts[i] is row i +
        // 1; each name cell is 单位 followed by the price.
        for (const char* price : {"960", "880", "860", "850", "845", "840", "830", "800", "700"})
            doc["rows"].push_back({{"cells", {std::string("单位") + price, price}}});
        // example.json stays in the folder and is read again by the strategy test, which edits one
        // of its prices.
        writeFile(dir.path("example.json"), doc.dump());
        // Building goes through the same command users run, so each test starts from a .qtd made
        // by the real build path rather than a hand-written one.
        const CliResult built = runCommand({"build", dir.path("example.json"), "-o", dir.path("example.qtd")});
        // EXPECT rather than ASSERT, because an ASSERT cannot stop a test from inside a function
        // that returns a value.
        EXPECT_EQ(built.status, 0) << built.err;
        return dir.path("example.qtd");
    }

    TempDir dir;

private:
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(MethodsCommand, ListsTheStandardMethodThePresetsThenTheUsersOwn) {
    std::filesystem::create_directories(dir.path("data/methods"));
    writeFile(dir.path("data/methods/mine.json"), readFile(kHandWrittenMethod));
    const CliResult listed = runCommand({"methods", "--format", "json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const json methods = listed.json()["methods"];
    // Twelve entries: the standard method, the ten presets and the one user file, with the
    // standard first and the user's method last at index 11.
    ASSERT_EQ(methods.size(), 12u);
    EXPECT_EQ(methods[0]["id"], "standard");
    EXPECT_EQ(methods[6]["id"], "group-median");
    EXPECT_EQ(methods[6]["name"], "组距中位数法");
    EXPECT_EQ(methods[11]["id"], "central-average");
    // Each parameter is described in full, so that a form can be built from it alone.
    const json& parameters = methods[11]["parameters"];
    // K is the only parameter checked here with drawn true; a number parameter carries a range and
    // a default, while a word parameter carries its choices instead.
    EXPECT_EQ(parameters[1], json::parse(R"({"name":"K","caption":"下浮系数K","unit":"","kind":"number",
        "range":[0.9,1],"default":0.97,"drawn":true,"shared":false})"));
    EXPECT_EQ(parameters[2], json::parse(R"({"name":"percentStep","caption":"偏差率取整","unit":"","kind":"word",
        "words":[{"word":"ceil","caption":"向上取整"},{"word":"linear","caption":"不取整"}],"default":"ceil",
        "drawn":false,"shared":false})"));
    // A rule the file does not declare comes from the shared table, with its caption and documented default.
    bool sawSlope = false;
    // The whole list is scanned because the position of a shared rule is not fixed; sawSlope fails
    // the test if rightSlope never appears.
    for (const json& p : parameters) {
        if (p["name"] != "rightSlope") continue;
        sawSlope = true;
        EXPECT_EQ(p, json::parse(R"({"name":"rightSlope","caption":"折点右侧每1%得分变化","unit":"分",
            "kind":"number","range":[null,null],"default":-2,"drawn":false,"shared":true})"));
    }
    EXPECT_TRUE(sawSlope);
    EXPECT_FALSE(methods[6]["formula"].empty());
}

// The text listing reads as Chinese: captions in place of inner names, the
// drawn parameters by their captions.
TEST_F(MethodsCommand, TheTextListingShowsNoInnerNames) {
    // No user folder exists here, so the listing holds just the standard method and the presets.
    const CliResult listed = runCommand({"methods"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Name and caption are separated by two spaces and each description line is indented four, so
    // this checks the layout as well as the words.
    EXPECT_NE(listed.out.find("weighted-band  限价与区间均价加权\n"
                              "    B = 报价为标底价区间下限（占标底价）~区间上限（占标底价）的有效报价平均值\n"),
              std::string::npos)
        << listed.out;
    // A parameter's name appears only beside its caption, as the NAME that --set takes.
    EXPECT_NE(listed.out.find("    · B的权重C（C）：默认 0.5，范围 0～1，开标时抽取\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("    · 区间下限（占标底价）（bandLow）：默认 85%"), std::string::npos) << listed.out;
    // find over the whole output, so none of these strings may appear anywhere in the listing, not
    // just in the weighted-band entry.
    for (const char* inner : {"bandLow%", "bandHigh%", "drawn"}) EXPECT_EQ(listed.out.find(inner), std::string::npos) << inner;
}

TEST_F(MethodsCommand, ABadUserFileIsLeftOutAndNamed) {
    std::filesystem::create_directories(dir.path("data/methods"));
    writeFile(dir.path("data/methods/broken.json"), "{\n \"id\": \"x\",\n}");
    const CliResult listed = runCommand({"methods"});
    // A bad user file does not fail the command: status stays 0, the fault goes to err, and the
    // presets are still listed on out.
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.err.find("broken.json: 第 3 行第 1 列: 不是有效的 JSON 文本"), std::string::npos) << listed.err;
    EXPECT_NE(listed.out.find("group-median  组距中位数法"), std::string::npos);
}

TEST_F(MethodsCommand, TheTextListingDescribesEachParameterInChinese) {
    std::filesystem::create_directories(dir.path("data/methods"));
    writeFile(dir.path("data/methods/mine.json"), readFile(kHandWrittenMethod));
    const CliResult listed = runCommand({"methods"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Each line is searched on its own, so their order in the listing is not checked; a parameter
    // with no default reads 默认不设.
    for (const char* line : {"    · 下浮系数K（K）：默认 0.97，范围 0.9～1，开标时抽取\n",
                             "    · 偏差率取整（percentStep）：默认“向上取整”，可选“向上取整”、“不取整”\n",
                             "    · 得分折点 [偏差率, 得分]（points）：默认 [[-10, 80], [0, 100], [5, 80], [10, 65]]\n",
                             "    · 高于基准价最多扣分（maxAboveDeduction）：默认不设\n",
                             "    · 得分保留小数位（scoreDecimals）：默认 2，范围 0～9\n"})
        EXPECT_NE(listed.out.find(line), std::string::npos) << line << "\n" << listed.out;
}

// A method file saved as GBK (iconv) is refused as not UTF-8, naming the
// file, in the listing and as --method.
TEST_F(MethodsCommand, AFileInGbkIsRefusedAsNotUtf8) {
    // The fixture sits in the repository's data folder, so it can be copied into the user folder
    // and also named by path.
    const std::string gbk = std::string(BIDSIM_CLI_TEST_DIR) + "/../data/methods/below-first-average-gbk.json";
    std::filesystem::create_directories(dir.path("data/methods"));
    writeFile(dir.path("data/methods/gbk.json"), readFile(gbk));
    const CliResult listed = runCommand({"methods"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Only the line is pinned; the column depends on where the first GBK byte falls.
    EXPECT_NE(listed.err.find("gbk.json: 第 3 行第 "), std::string::npos) << listed.err;
    EXPECT_NE(listed.err.find("不是UTF-8编码"), std::string::npos) << listed.err;
    // The refused file's id must not reach the listing at all.
    EXPECT_EQ(listed.out.find("below-first-average-gbk"), std::string::npos);

    // Named by path the same fault becomes a failure with status 1, as a missing file is at the
    // last case of UnknownNamesAndBadValuesAreUsageErrors, while usage faults give 2.
    const CliResult run = runCommand({"evaluate", workedExample(), "--method", gbk});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(gbk + ": 第 3 行第 "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("不是UTF-8编码"), std::string::npos) << run.err;
}

TEST_F(MethodsCommand, EvaluatesTheGroupMedianWorkedExample) {
    const CliResult run = runCommand({"evaluate", workedExample(), "--method", "group-median", "--set", "C=0.99",
                                      "--set", "fullScore=80", "--format", "summary"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = run.json();
    // The base price is a string with the run's decimals; it equals M × C, 840 × 0.99 = 831.6, and
    // with C=1 a later test expects 840.
    EXPECT_EQ(summary["basePrice"], "831.6");
    // The standard run's K factor and award rule play no part here.
    EXPECT_EQ(summary["kFactor"], nullptr);
    EXPECT_EQ(summary["award"], nullptr);
    EXPECT_EQ(summary["method"]["id"], "group-median");
    EXPECT_EQ(summary["method"]["parameters"]["C"], 0.99);
    EXPECT_DOUBLE_EQ(summary["figures"]["M"].get<double>(), 840);
    const json& verdicts = summary["verdicts"];
    ASSERT_EQ(verdicts.size(), 9u);
    // Row 1 bids 960, row 5 845, row 7 830 and row 9 700; only row 1 is outside the averaged set.
    EXPECT_EQ(verdicts[0], json::parse(R"({"row":1,"verdict":"valid","score":"64.56","averaged":false})"));
    EXPECT_EQ(verdicts[4], json::parse(R"({"row":5,"verdict":"valid","score":"78.39","averaged":true})"));
    EXPECT_EQ(verdicts[6], json::parse(R"({"row":7,"verdict":"first","score":"79.90","averaged":true})"));
    EXPECT_EQ(verdicts[8], json::parse(R"({"row":9,"verdict":"valid","score":"72.09","averaged":true})"));
    // First is row 7 (bid 830), second row 6 (bid 840): the two bids nearest the base price 831.6.
    EXPECT_EQ(summary["first"]["row"], 7);
    EXPECT_EQ(summary["second"]["row"], 6);
}

TEST_F(MethodsCommand, AHandWrittenMethodFileEvaluates) {
    // Limit 1000, floor 80 %: the bids 960 … 700 all valid but 700 (below 800).
    const CliResult run =
        runCommand({"evaluate", workedExample(), "--method", kHandWrittenMethod, "--format", "summary"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = run.json();
    EXPECT_EQ(summary["method"]["id"], "central-average");
    // Row 9 bids 700, under the fixed floor of 80 % of 1000, that is 800.
    EXPECT_EQ(summary["verdicts"][8]["verdict"], "belowFloor");
    // A = 6865 / 8 = 858.125; the window [815.22, 901.03] holds 880 … 830: B = 5105 / 6; D = B × 0.97.
    EXPECT_DOUBLE_EQ(summary["figures"]["A"].get<double>(), 858.125);
    // B = 5105 / 6 = 850.833…, and 850.833 × 0.97 = 825.308, shown with two decimals as 825.31.
    EXPECT_EQ(summary["basePrice"], "825.31");
}

TEST_F(MethodsCommand, TheSummaryShowsTheValuesTheRunUsed) {
    // The hand-written method fixes its floor at 80 % and its deductions in its steps.
    const std::string file = workedExample();
    for (const char* format : {"summary", "json"}) {
        const CliResult run = runCommand({"evaluate", file, "--method", kHandWrittenMethod, "--format", format});
        ASSERT_EQ(run.status, 0) << run.err;
        const json out = run.json();
        // The summary keeps the values under method, the full json under run.method, and both must
        // agree.
        const json used = std::string(format) == "summary" ? out["method"]["parameters"] : out["run"]["method"]["parameters"];
        // These values are fixed by the file's steps, not set on the command line, yet they are
        // reported as the run's values.
        EXPECT_EQ(used["floor"], "ratio") << format;
        EXPECT_EQ(used["floorRatio"], 80) << format;
        EXPECT_EQ(used["aboveDeduction"], 2) << format;
        EXPECT_EQ(used["belowDeduction"], 1) << format;
        EXPECT_EQ(used["minScore"], 60) << format;
        EXPECT_EQ(used["K"], 0.97) << format;
        EXPECT_EQ(used["score"], "two-slope") << format;
        // Nothing the run leaves unread: the broken line's points under the two slopes.
        EXPECT_FALSE(used.contains("points")) << format;
        EXPECT_FALSE(used.contains("leftSlope")) << format;
    }
    // A word that switches values on shows them.
    const CliResult curve = runCommand({"evaluate", file, "--method", "group-median", "--set", "score=curve",
                                        "--set", "leftSlope=0.5", "--format", "summary"});
    ASSERT_EQ(curve.status, 0) << curve.err;
    const json used = curve.json()["method"]["parameters"];
    EXPECT_EQ(used["leftSlope"], 0.5);
    EXPECT_TRUE(used.contains("points"));
    // Under curve the deductions are not read, and floorRatio is absent since floor stays at none,
    // so neither is shown.
    EXPECT_FALSE(used.contains("aboveDeduction"));
    EXPECT_FALSE(used.contains("floorRatio"));
}

TEST_F(MethodsCommand, ASettingTheMethodDoesNotReadIsRefused) {
    const std::string file = workedExample();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Every case is a usage error with status 2, and only part of each message is matched, so the
    // prefix naming the --set may be left out.
    const Case cases[] = {
        {{"--method", kHandWrittenMethod, "--set", "aboveDeduction=3"},
         "--set aboveDeduction=3: 评标办法 central-average 不用参数 aboveDeduction：它的步骤把它定为 2"},
        {{"--method", kHandWrittenMethod, "--set", "floor=ratio"}, "不用参数 floor：它的步骤把它定为 ratio"},
        {{"--method", kHandWrittenMethod, "--set", "floorRatio=99"}, "不用参数 floorRatio：它的步骤把它定为 80"},
        {{"--method", "group-median", "--set", "floorRatio=80"},
         "--set floorRatio=80: 评标办法 group-median 不用参数 floorRatio（在 floor=none 时）"},
        {{"--method", "group-median", "--set", "leftSlope=2"}, "不用参数 leftSlope（在 score=two-slope 时）"},
        {{"--method", "group-median", "--set", "score=ratio", "--set", "percentStep=ceil"},
         "不用参数 percentStep（在 score=ratio 时）"},
        {{"--method", "group-median", "--set", "C=0.98", "--set", "C=0.99"}, "--set C 给出了两次"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"evaluate", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult run = runCommand(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The word that switches a value on may come after it.
    const CliResult ratio = runCommand({"evaluate", file, "--method", "group-median", "--set", "floorRatio=80",
                                        "--set", "floor=ratio", "--format", "summary"});
    ASSERT_EQ(ratio.status, 0) << ratio.err;
    EXPECT_EQ(ratio.json()["method"]["parameters"]["floorRatio"], 80);
}

// Without --method the run reports the standard method, and each verdict still carries averaged as
// a boolean.
TEST_F(MethodsCommand, TheStandardRunNamesItsMethodAndVerdicts) {
    const CliResult run = runCommand({"evaluate", workedExample(), "--format", "summary"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = run.json();
    EXPECT_EQ(summary["method"]["id"], "standard");
    EXPECT_EQ(summary["verdicts"].size(), 9u);
    EXPECT_TRUE(summary["verdicts"][0]["averaged"].is_boolean());
}

TEST_F(MethodsCommand, UnknownNamesAndBadValuesAreUsageErrors) {
    const std::string file = workedExample();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Only the missing file gives status 1; unknown names, bad words, tables of the wrong width
    // and a --set without = all give 2.
    const Case cases[] = {
        {{"--method", "nothing"}, 2, "没有评标办法“nothing”"},
        {{"--method", "lowest", "--set", "K=1"}, 2, "--set K=1: 评标办法 lowest 没有参数 “K”"},
        {{"--method", "lowest", "--set", "award=best"}, 2, "“best”不是可选词 score、lowest、closest 之一"},
        {{"--method", "trimmed-mean", "--set", "table=[[1,1]]"}, 2, "（table）”：每行应为 3 个数值"},
        {{"--method", "lowest", "--set", "score"}, 2, "--set 的值应为“名称=值”的形式"},
        {{"--method", dir.path("missing.json")}, 1, "无法打开文件\"" + dir.path("missing.json") + "\"：文件不存在"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"evaluate", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult run = runCommand(args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

// Each method is run twice with the same seed and draws, changing only --threads, and the outputs
// must match byte for byte.
TEST_F(MethodsCommand, StrategyOnEveryMethodGivesTheSameCountsOnOneAndTwoThreads) {
    const std::string file = workedExample();
    const CliResult listed = runCommand({"methods", "--format", "json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const json methods = listed.json()["methods"];
    // At least eleven, since this test writes no user file into the folder.
    ASSERT_GE(methods.size(), 11u);  // the standard method and the ten presets
    // The quotes reach below the lowest rival, so that our firm comes first under every method.
    for (const json& method : methods) {
        const std::string id = method["id"];
        // Row 5 bids 845 and its quote runs from 650 to 900 in steps of 10, 26 quotes in all; 650
        // lies below the lowest rival, 700.
        std::vector<std::string> args{"strategy", file, "--row", "5", "--from", "650", "--to", "900", "--step", "10",
                                      "--spread", "3", "--draws", "300", "--seed", "7", "--method", id};
        args.push_back("--threads");
        args.push_back("1");
        const CliResult one = runCommand(args);
        // Only the last argument changes, from 1 to 2.
        args.back() = "2";
        const CliResult two = runCommand(args);
        ASSERT_EQ(one.status, 0) << id << ": " << one.err;
        ASSERT_EQ(two.status, 0) << id << ": " << two.err;
        EXPECT_EQ(one.out, two.out) << id;
        int first = 0;
        const json quotes = one.json()["quotes"];
        // first is summed over all 26 quotes, so the check needs just one quote that wins under
        // each method.
        for (const json& quote : quotes) first += quote["first"].get<int>();
        EXPECT_GT(first, 0) << id << ": no quote ever won";
    }
}

TEST_F(MethodsCommand, StrategyCountsWhatEvaluateGivesForEachQuoteAndDrawnValue) {
    const std::string file = workedExample();
    // Row 6 bids from 820 to 860 in steps of 5, nine quotes, each under two drawn values of C, so
    // scenarios is 2.
    const CliResult result = runCommand({"strategy", file, "--row", "6", "--from", "820", "--to", "860", "--step", "5",
                                         "--method", "group-median", "--param", "C=0.98,1", "--set", "fullScore=80"});
    ASSERT_EQ(result.status, 0) << result.err;
    const json out = result.json();
    EXPECT_EQ(out["scenarios"], 2);
    for (const json& quote : out["quotes"]) {
        // The same project with the quote typed into row 6, evaluated with each C.
        json doc = json::parse(readFile(dir.path("example.json")));
        doc["rows"][5]["cells"][1] = quote["quote"];
        writeFile(dir.path("priced.json"), doc.dump());
        ASSERT_EQ(runCommand({"build", dir.path("priced.json"), "-o", dir.path("priced.qtd")}).status, 0);
        std::map<std::string, int> counts;
        for (const char* c : {"0.98", "1"}) {
            const CliResult run = runCommand({"evaluate", dir.path("priced.qtd"), "--method", "group-median", "--set",
                                              std::string("C=") + c, "--set", "fullScore=80", "--format", "summary"});
            ASSERT_EQ(run.status, 0) << run.err;
            // verdicts[5] is row 6; each C adds one count, so the three counts of a quote sum to
            // at most 2.
            ++counts[run.json()["verdicts"][5]["verdict"].get<std::string>()];
        }
        EXPECT_EQ(quote["first"], counts["first"]) << quote["quote"];
        EXPECT_EQ(quote["second"], counts["second"]) << quote["quote"];
        // valid counts every verdict of an accepted bid, first and second included, so it must
        // equal all three counts together.
        EXPECT_EQ(quote["valid"].get<int>(), counts["first"] + counts["second"] + counts["valid"]) << quote["quote"];
    }
}

TEST_F(MethodsCommand, StrategyRefusesNamesNoChosenMethodHas) {
    const std::string file = workedExample();
    // The same row and range for every case, with only the method options added after it.
    const std::vector<std::string> base{"strategy", file, "--row", "1", "--from", "800", "--to", "900", "--step", "50"};
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--method", "lowest", "--param", "K=1,2"}, "--param K：候选评标办法都没有参数“K”"},
        {{"--method", "standard,lowest", "--param", "K=1,2"}, "--param K：标准评标办法的参数在K值候选"},
        {{"--method", "lowest,coastal-2031"}, "--method: 评标办法候选：没有评标办法“coastal-2031”"},
        {{"--method", "lowest", "--param", "award=score,best"}, "“best”不是可选词 score、lowest、closest 之一"},
        {{"--set", "fullScore=80"}, "--set 和 --param 要与 --method 一起给出"},
        {{"--method", "lowest,,limit-draw"}, "--method: 评标办法候选：“lowest,,limit-draw”中有空项"},
        {{"--method", "group-median", "--k", "0.9,1"}, "--k：本次分析的评标办法都不用标准评标办法的K值"},
        {{"--method", "group-median", "--norm-rule", "0,4"}, "--norm-rule：本次分析的评标办法都不用"},
        {{"--method", "group-median", "--award", "lowest"}, "--award：本次分析的评标办法都不用"},
        {{"--method", "group-median", "--cost-rule", "0,1"}, "--cost-rule：本次分析的评标办法都不用"},
        {{"--method", "group-median", "--param", "floorRatio=80,85"},
         "--param floorRatio=80,85: 评标办法 group-median 不用参数 floorRatio（在 floor=none 时）"},
        {{"--method", "group-median,lowest", "--set", "leftSlope=1"}, "不用参数 leftSlope（在 score=two-slope 时）"},
        {{"--method", "group-median", "--param", "C=0.98,1", "--set", "C=0.99"},
         "--set C 和 --param C 设的是同一个值"},
    };
    // Each refusal is a usage error with status 2, and the message is matched as a substring of
    // err.
    for (const Case& c : cases) {
        std::vector<std::string> args = base;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult run = runCommand(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

TEST_F(MethodsCommand, StrategyTakesAValueADrawSwitchesOn) {
    const std::string file = workedExample();
    const std::vector<std::string> base{"strategy", file, "--row", "1", "--from", "800", "--to", "900", "--step", "50"};
    // Each set is refused in some form elsewhere, but accepted here because another drawn value or
    // method makes the value read: floor=ratio, floor=warning, or the standard method.
    const std::vector<std::vector<std::string>> accepted = {
        {"--method", "group-median", "--param", "floor=none,ratio", "--param", "floorRatio=80,85"},
        {"--method", "group-median", "--param", "floor=none,warning", "--cost-rule", "0,1"},
        {"--method", "standard,group-median", "--k", "0.95,1"},
    };
    for (const auto& extra : accepted) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        const CliResult run = runCommand(args);
        // extra[1] names the methods, so a failure shows which set went wrong.
        EXPECT_EQ(run.status, 0) << extra[1] << run.err;
    }
}

TEST_F(MethodsCommand, AProjectSavedUnderAMethodIsEvaluatedShownAndBuiltUnderIt) {
    const std::string saved = dir.path("saved.qtd");
    const CliResult first = runCommand({"evaluate", workedExample(), "--method", "group-median", "--set", "C=0.99",
                                        "--set", "fullScore=80", "--format", "summary", "--save", saved});
    ASSERT_EQ(first.status, 0) << first.err;

    // Without --method the project's own method and values are used.
    const CliResult again = runCommand({"evaluate", saved, "--format", "summary"});
    ASSERT_EQ(again.status, 0) << again.err;
    // The whole method object matches, id and values alike, so the saved values are the ones given
    // with --set.
    EXPECT_EQ(again.json()["method"], first.json()["method"]);
    EXPECT_EQ(again.json()["basePrice"], "831.6");
    EXPECT_EQ(again.json()["verdicts"], first.json()["verdicts"]);

    // A --set changes one value and keeps the others.
    const CliResult changed = runCommand({"evaluate", saved, "--set", "C=1", "--format", "summary"});
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.json()["method"]["parameters"]["fullScore"], 80);
    // C=1 replaces only C: fullScore stays 80 from the save, and the base price becomes M itself,
    // 840.
    EXPECT_EQ(changed.json()["basePrice"], "840");

    // show prints the method; build takes it back.
    const CliResult shown = runCommand({"show", saved});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.json()["method"]["id"], "group-median");
    // show prints C as the string 0.99, while the summary gives it as the number 0.99.
    EXPECT_EQ(shown.json()["method"]["parameters"]["C"], "0.99");
    writeFile(dir.path("shown.json"), shown.out);
    // show's output must build again and show the same text, so show and build agree on every
    // field.
    ASSERT_EQ(runCommand({"build", dir.path("shown.json"), "-o", dir.path("rebuilt.qtd")}).status, 0);
    EXPECT_EQ(runCommand({"show", dir.path("rebuilt.qtd")}).out, shown.out);

    // The strategy without --method takes the project's method too.
    const CliResult drawn = runCommand({"strategy", saved, "--row", "1", "--from", "800", "--to", "900", "--step",
                                        "50", "--param", "C=0.98,0.99"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
}

TEST_F(MethodsCommand, StandardValuesSetOnTheCommandLineAreTheOnesSaved) {
    const std::string saved = dir.path("saved.qtd");
    // awardRule=lowest-price is saved and shown as lowest, and the standard method leaves no
    // method key in the shown project.
    const CliResult run = runCommand({"evaluate", workedExample(), "--set", "K=0.95", "--set", "awardRule=lowest-price",
                                      "--save", saved});
    ASSERT_EQ(run.status, 0) << run.err;
    const json shown = runCommand({"show", saved}).json();
    EXPECT_EQ(shown["kFactor"], "0.95");
    EXPECT_EQ(shown["award"], "lowest");
    EXPECT_FALSE(shown.contains("method"));
    // The saved project does not loosen the checks: an unreadable K is still a usage error with
    // status 2.
    const CliResult bad = runCommand({"evaluate", saved, "--set", "K=abc"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--set K=abc: 参数“K值”的值“abc”无法读取"), std::string::npos) << bad.err;
}

TEST_F(MethodsCommand, AProjectUnderAMethodThisMachineLacksIsRefused) {
    // Saved under the user's own method, which is then removed from the user's folder.
    std::filesystem::create_directories(dir.path("data/methods"));
    writeFile(dir.path("data/methods/mine.json"), readFile(kHandWrittenMethod));
    const std::string saved = dir.path("saved.qtd");
    // The .qtd is saved while mine.json is still in the folder.
    ASSERT_EQ(runCommand({"evaluate", workedExample(), "--method", "central-average", "--save", saved}).status, 0);
    std::filesystem::remove(dir.path("data/methods/mine.json"));
    // The user's method travelled with the project.
    const CliResult travelled = runCommand({"evaluate", saved, "--format", "summary"});
    ASSERT_EQ(travelled.status, 0) << travelled.err;
    // The same base price as the direct run of the file, 825.31, though the file is now gone from
    // the folder.
    EXPECT_EQ(travelled.json()["basePrice"], "825.31");

    // A method known by id alone (as show prints it) that this machine does not have.
    json shown = runCommand({"show", saved}).json();
    // Only the id is changed; the build must refuse it with status 2, naming the id.
    shown["method"]["id"] = "coastal-2031";
    writeFile(dir.path("other.json"), shown.dump());
    const CliResult refused = runCommand({"build", dir.path("other.json"), "-o", dir.path("other.qtd")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("没有评标办法“coastal-2031”"), std::string::npos) << refused.err;
}

}  // namespace
