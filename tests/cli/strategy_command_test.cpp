// bidsim-cli strategy, in this process: the counts it prints against the
// evaluate command run on the same project with the price and K typed in.
#include <gtest/gtest.h>

#include <map>

#include "cli/cli.h"
#include "cli_test_support.h"

using namespace bidsim::cli;
using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// BIDSIM_CLI_TEST_DIR is a string macro naming the directory that holds the worked example
// project.
const std::string kWorkedExample = std::string(BIDSIM_CLI_TEST_DIR) + "/worked_example.json";

class StrategyCommand : public ::testing::Test {
protected:
    // Writes doc as JSON into the temp dir, builds it into a .qtd of the same name and returns
    // that path. Reusing a name overwrites both files, which the quote loop relies on when it
    // rebuilds "priced" for each quote.
    std::string build(const json& doc, const std::string& name = "project") {
        const std::string source = dir.path(name + ".json");
        const std::string target = dir.path(name + ".qtd");
        writeFile(source, doc.dump());
        // EXPECT rather than ASSERT, so a failed build still returns the path and the next command
        // reports its own error.
        const CliResult built = runCommand({"build", source, "-o", target});
        EXPECT_EQ(built.status, 0) << built.err;
        return target;
    }

    json example() const { return json::parse(readFile(kWorkedExample)); }

    // Puts the subcommand and the project path first and keeps the extra options in order, so
    // tests can index into them.
    CliResult strategy(const std::string& file, std::vector<std::string> extra) {
        std::vector<std::string> args{"strategy", file};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCommand(args);
    }

    // A fixture member, so each test builds into a TempDir of its own.
    TempDir dir;
};

// Maps the mark text an evaluate run writes in cells[5] to the strategy count it adds to; an empty
// mark counts as no result.
const std::map<std::string, std::string> kMarkOutcome = {
    {"Yes", "first"}, {"Yes2", "second"}, {"1", "valid"}, {"0", "invalid"}, {"", "noResult"}};

TEST_F(StrategyCommand, CountsWhatEvaluateGivesForEachQuoteAndKValue) {
    json doc = example();
    // Two more rivals give seven rows; row 3 of the command is rows[2] in the document.
    doc["rows"].push_back({{"cells", {"庚公司", "89"}}});
    doc["rows"].push_back({{"cells", {"辛公司", "86.5"}}});
    doc["texts"]["CBoxNorm"] = "4";
    const std::string file = build(doc);
    const CliResult result =
        strategy(file, {"--row", "3", "--from", "78", "--to", "95", "--step", "0.5", "--k", "0.97,1,1.02"});
    ASSERT_EQ(result.status, 0) << result.err;
    const json out = result.json();
    EXPECT_EQ(out["row"], 3);
    EXPECT_EQ(out["firm"], "丙公司");
    EXPECT_EQ(out["scenarios"], 3);
    ASSERT_EQ(out["quotes"].size(), 35u);

    // For each quote, rebuilds the project with that price on row 3 and runs evaluate once per K
    // value, tallying by hand what strategy should have counted.
    for (const json& quote : out["quotes"]) {
        const std::string text = quote["quote"];
        json priced = doc;
        priced["rows"][2]["cells"][1] = text;
        const std::string project = build(priced, "priced");
        std::map<std::string, int> counts;
        std::vector<double> scores;
        for (const char* k : {"0.97", "1", "1.02"}) {
            const CliResult evaluated = runCommand({"evaluate", project, "--k", k});
            ASSERT_EQ(evaluated.status, 0) << evaluated.err;
            const json run = evaluated.json();
            const json& cells = run["rows"][2]["cells"];
            // A run that did not complete counts as noResult whatever its mark; otherwise
            // kMarkOutcome.at throws on a mark that is not in the map.
            const std::string outcome = run["run"]["outcome"] == "completed" ? kMarkOutcome.at(cells[5]) : "noResult";
            // Invalid marks are split by the status cell: the above-limit text counts as
            // aboveLimit, and any other invalid status counts as belowWarning.
            if (outcome == "invalid") ++counts[cells[3] == "大于限定价，无效标" ? "aboveLimit" : "belowWarning"];
            else ++counts[outcome];
            // Only scenarios that show a score (cells[2]) feed the low and high scores; the mean
            // itself is not checked.
            if (!std::string(cells[2]).empty()) scores.push_back(std::stod(std::string(cells[2])));
        }
        EXPECT_EQ(quote["first"], counts["first"]) << text;
        EXPECT_EQ(quote["second"], counts["second"]) << text;
        // Strategy's valid count includes the first and second bids, so it is the sum of three
        // tallies.
        EXPECT_EQ(quote["valid"], counts["first"] + counts["second"] + counts["valid"]) << text;
        EXPECT_EQ(quote["aboveLimit"], counts["aboveLimit"]) << text;
        EXPECT_EQ(quote["belowWarning"], counts["belowWarning"]) << text;
        EXPECT_EQ(quote["noResult"], counts["noResult"]) << text;
        if (scores.empty()) {
            EXPECT_TRUE(quote["meanScore"].is_null()) << text;
        } else {
            EXPECT_EQ(quote["lowScore"], *std::min_element(scores.begin(), scores.end())) << text;
            EXPECT_EQ(quote["highScore"], *std::max_element(scores.begin(), scores.end())) << text;
        }
    }
    // The best quote is among those most often first, and the ranges hold it.
    ASSERT_TRUE(out["best"].is_object());
    // The highest first count over all quotes; when several quotes tie for it, which one best
    // names is not checked.
    int most = 0;
    for (const json& quote : out["quotes"]) most = std::max(most, quote["first"].get<int>());
    EXPECT_EQ(out["best"]["first"], most);
    EXPECT_FALSE(out["bestRanges"].empty());
}

TEST_F(StrategyCommand, TheSameSeedGivesTheSameOutputOnOneAndTwoThreads) {
    const std::string file = build(example());
    for (const char* format : {"json", "csv"}) {
        // Several K values and norm rules give many scenarios, and --draws with --seed drive
        // random drawing, so identical output on one and two threads shows the result depends on
        // the seed and not on scheduling.
        const std::vector<std::string> args{"--firm", "乙公司", "--from", "85", "--to", "95", "--step", "0.25",
                                            "--k", "0.95:1.05:0.01", "--norm-rule", "0,4,5", "--spread", "4",
                                            "--draws", "3000", "--seed", "77", "--format", format};
        std::vector<std::string> one = args, two = args;
        one.insert(one.end(), {"--threads", "1"});
        two.insert(two.end(), {"--threads", "2"});
        const CliResult a = strategy(file, one);
        const CliResult b = strategy(file, two);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out) << format;
        // Another seed draws other prices.
        std::vector<std::string> reseeded = one;
        // Index 17 is the value after "--seed" (77); appending --threads leaves that index
        // unchanged, so only the seed differs.
        reseeded[17] = "78";
        EXPECT_NE(strategy(file, reseeded).out, a.out) << format;
    }
}

TEST_F(StrategyCommand, CsvHasOneLinePerQuoteWithTheJsonFigures) {
    const std::string file = build(example());
    // 88 to 91 in steps of 1 gives four quotes under the lowest-price award.
    const std::vector<std::string> args{"--row", "2", "--from", "88", "--to", "91", "--step", "1", "--award", "lowest"};
    const json out = strategy(file, args).json();
    std::vector<std::string> csvArgs = args;
    csvArgs.insert(csvArgs.end(), {"--format", "csv"});
    const CliResult csv = strategy(file, csvArgs);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The expected CSV is rebuilt from the JSON output, so the two formats must agree figure for
    // figure, with this header order and CRLF line ends.
    std::string expected = "quote,first,second,valid,aboveLimit,belowWarning,noResult,meanScore,lowScore,highScore\r\n";
    for (const json& q : out["quotes"]) {
        // The lowest-price award writes no scores.
        EXPECT_TRUE(q["meanScore"].is_null());
        // Counts are written as JSON integers by dump(), and the three score fields stay empty.
        expected += std::string(q["quote"]) + "," + q["first"].dump() + "," + q["second"].dump() + "," +
                    q["valid"].dump() + "," + q["aboveLimit"].dump() + "," + q["belowWarning"].dump() + "," +
                    q["noResult"].dump() + ",,,\r\n";
    }
    EXPECT_EQ(csv.out, expected);
}

TEST_F(StrategyCommand, CandidateListsTakeTheSeparatorsUsersTypeAndRefuseTheRestNamingTheOption) {
    const std::string file = build(example());
    const std::vector<std::string> range{"--row", "1", "--from", "88", "--to", "91", "--step", "1"};
    // Puts the fixed row and quote range before the options under test.
    const auto run = [&](std::vector<std::string> options) {
        options.insert(options.begin(), range.begin(), range.end());
        return strategy(file, options);
    };
    // Each spelling of the same three K values gives the same result.
    const CliResult plain = run({"--k", "0.95,0.97,1"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.json()["scenarios"], 3);
    // Accepted separators: ASCII or full-width semicolons, the enumeration comma 、, full-width
    // digits with a full-width point and comma, and spaces or tabs. Each spelling must give
    // byte-identical output to the plain comma list.
    for (const char* typed : {"0.95;0.97;1", "0.95、0.97、1", "0.95；0.97；1", "０．９５，０．９７，１", "0.95 0.97\t1"}) {
        const CliResult same = run({"--k", typed});
        EXPECT_EQ(same.status, 0) << typed << same.err;
        EXPECT_EQ(same.out, plain.out) << typed;
    }
    // A full-width digit is accepted for the limit reduction as well.
    EXPECT_EQ(run({"--limit-reduction", "５"}).out, run({"--limit-reduction", "5"}).out);

    struct Refused {
        const char* option;
        const char* value;
        const char* field;
        const char* named;
    };
    // field is the page caption expected in the message, and named is the token quoted back. For
    // "0.95,x1" only x1 is named, and for "0,a" only a.
    for (const Refused& r : {Refused{"--k", "abc", "K值候选", "abc"}, Refused{"--k", "0.95,x1", "K值候选", "x1"},
                             Refused{"--limit-reduction", "abc", "最高限价下浮率候选(%)", "abc"},
                             Refused{"--warning-reduction", "3%", "成本警戒值下浮率候选(%)", "3%"},
                             Refused{"--norm-rule", "0,a", "评标基准价计算方法候选", "a"}}) {
        const CliResult result = run({r.option, r.value});
        // A refused option value exits with status 2 and prints nothing on stdout.
        EXPECT_EQ(result.status, 2) << r.option << " " << r.value;
        EXPECT_EQ(result.out, "");
        // The option, then the field's caption on the page and the text.
        EXPECT_NE(result.err.find(std::string(r.option) + ": " + r.field + "：“" + r.named + "”"), std::string::npos)
            << result.err;
    }
}

TEST_F(StrategyCommand, AStrategyWhoseEveryAnalysisStopsAtACheckExitsThreeSayingWhy) {
    json doc = example();
    // Without TxtBdj every analysis stops at a check, and that check's message follows the colon
    // on stderr.
    doc["texts"].erase("TxtBdj");
    const std::string file = build(doc);
    const CliResult result = strategy(file, {"--row", "1", "--from", "88", "--to", "91", "--step", "1", "--k", "0.97,1"});
    // Status 3 means no analysis gave a result, but the counts still go to stdout.
    ASSERT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(result.err, "bidsim-cli: 没有一次分析得出结果：标底价不能为空，请重新输入\n");
    // The counts still print: every scenario of every quote without a result.
    const json out = result.json();
    // Quotes 88, 89, 90 and 91.
    ASSERT_EQ(out["quotes"].size(), 4u);
    for (const json& quote : out["quotes"]) EXPECT_EQ(quote["noResult"], out["scenarios"]);

    // Without a limit reduction every run stops, unless the candidate list gives one.
    json noLimit = example();
    // Removing TxtXjXf stops every run, unless a --limit-reduction candidate supplies the value.
    noLimit["texts"].erase("TxtXjXf");
    const std::string limitFile = build(noLimit, "limit");
    const std::vector<std::string> range{"--row", "1", "--from", "88", "--to", "91", "--step", "1"};
    const CliResult stopped = strategy(limitFile, range);
    EXPECT_EQ(stopped.status, 3) << stopped.err;
    EXPECT_EQ(stopped.err, "bidsim-cli: 没有一次分析得出结果：商务标最高限价下浮率不能为空，请重新输入\n");
    std::vector<std::string> listed = range;
    listed.insert(listed.end(), {"--limit-reduction", "5"});
    const CliResult given = strategy(limitFile, listed);
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.err, "");

    // Some analyses with a result: exit 0, nothing on stderr.
    const CliResult some = strategy(build(example(), "some"), {"--row", "1", "--from", "88", "--to", "91", "--step", "1"});
    EXPECT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(some.err, "");
}

TEST_F(StrategyCommand, RowsItCannotAnalyseAreRefused) {
    json doc = example();
    // Row 2 carries the status 设为废标 and the mark No, which is what invalidateBidRows writes, so
    // strategy must refuse it.
    doc["rows"][1]["cells"] = {"乙公司", "90", "", "设为废标", "", "No"};
    // A second 甲公司 row makes that firm name match two rows.
    doc["rows"].push_back({{"cells", {"甲公司", "93"}}});
    const std::string file = build(doc);
    const std::vector<std::string> range{"--from", "88", "--to", "91", "--step", "1"};
    const auto refused = [&](std::vector<std::string> which) {
        which.insert(which.end(), range.begin(), range.end());
        const CliResult result = strategy(file, which);
        // which[1] is the option's value, shown to tell the cases apart.
        EXPECT_EQ(result.status, 2) << which[1];
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("bidsim-cli: "), std::string::npos);
    };
    refused({"--row", "2"});          // invalidated by the user
    refused({"--firm", "乙公司"});
    refused({"--row", "9"});
    refused({"--firm", "无此公司"});
    refused({"--firm", "甲公司"});    // two rows of that firm
    // The K text "1:0:1" and cost rule 7 are refused with status 2, like the bad rows above.
    refused({"--row", "1", "--k", "1:0:1"});
    refused({"--row", "1", "--cost-rule", "7"});
    // A step of 0.001 over 88 to 91 is refused with status 2.
    EXPECT_EQ(strategy(file, {"--row", "1", "--from", "88", "--to", "91", "--step", "0.001"}).status, 2);
    // A missing project file gives status 1, apart from bad options (2) and no result (3).
    EXPECT_EQ(strategy(dir.path("missing.qtd"), {"--row", "1", "--from", "1", "--to", "2", "--step", "1"}).status, 1);
}

}  // namespace
