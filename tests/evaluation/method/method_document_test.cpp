// Reading method documents: a file written by hand, and the refusals that
// name the file, the place and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_json.h"
#include "evaluation/method/method_values.h"
#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

// This fixture is the hand-written method that the run test and the catalog test both use.
const std::string kFixture = std::string(BIDSIM_TEST_METHODS_DIR) + "/central-average.json";

TEST(MethodDocument, AHandWrittenFileRuns) {
    const MethodProgram program = readMethodFile(kFixture);
    EXPECT_EQ(program.id, "central-average");
    EXPECT_EQ(program.name, "中间区间平均法");
    ASSERT_EQ(program.formula.size(), 3u);
    // The parameter is looked up by name, so a reordered file still finds it.
    const MethodParameter& k = program.parameters[static_cast<std::size_t>(program.parameterIndex("K"))];
    EXPECT_TRUE(k.drawn);
    EXPECT_DOUBLE_EQ(k.defaultValue, 0.97);
    // Limit 1000, floor 800 drops 790. A = (900 + 950 + 1000 + 1150 ... ) see below.
    // Valid: 900, 950, 1000 → A = 950; window [902.5, 997.5] holds 950 only: B = 950; D = 921.5.
    // 950: d = 3.092783… → ceil 4 → 100 − 2 × 4 = 92; 900: d = −2.333… → −3 → 97.
    const auto run = testing::runMethod(program, {790, 900, 950, 1000});
    ASSERT_EQ(run.judgement.end, JudgementEnd::Completed);
    EXPECT_NEAR(run.judgement.basePrice, 921.5, 1e-9);
    EXPECT_EQ(run.judgement.verdicts[0], RowVerdict::BelowFloor);
    EXPECT_DOUBLE_EQ(run.judgement.scores[1], 97);
    EXPECT_DOUBLE_EQ(run.judgement.scores[2], 92);
    // 1000: d = 8.517… → 9 → 82.
    EXPECT_DOUBLE_EQ(run.judgement.scores[3], 82);
    // 900 scores 97 and 950 scores 92, so 900 comes first and 950 second.
    EXPECT_EQ(run.judgement.verdicts[1], RowVerdict::First);
    EXPECT_EQ(run.judgement.verdicts[2], RowVerdict::Second);
}

TEST(MethodDocument, RefusalsNameTheFileThePlaceAndTheFault) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"bad JSON", "{\n  \"id\": \"x\",\n  \"name\": }", "m.json: 第 3 行第 11 列: 不是有效的 JSON 文本"},
        {"a number past the double range", "{\n  \"id\": \"x\", \"rate\": 66E666666 }",
         "m.json: 第 2 行第 22 列: 数字 “66E666666” 超出了可以计算的范围"},
        {"no id", R"({"name": "n", "steps": []})", "m.json: （文档）: 缺少“id”"},
        {"an id with a blank", R"({"id": "a b", "name": "n", "steps": []})", "m.json: id: “a b”只能含字母、数字、- 和 _"},
        {"no steps", R"({"id": "x", "name": "n", "steps": []})", "m.json: steps: 应为计算步骤的列表"},
        {"unknown kind",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "magic"}, {"kind": "award"}]})",
         "m.json: steps[1].kind: “magic”不是 validity、trim"},
        {"no base price", R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "award"}]})",
         "m.json: steps[1]: 中标排序步骤在计分步骤之前"},
        {"a default outside its range",
         R"({"id": "x", "name": "n", "parameters": [{"name": "K", "caption": "K", "default": 3, "range": [0, 2]}],
             "steps": [{"kind": "validity"}]})",
         "m.json: parameters[0].default: 超出范围 [0, 2]"},
        {"a word not of the parameter",
         R"({"id": "x", "name": "n", "parameters": [{"name": "floor", "caption": "f", "words": ["none", "high"],
             "default": "none"}], "steps": []})",
         "m.json: parameters[0].words: “high”不是 floor 的可选词"},
        {"a count table without row 0",
         R"({"id": "x", "name": "n", "parameters": [{"name": "table", "caption": "t", "default": [[4, 1, 1]]}],
             "steps": []})",
         "m.json: parameters[0].default: 缺少 fromCount 为 0 的行"},
        {"an unknown figure",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "compose", "as": "D", "value": ["*", "A", 2]},
             {"kind": "score"}, {"kind": "award"}]})",
         "m.json: steps[1].value[1]: “A”既不是参数，也不是前面步骤算出的数"},
        {"a trim of an unknown set",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"},
             {"kind": "trim", "rule": "count-table", "from": "nowhere", "into": "b"}, {"kind": "award"}]})",
         "m.json: steps[1].from: 这一步之前没有集合“nowhere”"},
        {"an unknown trim rule",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"},
             {"kind": "trim", "rule": "count-tabel", "into": "b"}, {"kind": "award"}]})",
         "m.json: steps[1].rule: “count-tabel”不是 count-table、percent、window 或 series"},
        {"an unknown operator",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "compose", "as": "D", "value": ["^", 2, 2]},
             {"kind": "score"}, {"kind": "award"}]})",
         "m.json: steps[1].value[0]: “^”不是运算符（+ - * / min 或 max）"},
        {"words for an option that has none",
         R"({"id": "x", "name": "n", "parameters": [{"name": "K", "caption": "K", "words": ["a"], "default": "a"}],
             "steps": []})",
         "m.json: parameters[0].words: 只有可选词参数（limitRule、floor、tieAtCut、score、percentStep、awardRule、award）才有可选词"},
    };
    // Only the start of each message is compared, because some messages go on to list every
    // allowed word.
    for (const Case& c : cases) {
        try {
            readMethodDocument(c.text, "m.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const MethodFileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

TEST(MethodDocument, AnOptionADocumentLeavesOutTakesItsDocumentedDefault) {
    // A method of binary arithmetic gets no shared parameters: its curve's slopes
    // outside the points come from the option table (1 and −2), as they do for
    // every other method, not from a second list of defaults.
    const MethodProgram program = readMethodDocument(R"({"id": "x", "name": "n", "arithmetic": "binary",
        "parameters": [{"name": "points", "caption": "p", "default": [[-10, 80], [0, 100], [5, 80], [10, 65]]}],
        "steps": [{"kind": "validity"}, {"kind": "compose", "as": "D", "value": 1000},
                  {"kind": "score", "score": "curve"}, {"kind": "award"}]})",
                                                     "m.json");
    const auto run = testing::runMethod(program, {880, 1000, 1120}, {}, 2000);
    ASSERT_EQ(run.judgement.end, JudgementEnd::Completed);
    EXPECT_DOUBLE_EQ(run.judgement.scores[0], 78);  // −12 %: 80 − 1 × 2
    EXPECT_DOUBLE_EQ(run.judgement.scores[2], 61);  // +12 %: 65 − 2 × 2
}

// Values are set by parameter name from text and read back as the same text. Refusals here must
// match the whole message, not just its start.
TEST(MethodValues, SetByNameWithWordsNumbersAndTables) {
    const MethodProgram& program = testing::preset("trimmed-mean");
    MethodValues values = defaultValuesOf(program);
    setMethodValue(program, values, "K", "0.97");
    setMethodValue(program, values, "award", "closest");
    setMethodValue(program, values, "table", "[[0,0,0],[5,2,2]]");
    EXPECT_EQ(methodValueText(program, values, static_cast<std::size_t>(program.parameterIndex("K"))), "0.97");
    EXPECT_EQ(methodValueText(program, values, static_cast<std::size_t>(program.parameterIndex("award"))), "closest");
    EXPECT_EQ(methodValueText(program, values, static_cast<std::size_t>(program.parameterIndex("table"))),
              "[[0,0,0],[5,2,2]]");
    struct Bad {
        const char* name;
        const char* text;
        const char* message;
    };
    // The cases cover an unknown name, unreadable text, a value out of range, a word that is not
    // allowed and a table row of the wrong width.
    for (const Bad& bad : {Bad{"Q9", "1", "评标办法 trimmed-mean 没有参数 “Q9”"},
                           Bad{"K", "x", "参数“下浮系数K”的值“x”无法读取"},
                           Bad{"K", "5", "参数“下浮系数K”：超出范围 [0, 2]"},
                           Bad{"award", "best", "参数“中标候选人排序（award）”：“best”不是可选词 score、lowest、closest 之一"},
                           Bad{"table", "[[0,0]]", "参数“去高去低家数表 [起始家数, 去高, 去低]（table）”：每行应为 3 个数值"}}) {
        try {
            setMethodValue(program, values, bad.name, bad.text);
            ADD_FAILURE() << bad.name << "=" << bad.text << " accepted";
        } catch (const MethodValueError& e) {
            EXPECT_EQ(std::string(e.what()), bad.message);
        }
    }
}

// A good user file and a truncated one sit in the same folder; the truncated file is refused, and
// the good one loads anyway.
TEST(MethodCatalog, RefusesABadFileAndKeepsTheOthers) {
    const std::string folder = ::testing::TempDir() + "/methods-catalog";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kFixture, folder + "/a.json", std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream bad(folder + "/b.json");
        bad << "{ \"id\": ";
    }
    // Methods load from the built-in folder and then from the user folder, so the user's method
    // comes last in the list of 12.
    const MethodCatalog catalog = MethodCatalog::load(BIDSIM_METHODS_DIR, folder);
    ASSERT_EQ(catalog.methods.size(), 12u);
    EXPECT_EQ(catalog.methods.back().program->id, "central-average");
    EXPECT_EQ(catalog.methods.back().origin, MethodOrigin::User);
    ASSERT_EQ(catalog.refused.size(), 1u);
    EXPECT_NE(catalog.refused[0].find("b.json: 第 1 行第"), std::string::npos) << catalog.refused[0];
}

// A small method whose base price is `formula` (JSON text) and whose score
// step carries `scoreKeys` (more JSON keys, may be empty).
std::string methodWith(const std::string& formula, const std::string& scoreKeys = "") {
    return R"({"id": "x", "name": "n", "steps": [{"kind": "validity"},
        {"kind": "compose", "as": "D", "value": )" + formula + R"(},
        {"kind": "score")" + (scoreKeys.empty() ? "" : ", " + scoreKeys) + R"(}, {"kind": "award"}]})";
}

// ["+", ["+", ... ["+", 1, 1] ..., 1], 1] nested `levels` deep.
std::string nestedFormula(std::size_t levels) {
    // Each level adds six characters, `["+", `, in front, and ", 1]" behind. With levels = 2 the
    // text is ["+", ["+", 1, 1], 1].
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += "[\"+\", ";
    text += "1";
    for (std::size_t i = 0; i < levels; ++i) text += ", 1]";
    return text;
}

// Returns the refusal message, or "accepted", so each case compares a single string.
std::string refusalOf(const std::string& text) {
    try {
        readMethodDocument(text, "m.json");
    } catch (const MethodFileError& e) {
        return e.what();
    }
    return "accepted";
}

// Hand-made hostile documents: each is refused with a message naming the
// place, at once, whatever its size; none reaches a recursion or a loop the
// file can drive.
TEST(HostileMethodDocument, ADeepFormulaIsRefusedAtTheBracketPastTheBound) {
    // Once a crash (a recursion per level) and, at 10,000 levels, seconds of copying.
    for (std::size_t levels : {std::size_t{300}, std::size_t{100'000}}) {
        // Both depths are refused at the same column, which shows that reading stops at the bound
        // and does not depend on how much deeper the text goes.
        const std::string refusal = refusalOf(methodWith(nestedFormula(levels)));
        // The document, its steps, the step and 253 levels of the formula make 256; each level takes 6 characters.
        EXPECT_EQ(refusal, "m.json: 第 2 行第 " + std::to_string(49 + 6 * 253) + " 列: 列表和对象嵌套超过 256 层")
            << levels;
    }
    // Up to the bound a formula reads and runs.
    const MethodProgram program = readMethodDocument(methodWith(nestedFormula(253)), "m.json");
    // 253 operators and 254 ones, flattened, give 507 entries.
    EXPECT_EQ(program.steps[1].expression.size(), 2u * 253 + 1);
    // Deep nesting anywhere else is refused alike, and a fault of syntax before it is named first.
    EXPECT_EQ(refusalOf("{\"_note\": " + std::string(1000, '[')), "m.json: 第 1 行第 266 列: 列表和对象嵌套超过 256 层");
    // The "x" at column 8 is reported, even though deep nesting follows later in the text.
    EXPECT_EQ(refusalOf("{\"id\": x, \"n\": " + std::string(1000, '{')), "m.json: 第 1 行第 8 列: 不是有效的 JSON 文本");
}

TEST(HostileMethodDocument, AFileBeyondTheBoundIsRefusedUnread) {
    const std::string folder = ::testing::TempDir() + "/methods-large";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/large.json";
    {
        std::ofstream file(path, std::ios::binary);
        file << methodWith("1");
    }
    // 500 MB of blanks after a valid method: a sparse file, refused by its size before a byte is read.
    std::filesystem::resize_file(path, std::uintmax_t{500} << 20);
    try {
        readMethodFile(path);
        ADD_FAILURE() << "accepted";
    } catch (const MethodFileError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": （文档）: 大小为 524288000 字节，超过了评标办法文件的上限 4 MB");
    }
    // An empty built-in folder still gives one method, and the large file is refused.
    const MethodCatalog catalog = MethodCatalog::load("", folder);
    ASSERT_EQ(catalog.refused.size(), 1u);
    EXPECT_EQ(catalog.methods.size(), 1u);  // the standard method
    std::filesystem::remove_all(folder);
    // A text held in memory (a project's copy, the editor's) is bounded alike.
    EXPECT_TRUE(refusalOf(methodWith("1") + std::string(kMaxMethodDocumentBytes, ' ')).starts_with("m.json: （文档）: 大小为"));
}

TEST(HostileMethodDocument, JsonFaultsAreOurOwnSentencesWithoutTheBytesThatBrokeThem) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // 1e309 is beyond the largest double, about 1.8e308. The bad bytes start at column 50, just
    // after the opening quote at 49. The control character sits at column 51, after "a". The long
    // name is quoted only in part, ending in an ellipsis.
    const Case cases[] = {
        {"a number past the double range", methodWith("1e309"), "m.json: 第 2 行第 49 列: 数字 “1e309” 超出了可以计算的范围"},
        {"a byte that is no UTF-8", methodWith("\"\xFF\xFE\""), "m.json: 第 2 行第 50 列: 不是UTF-8编码（请把文件另存为UTF-8编码）"},
        {"a control character in a text", methodWith("\"a\x01\""), "m.json: 第 2 行第 51 列: 不是有效的 JSON 文本"},
        {"a long name is cut short", methodWith("\"" + std::string(5000, 'Q') + "\""),
         "m.json: steps[1].value: “QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ…”既不是参数，也不是前面步骤算出的数"},
        {"a type the reader did not expect", R"({"id": "x", "name": "n", "arithmetic": 1, "steps": [1]})",
         "m.json: arithmetic: 应为文字"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusalOf(c.text), c.message) << c.what;
}

TEST(HostileMethodDocument, KeysNoReaderAsksForAreRefusedNamingThePlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Document-level keys are checked only after the steps read. With empty steps the steps are
    // refused first; with real steps the unknown key "Formula" is named.
    const Case cases[] = {
        {"a misspelt option of a step", methodWith("1", R"("belowDeducton": 1)"),
         "m.json: steps[2].belowDeducton: 不是“score”步骤的键（备注请写在以“_”开头的键中）"},
        {"an option of another rule", R"({"id": "x", "name": "n", "steps": [{"kind": "validity"},
            {"kind": "trim", "rule": "window", "low": 1, "table": "table", "into": "w"},
            {"kind": "compose", "as": "D", "value": 1}, {"kind": "score"}, {"kind": "award"}]})",
         "m.json: steps[1].table: 不是“trim”步骤的键（备注请写在以“_”开头的键中）"},
        {"a key of the document", R"({"id": "x", "name": "n", "author": "张工", "steps": []})",
         "m.json: steps: 应为计算步骤的列表"},
        {"a key of the document, steps read", methodWith("1").insert(1, R"("Formula": [], )"),
         "m.json: Formula: 不是评标办法文件的键（备注请写在以“_”开头的键中）"},
        {"a key of a parameter", R"({"id": "x", "name": "n", "parameters": [{"name": "K", "caption": "K",
            "default": 1, "rnage": [0, 2]}], "steps": []})",
         "m.json: parameters[0].rnage: 不是参数的键（备注请写在以“_”开头的键中）"},
        {"a score curve of another name", methodWith("1", R"("curve": "linear")"),
         "m.json: steps[2].curve: “linear”只能是 standard"},
        {"an award rule of another name", methodWith("1").replace(methodWith("1").find(R"({"kind": "award"})"), 17,
                                                                  R"({"kind": "award", "rule": "lowest"})"),
         "m.json: steps[3].rule: “lowest”只能是 standard"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusalOf(c.text), c.message) << c.what;
    // Notes of the writer's own begin with "_", anywhere.
    EXPECT_EQ(refusalOf(methodWith("1", R"("_why": "按招标文件第3条")").insert(1, R"("_author": "张工", )")), "accepted");
}

TEST(HostileMethodDocument, ATableIsBoundedAndCheckedInOnePass) {
    const MethodProgram& program = testing::preset("trimmed-mean");
    MethodValues values = defaultValuesOf(program);
    // Each row is [i, 1, 1], except the row at repeatedAt, which takes fromCount 1 and so repeats
    // row 1. Setting repeatedAt to rows gives no repeat.
    const auto countTable = [](std::size_t rows, std::size_t repeatedAt) {
        std::string text = "[";
        for (std::size_t i = 0; i < rows; ++i)
            text += (i ? ",[" : "[") + std::to_string(i == repeatedAt ? 1 : i) + ",1,1]";
        return text + "]";
    };
    // Every count a project can hold: taken (once minutes of pairwise comparisons).
    setMethodValue(program, values, "table", countTable(kMaxMethodTableRows, kMaxMethodTableRows));
    EXPECT_EQ(values.tables[static_cast<std::size_t>(program.parameterIndex("table"))].size(), kMaxMethodTableRows);
    const auto refusal = [&](const std::string& text) {
        try {
            setMethodValue(program, values, "table", text);
        } catch (const MethodValueError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // With its last row repeating fromCount 1, the same table is refused and the repeat is named.
    EXPECT_EQ(refusal(countTable(kMaxMethodTableRows, kMaxMethodTableRows - 1)), "参数“去高去低家数表 [起始家数, 去高, 去低]（table）”：fromCount 1 出现了两次");
    // 100000 rows exceed the bound of 65536 rows.
    EXPECT_EQ(refusal(countTable(100'000, 100'000)), "参数“去高去低家数表 [起始家数, 去高, 去低]（table）”：有 100000 行，超过了表格的上限 65536 行");
    // Deeply nested text given as a table is refused for its depth; the message quotes the start
    // of the text and gives the depth reason.
    EXPECT_TRUE(refusal(nestedFormula(100'000)).starts_with("参数“去高去低家数表 [起始家数, 去高, 去低]（table）”的值“[\"+\", [\"+\""));
    EXPECT_NE(refusal(nestedFormula(100'000)).find("无法读取：列表和对象嵌套超过 256 层"), std::string::npos);
}

}  // namespace
}  // namespace bidsim::evaluation
