// bidsim-cli history, in this process, on real SQLite files: adding opening
// tables made by LibreOffice and projects, the listings, and every refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cli.h"
#include "cli_test_support.h"

using namespace bidsim::cli;
using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// Runs history subcommands and strategy --rivals history against a SQLite file in a per-test
// TempDir. db gives that path and history prepends the subcommand word. buildExample writes an
// edited copy of the worked example JSON and builds it into a project, so a test can make several
// openings that differ in date or prices. The tests read list and firms back as JSON to see what
// was stored, merged or removed. Refusals must return kExitUsage or kExitFileError with a message
// naming the file or option.
const std::string kWorkedExample = std::string(BIDSIM_CLI_TEST_DIR) + "/worked_example.json";
const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

class HistoryCommand : public ::testing::Test {
protected:
    // Each call names the same file in the test's folder, so every add and listing within one test
    // shares one history.
    std::string db() const { return dir.path("h.sqlite"); }

    // args is taken by value, so inserting the command word leaves the caller's vector untouched.
    CliResult history(std::vector<std::string> args) {
        args.insert(args.begin(), "history");
        return runCommand(args);
    }

    // change, when given, edits the parsed document before it is written and built. The source and
    // project take the given name with .json and .qtd, so two calls with one name overwrite each
    // other. A failed build is recorded, but the path is returned anyway.
    std::string buildExample(const std::string& name, const std::function<void(json&)>& change = {}) {
        json doc = json::parse(readFile(kWorkedExample));
        if (change) change(doc);
        const std::string source = dir.path(name + ".json");
        writeFile(source, doc.dump());
        const std::string target = dir.path(name + ".qtd");
        EXPECT_EQ(runCommand({"build", source, "-o", target}).status, 0);
        return target;
    }

    TempDir dir;
};

// One opening saved three ways by LibreOffice is one opening.
TEST_F(HistoryCommand, AnOpeningTableIsAddedOnceWhateverItsFormat) {
    // --limit accepts thousands separators: 1,300,000 is stored and listed as 1300000.0.
    const CliResult first = history({"add", kFixtures + "opening_record.xlsx", "--db", db(), "--date", "2024-03-15",
                                     "--limit", "1,300,000", "--region", "杭州"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("已加入 #1"), std::string::npos) << first.out;
    // The same opening saved as xls and in two CSV encodings is matched to #1 and left unchanged,
    // with only --date given.
    for (const char* again : {"opening_record.xls", "opening_record_gbk.csv", "opening_record_utf8_bom.csv"}) {
        const CliResult same = history({"add", kFixtures + again, "--db", db(), "--date", "2024-03-15"});
        EXPECT_EQ(same.status, 0) << same.err;
        EXPECT_NE(same.out.find("已有相同的开标记录 #1，未改动"), std::string::npos) << again << same.out;
    }
    const json list = history({"list", "--db", db(), "--format", "json"}).json();
    ASSERT_EQ(list["tenders"].size(), 1u);
    const json& t = list["tenders"][0];
    EXPECT_EQ(t["date"], "2024-03-15");
    EXPECT_EQ(t["region"], "杭州");
    EXPECT_EQ(t["bids"], 3);
    EXPECT_EQ(t["upperLimit"], 1300000.0);
    // A table carries no evaluation method and no firm of ours, so method is empty and ourFirm is
    // null.
    EXPECT_EQ(t["method"], "");
    EXPECT_TRUE(t["ourFirm"].is_null());

    const json firms = history({"firms", "--db", db(), "--format", "json"}).json();
    ASSERT_EQ(firms["firms"].size(), 3u);
    bool found = false;
    for (const json& f : firms["firms"]) {
        if (f["name"] != "甲建筑工程有限公司") continue;
        found = true;
        EXPECT_EQ(f["tenders"], 1);
        EXPECT_EQ(f["firsts"], 0);  // a table tells no verdicts
        // A firm's ratio is its price over the upper limit, here 1234567.5 / 1300000. With one
        // tender there is no spread, so sd is null and n is 1.
        EXPECT_DOUBLE_EQ(f["ratio"]["mean"].get<double>(), 1234567.5 / 1300000);
        EXPECT_TRUE(f["ratio"]["sd"].is_null());
        EXPECT_EQ(f["ratio"]["n"], 1);
    }
    EXPECT_TRUE(found);
}

TEST_F(HistoryCommand, AProjectIsAnalysedForItsVerdictsAndAFolderAddsEachFile) {
    buildExample("a");
    // b differs in its date and in row 0's price, so it is a second opening, not a duplicate of a.
    buildExample("b", [](json& doc) { doc["texts"]["DateTimePicker1"] = "2008/5/6"; doc["rows"][0]["cells"][1] = "93"; });
    writeFile(dir.path("notes.txt"), "not an opening");
    // Given a folder, add takes each opening file in it. notes.txt is passed over and the status
    // stays 0, while the summary counts 2 added and 0 already present.
    const CliResult added = history({"add", dir.path(""), "--db", db(), "--firm", "丙 公司"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("共加入 2 次开标，0 次已有"), std::string::npos) << added.out;
    const json list = history({"list", "--db", db(), "--format", "json"}).json();
    ASSERT_EQ(list["tenders"].size(), 2u);
    EXPECT_EQ(list["tenders"][0]["date"], "2007-04-20");
    EXPECT_EQ(list["tenders"][1]["date"], "2008-05-06");
    EXPECT_EQ(list["tenders"][0]["method"], "standard");
    EXPECT_EQ(list["tenders"][0]["ourFirm"], "丙公司");  // --firm 丙 公司, found whatever its blanks
    EXPECT_EQ(list["tenders"][0]["upperLimit"], 95.0);  // 100 less 5 %
    const json firms = history({"firms", "--db", db(), "--format", "json", "--min-tenders", "2"}).json();
    int firsts = 0;
    // --min-tenders 2 keeps only firms seen in both openings, so a sum of 2 also shows that each
    // winner bid in both.
    for (const json& f : firms["firms"]) firsts += f["firsts"].get<int>();
    EXPECT_EQ(firsts, 2);  // one first in each analysed opening

    // Removing #1 succeeds once. A second remove of the same number is a usage error, and one
    // tender remains.
    const CliResult removed = history({"remove", "1", "--db", db()});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(history({"remove", "1", "--db", db()}).status, kExitUsage);
    EXPECT_EQ(history({"list", "--db", db(), "--format", "json"}).json()["tenders"].size(), 1u);
}

TEST_F(HistoryCommand, JoinedSpellingsCountAsOneFirm) {
    buildExample("a");
    // b gives row 0's firm the full-width bracketed name, making seven firms across the two
    // openings. join, given half-width brackets, still merges it into 甲公司, leaving six firms with
    // at least two tenders.
    buildExample("b", [](json& doc) { doc["rows"][0]["cells"][0] = "甲公司（原名）"; doc["rows"][0]["cells"][1] = "94"; });
    ASSERT_EQ(history({"add", dir.path("a.qtd"), dir.path("b.qtd"), "--db", db()}).status, 0);
    EXPECT_EQ(history({"firms", "--db", db(), "--format", "json"}).json()["firms"].size(), 7u);
    const CliResult joined = history({"join", "甲公司(原名)", "甲公司", "--db", db()});
    ASSERT_EQ(joined.status, 0) << joined.err;
    const json firms = history({"firms", "--db", db(), "--format", "json", "--min-tenders", "2"}).json();
    ASSERT_EQ(firms["firms"].size(), 6u);
}

TEST_F(HistoryCommand, ATableWithoutADateIsRefusedAndTheOthersAreStillAdded) {
    const std::string project = buildExample("a");
    // Without --date the table cannot be dated and is refused, naming the file and the option. The
    // project, dated by its own DateTimePicker1 text, is still added, and the overall status is
    // kExitFileError.
    const CliResult result = history({"add", kFixtures + "opening_record.xlsx", project, "--db", db()});
    EXPECT_EQ(result.status, kExitFileError);
    EXPECT_NE(result.err.find("opening_record.xlsx"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--date"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("共加入 1 次开标，0 次已有，1 个文件未能加入"), std::string::npos) << result.out;
}

TEST_F(HistoryCommand, AFileThatIsNotThereIsToldInTheProgramsWords) {
    // A missing file is reported in the program's own Chinese message, and no English "Cannot"
    // text appears.
    const CliResult result = history({"add", "nosuch.xlsx", "--db", db(), "--date", "2024-03-15"});
    EXPECT_EQ(result.status, kExitFileError);
    EXPECT_NE(result.err.find("无法打开文件\"nosuch.xlsx\"：文件不存在"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Cannot"), std::string::npos) << result.err;
}

TEST_F(HistoryCommand, AForeignFileGivenAsTheHistoryIsRefusedUnchanged) {
    const std::string project = buildExample("a");
    const std::string before = readFile(project);
    // A project passed as --db is refused alike by add, list and firms, and its bytes stay the
    // same. A --db path that does not exist is refused by list without creating the file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", project, "--db", project}, {"list", "--db", project}, {"firms", "--db", project}}) {
        const CliResult result = history(args);
        EXPECT_EQ(result.status, kExitFileError);
        EXPECT_NE(result.err.find(project), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("不是历史开标记录库"), std::string::npos) << result.err;
    }
    EXPECT_EQ(readFile(project), before);
    const CliResult missing = history({"list", "--db", dir.path("none.sqlite")});
    EXPECT_EQ(missing.status, kExitFileError);
    EXPECT_FALSE(std::filesystem::exists(dir.path("none.sqlite")));
}

TEST_F(HistoryCommand, WithoutDbTheDataFolderHoldsTheHistory) {
    const std::string project = buildExample("a");
    // The variable is saved and put back right after the call, so later tests see the environment
    // as before. Without --db, history.sqlite is created under the folder it names.
    const char* previous = std::getenv("BIDSIM_DATA_DIR");
    const std::string kept = previous ? previous : "";
    ::setenv("BIDSIM_DATA_DIR", dir.path("data").c_str(), 1);
    const CliResult added = history({"add", project});
    if (previous) ::setenv("BIDSIM_DATA_DIR", kept.c_str(), 1);
    else ::unsetenv("BIDSIM_DATA_DIR");
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path("data/history.sqlite")));
}

// Every value is read exactly or refused naming its option.
TEST_F(HistoryCommand, RefusesWhatItCannotReadNamingTheOption) {
    const std::string project = buildExample("a");
    // Each case pairs a full command line with text its error must contain, and each must end with
    // kExitUsage. 2023-02-29 is no date, as 2023 has no leap day, and 1,5 is refused while
    // 1,300,000 is accepted elsewhere. strategy refuses --db without --rivals history, and
    // --spread together with it.
    const struct {
        std::vector<std::string> args;
        std::string names;
    } cases[] = {
        {{"history", "add", project, "--date", "2023-02-29"}, "--date"},
        {{"history", "add", project, "--date", "2024/03/15"}, "--date"},
        {{"history", "add", project, "--limit", "1,5"}, "--limit"},
        {{"history", "add", project, "--limit", "-100"}, "--limit"},
        {{"history", "add", project, "--reference", "12万"}, "--reference"},
        {{"history", "add"}, "history add"},
        {{"history", "list", "--format", "xml"}, "--format"},
        {{"history", "list", "--limit", "5"}, "--limit"},
        {{"history", "firms", "--min-tenders", "0"}, "--min-tenders"},
        {{"history", "firms", "--min-tenders", "2.5"}, "--min-tenders"},
        {{"history", "model", "--half-life", "0"}, "--half-life"},
        {{"history", "backtest", "--since", "yesterday"}, "--since"},
        {{"history", "backtest", "--draws", "10"}, "--draws"},
        {{"history", "remove", "first"}, "编号"},
        {{"history", "remove"}, "编号"},
        {{"history", "join", "甲"}, "history join"},
        {{"history", "tidy"}, "tidy"},
        {{"history", "firms", "--db", "a", "--db", "b"}, "--db"},
        {{"strategy", project, "--row", "1", "--from", "80", "--to", "90", "--step", "1", "--rivals", "past"}, "--rivals"},
        {{"strategy", project, "--row", "1", "--from", "80", "--to", "90", "--step", "1", "--rivals", "history", "--spread", "5"},
         "--spread"},
        {{"strategy", project, "--row", "1", "--from", "80", "--to", "90", "--step", "1", "--db", "h.sqlite"}, "--db"},
        {{"strategy", project, "--row", "1", "--from", "80", "--to", "90", "--step", "1", "--cost", "-1"}, "--cost"},
        {{"strategy", project, "--row", "1", "--from", "80", "--to", "90", "--step", "1", "--cost", "1,5"}, "--cost"},
        {{"strategy", project, "--row", "1", "--from", "80", "--to", "90", "--step", "1", "--spread", "5", "--cost", "80",
          "--format", "csv"},
         "--cost"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCommand(c.args);
        // The last argument labels the failing case.
        EXPECT_EQ(result.status, kExitUsage) << c.args.back() << ": " << result.err;
        EXPECT_NE(result.err.find(c.names), std::string::npos) << c.names << ": " << result.err;
    }
}

TEST_F(HistoryCommand, TheStrategyDrawsRivalsFromTheHistoryAndWeighsOurCost) {
    const std::string project = buildExample("a");
    // Six past openings dated 2006/1/10 to 2006/6/10, each with every price lowered by i, so for i
    // = 2 a price of 90 becomes 88. Each is added to the history.
    for (int i = 0; i < 6; ++i) {
        buildExample("past" + std::to_string(i), [i](json& doc) {
            doc["texts"]["DateTimePicker1"] = "2006/" + std::to_string(i + 1) + "/10";
            for (json& row : doc["rows"]) row["cells"][1] = std::to_string(std::stoi(row["cells"][1].get<std::string>()) - i);
        });
        ASSERT_EQ(history({"add", dir.path("past" + std::to_string(i) + ".qtd"), "--db", db()}).status, 0);
    }
    // --draws 3000 sets the scenario count reported back, and --cost 70 is the cost used in each
    // quote's expected profit.
    const std::vector<std::string> args{"strategy", project, "--firm", "丙公司", "--from", "80", "--to", "94", "--step", "1",
                                        "--rivals", "history", "--db", db(), "--draws", "3000", "--seed", "9", "--cost", "70"};
    const CliResult result = runCommand(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const json out = result.json();
    EXPECT_EQ(out["scenarios"], 3000);
    EXPECT_EQ(out["rivals"]["tenders"], 6);
    EXPECT_EQ(out["rivals"]["upperLimit"], 95.0);
    EXPECT_EQ(out["rivals"]["rows"].size(), 5u);
    EXPECT_EQ(out["cost"], 70.0);
    double best = 0;
    std::string bestQuote;
    for (const json& q : out["quotes"]) {
        const double profit = q["expectedProfit"];
        // Expected profit is margin times the share of draws won first. A quote of 80 won in 1500
        // draws gives (80 - 70) * 1500 / 3000 = 5.
        EXPECT_NEAR(profit, (std::stod(q["quote"].get<std::string>()) - 70) * q["first"].get<double>() / 3000, 1e-9);
        // Only positive profits count, and >= hands ties to the later quote; bestProfit must name
        // the same quote.
        if (profit > 0 && profit >= best) {
            best = profit;
            bestQuote = q["quote"];
        }
    }
    ASSERT_FALSE(out["bestProfit"].is_null());
    EXPECT_EQ(out["bestProfit"]["quote"], bestQuote);
    // Without a reference price the project has no upper limit to draw around.
    const std::string bare = buildExample("bare", [](json& doc) { doc["texts"]["TxtBdj"] = ""; });
    // Only the project argument changes, so the refusal comes from the bare project alone.
    std::vector<std::string> bareArgs = args;
    bareArgs[1] = bare;
    const CliResult refused = runCommand(bareArgs);
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_NE(refused.err.find("最高投标限价"), std::string::npos) << refused.err;
}

}  // namespace
