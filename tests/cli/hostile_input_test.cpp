// Hand-made hostile inputs of the command line: project documents for build
// and method files, each refused with a Chinese message naming the place,
// never a crash or a run the file drives without bound. (Their time and
// memory were measured by hand on the Release build.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/cli_error.h"
#include "cli/project_json.h"
#include "cli_test_support.h"

using namespace bidsim::cli;
using namespace bidsim::cli::test;
using nlohmann::json;

namespace {

const std::string kWorkedExample = std::string(BIDSIM_CLI_TEST_DIR) + "/worked_example.json";

std::string refusalOf(std::string_view text) {
    try {
        parseProjectJson(text, "p.json");
    } catch (const FileError& e) {
        return e.what();
    }
    return "accepted";
}

// A message of ours: no text of the JSON library, valid UTF-8 (so no byte of
// the input that broke it).
void expectOurSentence(const std::string& message) {
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    EXPECT_EQ(message.find("parse error"), std::string::npos) << message;
    EXPECT_TRUE(json::accept(json(message).dump(-1, ' ', false, json::error_handler_t::strict))) << message;
}

std::string deepArray(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(HostileProjectJson, DeepValuesAreRefusedAtTheirPlace) {
    // A method parameter nested 100,000 deep once crashed in the JSON library's writer.
    const std::string deep = R"({"method": {"id": "trimmed-mean", "parameters": {"table": )" + deepArray(100'000) + "}}}";
    EXPECT_EQ(refusalOf(deep), "p.json: 第 1 行第 " + std::to_string(59 + 253) + " 列: 列表和对象嵌套超过 256 层");
    // The ignored "run" object too, and a value within the bound is read and written back.
    EXPECT_EQ(refusalOf(R"({"run": )" + deepArray(300) + "}"), "p.json: 第 1 行第 264 列: 列表和对象嵌套超过 256 层");
    const ProjectDocument document = parseProjectJson(
        R"({"method": {"id": "trimmed-mean", "parameters": {"table": )" + deepArray(250) + "}}}", "p.json");
    ASSERT_TRUE(document.method);
    EXPECT_EQ(document.method->values[0].second, deepArray(250));
}

TEST(HostileProjectJson, RowsBeyondWhatAProjectHoldsAreRefusedBeforeTheyAreRead) {
    const auto rows = [](std::size_t count, const std::string& last) {
        std::string text = R"({"rows": [)";
        for (std::size_t i = 0; i + 1 < count; ++i) text += R"({"cells": ["甲", "90"]},)";
        return text + last + "]}";
    };
    EXPECT_EQ(parseProjectJson(rows(kMaxBidRows, "{}"), "p.json").rows.size(), kMaxBidRows);
    // The row past the bound is refused as it begins, whatever it holds (here it would not even parse).
    EXPECT_EQ(refusalOf(rows(kMaxBidRows + 1, "{\"cells\": [")),
              "p.json: rows: 超过了 65535 行（一个工程最多保存 65535 家投标单位）");
    // A million rows (42 MB once took 7 s and 637 MB before save refused them).
    EXPECT_EQ(refusalOf(rows(1'000'000, "{}")), "p.json: rows: 超过了 65535 行（一个工程最多保存 65535 家投标单位）");
    // A file beyond any project's document is refused by its size.
    EXPECT_EQ(refusalOf(std::string(kMaxProjectJsonBytes + 1, ' ')),
              "p.json: （文档）: 大小为 67108865 字节，超过了上限 64 MB");
    // Values kept at once outside the rows are bounded too.
    std::string wide = R"({"method": {"id": "x", "parameters": {"table": [)";
    for (int i = 0; i < 600'000; ++i) wide += "0,";
    EXPECT_EQ(refusalOf(wide + "0]}}}"), "p.json: method: 内容过多（超过 500000 个值）");
}

TEST(HostileProjectJson, FaultsAreOurOwnSentencesNamingThePlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a number past the double range", R"({"run": {"x": 1e309}})",
         "p.json: 第 1 行第 15 列: 数字 “1e309” 超出了可以计算的范围"},
        {"a byte that is no UTF-8", "{\"texts\": {\"TxtGcName\": \"\xFF\"}}", "p.json: 第 1 行第 26 列: 不是UTF-8编码（请把文件另存为UTF-8编码）"},
        {"a key given twice", R"({"texts": {}, "texts": {"TxtBdj": "9"}})", "p.json: texts: 出现了两次"},
        {"rows given twice", R"({"rows": [], "rows": [{}]})", "p.json: rows: 出现了两次"},
        {"a long unknown text name", R"({"texts": {")" + std::string(100, 'Q') + R"(": ""}})",
         "p.json: texts." + std::string(100, 'Q') + ": 不是工程文字的名称"},
        {"a cell longer than a cell holds", R"({"rows": [{"cells": ["", ")" + std::string(40'000, '9') + R"("]}]})",
         "p.json: rows[0].cells[1]: 文字有 40000 个字符，一个单元格最多只能保存 32763 个字符"},
    };
    for (const Case& c : cases) {
        const std::string refusal = refusalOf(c.text);
        EXPECT_EQ(refusal, c.message) << c.what;
        expectOurSentence(refusal);
    }
}

TEST(HostileProjectJson, TextsAProjectCannotHoldAreRefusedNamingTheField) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"CBoxNorm", "9", "p.json: texts.CBoxNorm: “9”不是计算方法的序号（0 到 5，-1 为未选）"},
        {"CBoxNorm", "-2", "p.json: texts.CBoxNorm: “-2”不是计算方法的序号（0 到 5，-1 为未选）"},
        {"CBoxNorm", "+3", "p.json: texts.CBoxNorm: “+3”不是计算方法的序号（0 到 5，-1 为未选）"},
        {"CBoxCost", "6", "p.json: texts.CBoxCost: “6”不是计算方法的序号（0 到 5，-1 为未选）"},
        {"CBoxCost", "", "p.json: texts.CBoxCost: “”不是计算方法的序号（0 到 5，-1 为未选）"},
        {"SpinDecimal", "9", "p.json: texts.SpinDecimal: “9”不是得分保留的小数位数（0 到 6）"},
        {"SpinDecimal", "2.5", "p.json: texts.SpinDecimal: “2.5”不是得分保留的小数位数（0 到 6）"},
        {"DateTimePicker1", "2007/2/30", "p.json: texts.DateTimePicker1: “2007/2/30”不是日期（年/月/日，如 2007/4/20）"},
    };
    for (const Case& c : cases) {
        const json document = {{"texts", {{c.field, c.text}}}};
        EXPECT_EQ(refusalOf(document.dump()), c.message);
    }
    // What a project holds is taken: no rule chosen, every rule, every number of decimals.
    for (const char* rule : {"-1", "0", "5"})
        EXPECT_EQ(refusalOf(json{{"texts", {{"CBoxNorm", rule}, {"CBoxCost", rule}}}}.dump()), "accepted");
    EXPECT_EQ(refusalOf(R"({"texts": {"SpinDecimal": "6", "DateTimePicker1": "2024-2-29"}})"), "accepted");
}

TEST(HostileProjectJson, BuildRefusesAndLeavesNoFile) {
    TempDir dir;
    json document = json::parse(readFile(kWorkedExample));
    document["texts"]["CBoxNorm"] = "9";
    writeFile(dir.path("bad.json"), document.dump());
    const CliResult result = runCommand({"build", dir.path("bad.json"), "-o", dir.path("bad.qtd")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("texts.CBoxNorm: “9”不是计算方法的序号"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path("bad.qtd")));
}

// The user's methods folder of this test alone.
class HostileMethodFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* previous = std::getenv("BIDSIM_DATA_DIR")) saved_ = previous;
        setenv("BIDSIM_DATA_DIR", dir.path("data").c_str(), 1);
        std::filesystem::create_directories(dir.path("data/methods"));
    }
    void TearDown() override {
        if (saved_) setenv("BIDSIM_DATA_DIR", saved_->c_str(), 1);
        else unsetenv("BIDSIM_DATA_DIR");
    }
    TempDir dir;

private:
    std::optional<std::string> saved_;
};

TEST_F(HostileMethodFiles, ADeepMethodInTheFolderIsListedAsRefusedAndTheRestRuns) {
    // Once every `methods` and `evaluate` crashed until the file was removed.
    std::string deep = R"({"id": "deep", "name": "n", "steps": [{"kind": "compose", "value": )";
    for (int i = 0; i < 100'000; ++i) deep += R"(["+", )";
    writeFile(dir.path("data/methods/deep.json"), deep);
    const std::string misspelt = readFile(std::string(BIDSIM_CLI_TEST_DIR) + "/../data/methods/central-average.json");
    std::string changed = misspelt;
    changed.replace(changed.find("\"aboveDeduction\""), 16, "\"aboveDeducton\"");
    writeFile(dir.path("data/methods/misspelt.json"), changed);

    const CliResult listed = runCommand({"methods"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.err.find("deep.json: 第 1 行第 " + std::to_string(68 + 6 * 253) + " 列: 列表和对象嵌套超过 256 层"),
              std::string::npos)
        << listed.err;
    EXPECT_NE(listed.err.find("misspelt.json: steps[5].aboveDeducton: 不是“score”步骤的键"), std::string::npos)
        << listed.err;
    EXPECT_NE(listed.out.find("trimmed-mean"), std::string::npos);
}

}  // namespace
