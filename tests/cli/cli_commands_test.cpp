// The three commands end to end, in this process: files built by the command
// line, evaluated, saved and shown again.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli/project_texts.h"
#include "cli/usage.h"
#include "cli_test_support.h"
#include "storage/project_file.h"

using namespace bidsim::cli;
using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

// Every test starts from this worked example JSON, found through the test directory given by the
// build, and most tests edit a fresh parse of it.
const std::string kWorkedExample = std::string(BIDSIM_CLI_TEST_DIR) + "/worked_example.json";

// Each test gets its own TempDir, and buildFrom always writes project.json and project.qtd there,
// so a second build in one test overwrites the first and any path it returned earlier now names
// the newer file.
class CliCommands : public ::testing::Test {
protected:
    // Builds the worked example with one text changed (or left out when `value` is null).
    std::string buildExample(const char* name = nullptr, const json& value = nullptr) {
        // The example is parsed again on every call, so an edit made for one build never carries
        // into the next.
        json doc = json::parse(readFile(kWorkedExample));
        if (name) {
            // A null value erases the key, so build fills that text with the fresh project's
            // value, as BuildFillsWhatIsMissingFromAFreshProject checks.
            if (value.is_null()) doc["texts"].erase(name);
            else doc["texts"][name] = value;
        }
        // Returns the path of the built project file.
        return buildFrom(doc);
    }

    // Writes the document as JSON, runs the build command in process and returns the output path.
    // The checks are non-fatal, so a failed build lets the caller go on with a file that may not
    // exist, and its later failures show why.
    std::string buildFrom(const json& doc) {
        const std::string source = dir.path("project.json");
        const std::string target = dir.path("project.qtd");
        writeFile(source, doc.dump());
        // A successful build prints nothing on stdout and exits with status 0.
        const CliResult built = runCommand({"build", source, "-o", target});
        EXPECT_EQ(built.status, 0) << built.err;
        EXPECT_EQ(built.out, "");
        return target;
    }

    // Evaluates an unchanged worked example with any extra arguments after the file, expects
    // status 0 with an empty stderr, and parses stdout as the evaluated project.
    json evaluate(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"evaluate", buildExample()};
        args.insert(args.end(), extra.begin(), extra.end());
            const CliResult result = runCommand(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return result.json();
    }

    TempDir dir;
};

// Collects one cell from every row. The index follows the CSV header order firm, price, score,
// status, remark, mark, so 2 is score, 3 status and 5 mark. Every such cell must be a JSON string
// for the conversion to succeed.
std::vector<std::string> column(const json& project, int index) {
    std::vector<std::string> values;
    for (const json& row : project["rows"]) values.push_back(row["cells"][index]);
    return values;
}

}  // namespace

// Rows 1 and 5 are invalid, one above the limit price and one below the cost warning value, so
// they have no score. The others are scored, and marks name the first and second candidates.
TEST_F(CliCommands, WorkedExampleIsEvaluatedAsTheAnalyseButtonDoes) {
    const json p = evaluate();
    const json& texts = p["texts"];
    EXPECT_EQ(texts["TxtHightCost"], "95");
    EXPECT_EQ(texts["TxtMidCost"], "83.28");
    EXPECT_EQ(texts["TxtStandCost"], "89");
    EXPECT_EQ(texts["Txtmark"], "97.75");
    // Six rows, so every column has six entries, with an empty string where a cell is blank.
    EXPECT_EQ(column(p, 2), (std::vector<std::string>{"", "95.51", "97.75", "91.01", "", "91.01"}));
    EXPECT_EQ(column(p, 3), (std::vector<std::string>{"大于限定价，无效标", "第二中标候选人", "第一中标候选人", "",
                                                      "低于成本警戒值，无效标", ""}));
    EXPECT_EQ(column(p, 5), (std::vector<std::string>{"0", "Yes2", "Yes", "1", "0", "1"}));

    const json& rows = p["rows"];
    // Each row has a four-entry colour list, where null is an entry with no colour, and a
    // two-entry strike list.
    EXPECT_EQ(rows[0]["colors"], json::parse(R"(["#008000", "#008000", null, "#008000"])"));
    EXPECT_EQ(rows[0]["strike"], json::parse("[true, false]"));
    EXPECT_EQ(rows[1]["colors"], json::parse(R"(["#0000FF", "#0000FF", "#0000FF", "#0000FF"])"));
    EXPECT_EQ(rows[2]["colors"], json::parse(R"(["#FF0000", "#FF0000", "#FF0000", "#FF0000"])"));
    EXPECT_EQ(rows[3]["colors"], json::parse(R"(["#000000", "#000000", null, "#000000"])"));
    EXPECT_EQ(rows[3]["strike"], json::parse("[false, false]"));

    const json& run = p["run"];
    EXPECT_EQ(run["outcome"], "completed");
    // A completed run has no messages and nothing to focus.
    EXPECT_EQ(run["messages"], json::array());
    EXPECT_EQ(run["focus"], nullptr);
    EXPECT_EQ(run["Label23"], "商务标最高得分：");
    EXPECT_EQ(run["TxtMIdconst"], "4");
    // The chart has one point per scored row, and x is its 1-based row number. Rows at indexes 1,
    // 2, 3 and 5 give x values 2, 3, 4 and 6, with their scores as y.
    EXPECT_EQ(run["chart"], json::parse(R"([{"x": 2, "y": 95.51, "label": "90"}, {"x": 3, "y": 97.75, "label": "88"},
                                            {"x": 4, "y": 91.01, "label": "85"}, {"x": 6, "y": 91.01, "label": "91"}])"));
}

TEST_F(CliCommands, AwardRuleAndKFactorComeFromTheCommandLine) {
    // The options follow the file name. Under the lowest rule nothing is scored, and the first and
    // second candidates move to the rows at indexes 3 and 2.
    const json p = evaluate({"--award", "lowest", "--k", "0.9"});
    EXPECT_EQ(p["texts"]["TxtStandCost"], "80.1");  // 89 × 0.9
    EXPECT_EQ(p["texts"]["Txtmark"], "85");
    EXPECT_EQ(p["run"]["Label23"], "有效标最低报价");
    EXPECT_EQ(column(p, 2), (std::vector<std::string>(6, "")));  // no scoring under the lowest-price rule
    EXPECT_EQ(column(p, 5), (std::vector<std::string>{"0", "1", "Yes2", "Yes", "0", "1"}));
}

// The K factor and award rule can be stored in the project itself. Show reports them, and evaluate
// uses them when no option overrides them.
TEST_F(CliCommands, EvaluateUsesTheProjectsOwnKFactorAndAwardRule) {
    json doc = json::parse(readFile(kWorkedExample));
    doc["kFactor"] = "0.9";
    doc["award"] = "lowest";
    const std::string project = buildFrom(doc);

    const CliResult shown = runCommand({"show", project});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.json()["kFactor"], "0.9");
    EXPECT_EQ(shown.json()["award"], "lowest");

    // The summary format gives a flat JSON object with the base price, the caption and the two
    // settings in force.
    const CliResult own = runCommand({"evaluate", project, "--format", "summary"});
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.json()["basePrice"], "80.1");  // 89 × 0.9
    EXPECT_EQ(own.json()["awardCaption"], "有效标最低报价");
    EXPECT_EQ(own.json()["kFactor"], "0.9");
    EXPECT_EQ(own.json()["award"], "lowest");

    // Options given replace the project's own, each on its own.
    const CliResult k = runCommand({"evaluate", project, "--k", "1", "--format", "summary"});
    // Only K is replaced. The award rule stays the project's lowest, and the base price goes back
    // to 89 × 1.
    ASSERT_EQ(k.status, 0) << k.err;
    EXPECT_EQ(k.json()["basePrice"], "89");
    EXPECT_EQ(k.json()["award"], "lowest");
    // Only the award rule is replaced. K stays at the project's 0.9, so the base price is still
    // 80.1.
    const CliResult award = runCommand({"evaluate", project, "--award", "highest", "--format", "summary"});
    ASSERT_EQ(award.status, 0) << award.err;
    EXPECT_EQ(award.json()["basePrice"], "80.1");
    EXPECT_EQ(award.json()["awardCaption"], "商务标最高得分：");
}

// Each case must end with usage status 2, an empty stdout and its Chinese message somewhere in
// stderr. The cases are a value given both by a dedicated option and by --set, the same --set name
// twice, and standard-method options given to another method.
TEST_F(CliCommands, OptionsTheMethodDoesNotUseOrThatSetOneValueTwiceAreRefused) {
    const std::string file = buildExample();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--k", "0.9", "--set", "K=0.95"}, "--k 和 --set K 设的是同一个值"},
        {{"--award", "lowest", "--set", "awardRule=highest-score"}, "--award 和 --set awardRule 设的是同一个值"},
        {{"--set", "K=0.9", "--set", "K=0.95"}, "--set K 给出了两次"},
        {{"--method", "group-median", "--k", "0.9"}, "--k：评标办法 group-median 不用标准评标办法的K值"},
        {{"--method", "trimmed-mean", "--k", "0.9"}, "它自己的K值用 --set K=值 设定"},
        {{"--method", "group-median", "--award", "lowest"},
         "--award：评标办法 group-median 不用标准评标办法的中标原则"},
    };
    for (const Case& c : cases) {
        // The arguments are appended after the built file, the same way the evaluate helper does
        // it.
        std::vector<std::string> args{"evaluate", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult result = runCommand(args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

// The values given on the command line are written into the saved file and then reported by both
// evaluate and show.
TEST_F(CliCommands, KFactorAndAwardRuleSurviveSaveShowAndBuild) {
    const std::string saved = dir.path("saved.qtd");
    const json evaluated = evaluate({"--k", "0.97", "--award", "lowest", "--save", saved});
    EXPECT_EQ(evaluated["kFactor"], "0.97");
    const CliResult shown = runCommand({"show", saved});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.json()["kFactor"], "0.97");
    EXPECT_EQ(shown.json()["award"], "lowest");

    // show's output builds the same file again.
    const std::string rebuilt = buildFrom(shown.json());
    const CliResult again = runCommand({"show", rebuilt});
    EXPECT_EQ(again.out, shown.out);
    // Byte-for-byte equality, a stronger check than identical show output.
    EXPECT_EQ(readFile(rebuilt), readFile(saved));

    // A project of the standard K and award rule shows them too.
    const CliResult plain = runCommand({"show", buildExample()});
    EXPECT_EQ(plain.json()["kFactor"], "1");
    EXPECT_EQ(plain.json()["award"], "highest");
}

// A bad setting in the source JSON is a data error with status 1, not a usage error: a text that
// is not a number, a number where text is expected, or an unknown rule.
TEST_F(CliCommands, BuildRefusesAKFactorOrAwardRuleItCannotRead) {
    struct Case {
        const char* key;
        json value;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"kFactor", "abc", "kFactor: “abc”不是数值"},
        {"kFactor", 0.97, "kFactor: 应为文字"},
        {"award", "best", "award: 应为 \"highest\" 或 \"lowest\"，而不是“best”"},
    };
    for (const Case& c : cases) {
        // Each case starts from a clean parse, so exactly one key is wrong.
        json doc = json::parse(readFile(kWorkedExample));
        doc[c.key] = c.value;
        const std::string source = dir.path("bad.json");
        writeFile(source, doc.dump());
        const CliResult result = runCommand({"build", source, "-o", dir.path("bad.qtd")});
        EXPECT_EQ(result.status, 1) << c.key;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
}

TEST_F(CliCommands, EvaluateRefusesAKThatIsNoNumber) {
    const std::string project = buildExample();
    // The whole value must be a number, so a trailing ";1" refuses it rather than reading 0.95.
    const CliResult result = runCommand({"evaluate", project, "--k", "0.95;1"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--k 需要一个数，如 0.97，不是“0.95;1”"), std::string::npos) << result.err;
}

// Each failure names the file and then the reason after a full-width colon. The cases are a
// missing file, a file cut short inside its trailing texts and a file with a broken extra data
// block.
TEST_F(CliCommands, MissingAndDamagedProjectFilesAreNamedInChinese) {
    const std::string missing = dir.path("missing.qtd");
    const std::string cut = dir.path("cut.qtd");
    const std::string full = readFile(buildExample());
    // Dropping the last three bytes cuts into the trailing texts, and the message says which
    // text's length is incomplete.
    writeFile(cut, full.substr(0, full.size() - 3));
    const std::string badBlock = dir.path("bad-block.qtd");
    // Four extra bytes after a complete file start an extra data block whose length runs past the
    // end.
    writeFile(badBlock, full + "BSX1");
    struct Case {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {missing, "无法打开工程文件\"" + missing + "\"：文件不存在"},
        {cut, "无法打开工程文件\"" + cut + "\"：文件不完整，第 17 项工程文字的长度不全"},
        {badBlock, "无法打开工程文件\"" + badBlock + "\"：附加数据块已损坏：数据块的长度被截断"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCommand({"show", c.path});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
}

// Saving keeps texts and rows exactly as evaluated, but the run section is not stored, so show has
// no "run".
TEST_F(CliCommands, SaveWritesWhatShowReadsBack) {
    const std::string saved = dir.path("saved.qtd");
    const json evaluated = evaluate({"--save", saved});
    const CliResult shown = runCommand({"show", saved});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json p = shown.json();
    EXPECT_EQ(p["texts"], evaluated["texts"]);
    EXPECT_EQ(p["rows"], evaluated["rows"]);
    EXPECT_FALSE(p.contains("run"));
}

// Every stopped run exits with status 3 and still prints the project and saves it. Its single
// message also goes to stderr, and the chart stays empty. The three cases are an empty base price,
// no method chosen, and an arithmetic error.
TEST_F(CliCommands, RunsThatStopReportTheirMessagesAndExitThree) {
    struct Case {
        const char* text;
        json value;
        const char* outcome;
        const char* message;
        const char* caption;
        const char* icon;
        json focus;
    };
    const std::vector<Case> cases = {
        {"TxtBdj", nullptr, "ended", "标底价不能为空，请重新输入", "提示", "question", "TxtBdj"},
        {"CBoxNorm", "-1", "ended", "评标基准价计算方法不能为空，请重新选择", "提示", "question", "CBoxNorm"},
        // Rule 3 over four valid bids divides by zero: the general error report.
        {"CBoxNorm", "3", "error", nullptr, "汀朔模拟评标系统", "stop", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.value.dump());
        const std::string saved = dir.path("saved.qtd");
        // Removing any earlier file first means the existence check below proves that this run
        // wrote one.
        std::filesystem::remove(saved);
        const CliResult result = runCommand({"evaluate", buildExample(c.text, c.value), "--save", saved});
        ASSERT_EQ(result.status, 3) << result.err;
        EXPECT_TRUE(std::filesystem::exists(saved));
        // Stdout still carries the JSON project, even with status 3.
        const json run = result.json()["run"];
        EXPECT_EQ(run["outcome"], c.outcome);
        ASSERT_EQ(run["messages"].size(), 1u);
        // The message on stderr as well, so that a script can tell.
        EXPECT_EQ(result.err, "bidsim-cli: " + run["messages"][0]["text"].get<std::string>() + "\n");
        if (c.message) {
            EXPECT_EQ(run["messages"][0]["text"], c.message);
        } else {
            EXPECT_NE(run["messages"][0]["text"], "");  // the arithmetic error's own wording
        }
        EXPECT_EQ(run["messages"][0]["caption"], c.caption);
        EXPECT_EQ(run["messages"][0]["icon"], c.icon);
        // The focus is the name of the text to correct, or null for the general error.
        EXPECT_EQ(run["focus"], c.focus);
        EXPECT_EQ(run["chart"], json::array());
    }
}

// A price of only a space counts as empty. Focus is 1-based, so cell 1 of the row at index 2 gives
// row 3, column 2.
TEST_F(CliCommands, BidWithoutPriceFocusesItsPriceCell) {
    json doc = json::parse(readFile(kWorkedExample));
    doc["rows"][2]["cells"][1] = " ";
    const CliResult result = runCommand({"evaluate", buildFrom(doc)});
    ASSERT_EQ(result.status, 3) << result.err;
    const json run = result.json()["run"];
    EXPECT_EQ(run["outcome"], "ended");
    EXPECT_EQ(run["messages"][0]["text"], "投标单位：丙公司工程报价为空，请重新输入。");
    EXPECT_EQ(run["focus"], json::parse(R"({"row": 3, "col": 2})"));
}

// CSV output starts with a UTF-8 byte order mark, ends lines with CRLF and pads every row to six
// fields. A field with a comma or quote is wrapped in quotes, with inner quotes doubled.
TEST_F(CliCommands, CsvQuotesFirmNamesWithCommasAndQuotes) {
    const json doc = json::parse(R"({"rows": [{"cells": ["甲公司,\"总部\"", "90"]}, {"cells": ["乙公司"]}]})");
    const CliResult result = runCommand({"show", buildFrom(doc), "--format", "csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "\xEF\xBB\xBF"
              "firm,price,score,status,remark,mark\r\n"
              "\"甲公司,\"\"总部\"\"\",90,,,,\r\n"
              "乙公司,,,,,\r\n");
}

// An empty object builds a project whose texts are all at their fresh values and which has no
// rows.
TEST_F(CliCommands, BuildFillsWhatIsMissingFromAFreshProject) {
    const CliResult result = runCommand({"show", buildFrom(json::object())});
    ASSERT_EQ(result.status, 0) << result.err;
    const json p = result.json();
    const auto fresh = bidsim::storage::projectTexts(bidsim::storage::ProjectFields{});
    // The texts come in file order, each at the fresh project's value.
    const auto ordered = nlohmann::ordered_json::parse(result.out)["texts"];
    ASSERT_EQ(ordered.size(), fresh.size());
    std::size_t i = 0;
    for (const auto& [name, value] : ordered.items()) {
        EXPECT_EQ(name, kProjectTextNames[i]);
        EXPECT_EQ(value, fresh[i]) << name;
        ++i;
    }
    EXPECT_EQ(p["texts"]["CBoxCost"], "-1");
    EXPECT_EQ(p["texts"]["SpinDecimal"], "2");
    EXPECT_EQ(p["rows"], json::array());
}

TEST_F(CliCommands, ShowOutputBuildsTheSameProjectAgain) {
    json doc = json::parse(readFile(kWorkedExample));
    // The unusual colour forms are a hex value, null, a system index and "none", and each must
    // come back exactly as given.
    doc["rows"][0]["colors"] = json::parse(R"(["#123456", null, "system:5", "none"])");
    doc["rows"][0]["strike"] = json::parse("[false, true]");
    doc["rows"][1]["cells"] = json::parse(R"(["乙公司", "90", "1", "设为废标", "说明", "No"])");
    const CliResult first = runCommand({"show", buildFrom(doc)});
    ASSERT_EQ(first.status, 0) << first.err;
    const CliResult second = runCommand({"show", buildFrom(first.json())});
    ASSERT_EQ(second.status, 0) << second.err;
    // Show, build and show again are a fixed point: the second show matches the first character
    // for character.
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(first.json()["rows"][0]["colors"], doc["rows"][0]["colors"]);
    EXPECT_EQ(first.json()["rows"][0]["strike"], doc["rows"][0]["strike"]);
    EXPECT_EQ(first.json()["rows"][1]["cells"], doc["rows"][1]["cells"]);
}

// Status 1 means a file that cannot be read, parsed or written, or data in it that is wrong.
// Status 2 means wrong arguments. Stdout stays empty in every case.
TEST_F(CliCommands, ExitStatusSaysWhatWentWrong) {
    const std::string good = dir.path("good.json");
    writeFile(good, readFile(kWorkedExample));
    const std::string badJson = dir.path("bad.json");
    writeFile(badJson, "{\"rows\": [");
    const std::string badDate = dir.path("date.json");
    writeFile(badDate, R"({"texts": {"DateTimePicker1": "20.4.2007"}})");
    const std::string badRule = dir.path("rule.json");
    writeFile(badRule, R"({"texts": {"CBoxCost": "zero"}})");
    const std::string damaged = dir.path("damaged.qtd");
    // The explicit length keeps the embedded zero bytes, which would end a plain C string: four
    // leading bytes and then sixteen characters make 20.
    writeFile(damaged, std::string("\x10\x00\x00\x00garbage-garbage!", 20));
    const std::string missing = dir.path("missing.qtd");
    const std::string noFolder = dir.path("no-such-folder/out.qtd");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errorPart;
    };
    const std::vector<Case> cases = {
        {{"show", missing}, 1, missing},
        {{"evaluate", damaged}, 1, damaged},
        {{"build", badJson, "-o", dir.path("x.qtd")}, 1, "bad.json: 第 1 行第 11 列: 不是有效的 JSON 文本"},
        {{"build", badDate, "-o", dir.path("x.qtd")}, 1, "texts.DateTimePicker1: “20.4.2007”不是日期"},
        {{"build", badRule, "-o", dir.path("x.qtd")}, 1, "texts.CBoxCost: “zero”不是计算方法的序号"},
        {{"build", dir.path("none.json"), "-o", dir.path("x.qtd")}, 1, "none.json"},
        {{"build", good, "-o", noFolder}, 1, noFolder},
        {{}, 2, "没有给出命令\n用法见 bidsim-cli --help\n"},
        {{"show", good, "--format", "xml"}, 2, "“xml”\n用法见 bidsim-cli show --help\n"},
        {{"build", good}, 2, "-o"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCommand(c.args);
        std::string line;
        // Joins the arguments into one string, so a failure shows which command line it came from.
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(result.status, c.status) << line << result.err;
        EXPECT_NE(result.err.find(c.errorPart), std::string::npos) << line << result.err;
        EXPECT_EQ(result.out, "") << line;
    }
}

// Counts non-overlapping matches by restarting each search just past the previous match. The part
// must not be empty, or the search would not advance.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Each failure names the offending path exactly once, whether it is an input or an output.
TEST_F(CliCommands, ErrorsNameThePathOnce) {
    const std::string good = dir.path("good.json");
    writeFile(good, readFile(kWorkedExample));
    const std::string damaged = dir.path("damaged.qtd");
    writeFile(damaged, std::string("\x10\x00\x00\x00garbage-garbage!", 20));
    const std::string readOnly = dir.path("read-only.qtd");
    writeFile(readOnly, "old");
    // With only the owner read bit, the build below cannot overwrite the file.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string missing = dir.path("missing.qtd");
    const std::string noFolder = dir.path("no-such-folder/out.qtd");

    struct Case {
        std::vector<std::string> args;
        std::string path;
    };
    const std::vector<Case> cases = {
        {{"show", missing}, missing},
        {{"show", damaged}, damaged},
        {{"build", dir.path("none.json"), "-o", dir.path("x.qtd")}, dir.path("none.json")},
        {{"build", good, "-o", noFolder}, noFolder},
        {{"build", good, "-o", readOnly}, readOnly},
    };
    for (const Case& c : cases) {
        const CliResult result = runCommand(c.args);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(occurrences(result.err, c.path), 1u) << result.err;
    }
    // A failed build leaves the existing file as it was.
    EXPECT_EQ(readFile(readOnly), "old");
}

TEST_F(CliCommands, HelpGivesTheOverviewAndEachCommandItsOwn) {
    const CliResult overview = runCommand({"--help"});
    EXPECT_EQ(overview.status, 0);
    // The overview is exactly overviewText(), and both --help and help print it.
    EXPECT_EQ(overview.out, overviewText());
    EXPECT_EQ(overview.err, "");
    EXPECT_TRUE(overview.out.starts_with("用法：bidsim-cli COMMAND")) << overview.out.substr(0, 80);
    for (const char* part : {"show FILE.qtd", "evaluate FILE.qtd", "build PROJECT.json", "import TABLE", "export PROJECT.qtd",
                             "strategy FILE.qtd", "check FILE.qtd", "methods", "COMMAND --help", "--version",
                             "\n命令\n", "\n退出状态\n", "  2  用法有误", "  3  分析未得出结果"})
        EXPECT_NE(overview.out.find(part), std::string::npos) << part;
    EXPECT_EQ(runCommand({"help"}).out, overview.out);

    // Each command's help: its own forms, every option it takes under the 选项 heading, its output; no
    // other command's options, and no English sentence left in it.
    struct Case {
        const char* command;
        std::vector<const char*> options;
        std::vector<const char*> parts;
    };
    // Each command lists the options it must show and other text its help must contain.
    const Case cases[] = {
        {"show", {"--format json|csv"}, {"system:N", "字节顺序标记", "firm,price,score,status,remark,mark"}},
        {"evaluate",
         {"--k TEXT", "--award highest|lowest", "--save OUT.qtd", "--method ID|FILE.json", "--set NAME=VALUE",
          "--format json|csv|summary"},
         {"TxtMIdconst", "noResult", "评标基准价", "中标方式"}},
        {"build", {"-o OUT.qtd"}, {"\"texts\"", "新工程窗口"}},
        {"import",
         {"-o OUT.qtd", "--dry-run", "--into", "--append", "--sheet", "--table", "--header-row", "--firm-column",
          "--price-column", "--unit"},
         {"招标控制价", "万元"}},
        {"export", {"-o OUT"}, {"-o OUT.xlsx|OUT.csv", "评标表"}},
        {"strategy",
         {"--row N | --firm NAME", "--from A --to B --step S", "--k, --limit-reduction, --warning-reduction LIST",
          "--cost-rule, --norm-rule LIST", "--award highest|lowest", "--spread PCT", "--draws N", "--threads N",
          "--method ID|FILE.json", "--set NAME=VALUE", "--param NAME=LIST", "--format json|csv"},
         {"--seed S", "bestRanges", "中标候选人", "报价策略分析"}},
        {"check", {"--set NAME=VALUE", "--format json|csv|text"}, {"tailDigits", "twoConditions", "abnormallyLow", "报价分析"}},
        {"methods", {"--format text|json"}, {"BIDSIM_DATA_DIR", "评标办法"}},
    };
    // Help is asked for in three ways: COMMAND --help, -h after a file argument, and help COMMAND.
    // Each must start with the command's usage line and contain that line once.
    for (const Case& c : cases) {
        const std::string usage = std::string("用法：bidsim-cli ") + c.command;
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {c.command, "--help"}, {c.command, "x.qtd", "-h"}, {"help", c.command}}) {
            const CliResult help = runCommand(args);
            EXPECT_EQ(help.status, 0) << c.command;
            EXPECT_TRUE(help.out.starts_with(usage)) << help.out.substr(0, 80);
            EXPECT_EQ(occurrences(help.out, "用法：bidsim-cli"), 1u) << c.command;
        }
        const std::string text = runCommand({c.command, "--help"}).out;
        // Options are searched only after the options heading, each at the start of a line with a
        // two-space indent.
        const std::size_t options = text.find("\n选项\n");
        ASSERT_NE(options, std::string::npos) << c.command;
        for (const char* option : c.options)
            EXPECT_NE(text.find(std::string("\n  ") + option, options), std::string::npos) << c.command << ": " << option;
        for (const char* part : c.parts) EXPECT_NE(text.find(part), std::string::npos) << c.command << ": " << part;
        // Common English words checked to keep the help wholly Chinese.
        for (const char* english : {"usage:", "Options", " the ", " of ", " or "})
            EXPECT_EQ(text.find(english), std::string::npos) << c.command << ": " << english;
    }
    // --dry-run belongs to import and must not leak into strategy's help.
    EXPECT_EQ(runCommand({"strategy", "--help"}).out.find("--dry-run"), std::string::npos);
}

TEST_F(CliCommands, VersionIsTheProjectsOwn) {
    for (const char* option : {"--version", "-V"}) {
        const CliResult version = runCommand({option});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string("bidsim-cli ") + BIDSIM_PROJECT_VERSION + "\n");
        EXPECT_EQ(version.err, "");
    }
    // An extra argument after --version is a usage error.
    EXPECT_EQ(runCommand({"--version", "x"}).status, 2);
}

// A usage error is the message and one line that points to the command's help,
// not the whole synopsis; no English words in it.
TEST_F(CliCommands, AUsageErrorIsOneSentenceAndAPointerToTheHelp) {
    // The files named in most cases do not exist, so status 2 shows that arguments are checked
    // before any file is opened.
    struct Case {
        std::vector<std::string> args;
        std::string message;
        std::string help;
    };
    const Case cases[] = {
        {{}, "没有给出命令", "bidsim-cli --help"},
        {{"list"}, "没有命令“list”", "bidsim-cli --help"},
        {{"show"}, "show 需要给出文件 FILE.qtd", "bidsim-cli show --help"},
        {{"show", "a.qtd", "b.qtd"}, "多余的参数“b.qtd”", "bidsim-cli show --help"},
        {{"evaluate", "a.qtd", "--award", "best"}, "--award 只能是 highest", "bidsim-cli evaluate --help"},
        {{"evaluate", "a.qtd", "--sheet", "x"}, "evaluate 命令没有选项 --sheet", "bidsim-cli evaluate --help"},
        {{"evaluate", "a.qtd", "--k"}, "--k 缺少它的值", "bidsim-cli evaluate --help"},
        {{"build", "a.json"}, "build 需要 -o OUT.qtd", "bidsim-cli build --help"},
        {{"export", "a.qtd", "-o", "a.pdf"}, "export 写出的是 .xlsx 或 .csv 文件", "bidsim-cli export --help"},
        {{"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2"}, "strategy 需要 --step",
         "bidsim-cli strategy --help"},
        {{"strategy", "a.qtd", "--row", "0", "--from", "1", "--to", "2", "--step", "1"},
         "--row 需要 1 到 1000000 之间的整数，不是“0”", "bidsim-cli strategy --help"},
        {{"check", "a.qtd", "--set", "tailDigits=0"}, "tailDigits 应为 1 到 9 之间的整数，不是“0”", "bidsim-cli check --help"},
        {{"check", "a.qtd", "--set", "colour=red"}, "没有检查阈值“colour”", "bidsim-cli check --help"},
        {{"methods", "x"}, "多余的参数“x”", "bidsim-cli methods --help"},
        {{"evaluate", buildExample(), "--method", "nothing"}, "没有评标办法“nothing”", "bidsim-cli evaluate --help"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCommand(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "");
        // Exactly two lines: the message and the pointer to the help.
        EXPECT_EQ(occurrences(result.err, "\n"), 2u) << result.err;
        EXPECT_TRUE(result.err.starts_with("bidsim-cli: ")) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.err.ends_with("\n用法见 " + c.help + "\n")) << result.err;
        for (const char* english : {"usage", "takes", "needs", "unknown", "given", "Try"})
            EXPECT_EQ(result.err.find(english), std::string::npos) << result.err;
    }
}

// A file that is not there is told in one wording by every command, naming it.
TEST_F(CliCommands, AMissingFileIsToldInOneWording) {
    // One base name without a folder that exists. Each command adds its own extension, and export
    // writes into a folder that does not exist.
    const std::string missing = dir.path("nosuch");
    struct Case {
        std::vector<std::string> args;
        std::string path;
    };
    const Case cases[] = {
        {{"show", missing + ".qtd"}, missing + ".qtd"},
        {{"import", missing + ".csv", "--dry-run"}, missing + ".csv"},
        {{"build", missing + ".json", "-o", dir.path("x.qtd")}, missing + ".json"},
        {{"evaluate", buildExample(), "--method", missing + ".json"}, missing + ".json"},
        {{"export", buildExample(), "-o", dir.path("no-folder/x.xlsx")}, dir.path("no-folder/x.xlsx")},
    };
    for (const Case& c : cases) {
        const CliResult result = runCommand(c.args);
        EXPECT_EQ(result.status, 1) << result.err;
        // The quoted path followed by a full-width colon is the shared wording.
        EXPECT_NE(result.err.find("\"" + c.path + "\"："), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("无法"), std::string::npos) << result.err;
        EXPECT_EQ(occurrences(result.err, c.path), 1u) << result.err;
        for (const char* english : {"Cannot", "No such", "open file"})
            EXPECT_EQ(result.err.find(english), std::string::npos) << result.err;
    }
}
