// Reading method documents: a file written by hand, and the refusals that
// name the file, the place and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "evaluation/method_catalog.h"
#include "evaluation/method_document.h"
#include "evaluation/method_values.h"
#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

// The hand-written fixture is used twice: the first test reads it directly, and the catalog test
// copies it into a temporary user folder as a.json.
const std::string kFixture = std::string(BIDSIM_TEST_METHODS_DIR) + "/central-average.json";

TEST(MethodDocument, AHandWrittenFileRuns) {
    // readMethodFile reads the file from disk and must produce the same program that
    // readMethodDocument would build from its text, so the checks below cover both the parsing and
    // the expected content.
    const MethodProgram program = readMethodFile(kFixture);
    EXPECT_EQ(program.id, "central-average");
    EXPECT_EQ(program.name, "中间区间平均法");
    ASSERT_EQ(program.formula.size(), 3u);
    // parameterIndex returns a signed index, which is cast before indexing parameters; the test
    // relies on K being present in the fixture.
    const MethodParameter& k = program.parameters[static_cast<std::size_t>(program.parameterIndex("K"))];
    EXPECT_TRUE(k.drawn);
    EXPECT_DOUBLE_EQ(k.defaultValue, 0.97);
    // Limit 1000, floor 800 drops 790. A = (900 + 950 + 1000 + 1150 ... ) see below.
    // Valid: 900, 950, 1000 → A = 950; window [902.5, 997.5] holds 950 only: B = 950; D = 921.5.
    // 950: d = 3.092783… → ceil 4 → 100 − 2 × 4 = 92; 900: d = −2.333… → −3 → 97.
    const auto run = testing::runMethod(program, {790, 900, 950, 1000});
    // This is asserted rather than expected because the checks that follow index into scores and
    // verdicts, which are only meaningful on a completed run.
    ASSERT_EQ(run.judgement.end, JudgementEnd::Completed);
    // 921.5 is B × K = 950 × 0.97, where K is the default of 0.97 checked above.
    EXPECT_NEAR(run.judgement.basePrice, 921.5, 1e-9);
    // 790 lies under the floor of 800, so it gets this verdict and takes no part in the average A.
    EXPECT_EQ(run.judgement.verdicts[0], RowVerdict::BelowFloor);
    EXPECT_DOUBLE_EQ(run.judgement.scores[1], 97);
    EXPECT_DOUBLE_EQ(run.judgement.scores[2], 92);
    // 1000: d = 8.517… → 9 → 82.
    EXPECT_DOUBLE_EQ(run.judgement.scores[3], 82);
    // Candidates follow the scores: 900 has the highest score (97) and comes first, and 950 (92)
    // comes second; 1000 (82) gets neither verdict.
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
        {"bad JSON", "{\n  \"id\": \"x\",\n  \"name\": }", "m.json: line 3, column 11: not valid JSON"},
        {"a number past the double range", "{\n  \"id\": \"x\", \"rate\": 66E666666 }",
         "m.json: line 2, column 22: the number 66E666666 is too large"},
        {"no id", R"({"name": "n", "steps": []})", "m.json: (document): needs \"id\""},
        {"an id with a blank", R"({"id": "a b", "name": "n", "steps": []})", "m.json: id: \"a b\" may hold only"},
        {"no steps", R"({"id": "x", "name": "n", "steps": []})", "m.json: steps: needs a list of steps"},
        {"unknown kind",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "magic"}, {"kind": "award"}]})",
         "m.json: steps[1].kind: \"magic\" is not"},
        {"no base price", R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "award"}]})",
         "m.json: steps[1]: comes before the score step"},
        {"a default outside its range",
         R"({"id": "x", "name": "n", "parameters": [{"name": "K", "caption": "K", "default": 3, "range": [0, 2]}],
             "steps": [{"kind": "validity"}]})",
         "m.json: parameters[0].default: lies outside [0, 2]"},
        {"a word not of the parameter",
         R"({"id": "x", "name": "n", "parameters": [{"name": "floor", "caption": "f", "words": ["none", "high"],
             "default": "none"}], "steps": []})",
         "m.json: parameters[0].words: \"high\" is not a word of floor"},
        {"a count table without row 0",
         R"({"id": "x", "name": "n", "parameters": [{"name": "table", "caption": "t", "default": [[4, 1, 1]]}],
             "steps": []})",
         "m.json: parameters[0].default: needs a row with fromCount 0"},
        {"an unknown figure",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"}, {"kind": "compose", "as": "D", "value": ["*", "A", 2]},
             {"kind": "score"}, {"kind": "award"}]})",
         "m.json: steps[1].value[1]: \"A\" is neither a parameter nor a figure set before"},
        {"a trim of an unknown set",
         R"({"id": "x", "name": "n", "steps": [{"kind": "validity"},
             {"kind": "trim", "rule": "count-table", "from": "nowhere", "into": "b"}, {"kind": "award"}]})",
         "m.json: steps[1].from: no set \"nowhere\" comes before this step"},
    };
    for (const Case& c : cases) {
        try {
            // The second argument only names the source in messages, which is why every expected
            // message begins with "m.json:".
            readMethodDocument(c.text, "m.json");
            // This line is reached only if the document was accepted without throwing.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const MethodFileError& e) {
            // rfind with position 0 is a prefix test, so a message may continue past the expected
            // text, as after "may hold only".
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

TEST(MethodValues, SetByNameWithWordsNumbersAndTables) {
    const MethodProgram& program = testing::preset("trimmed-mean");
    // Starting from the defaults means each setMethodValue call below changes only the parameter
    // it names.
    MethodValues values = defaultValuesOf(program);
    setMethodValue(program, values, "K", "0.97");
    setMethodValue(program, values, "award", "closest");
    setMethodValue(program, values, "table", "[[0,0,0],[5,2,2]]");
    EXPECT_EQ(methodValueText(program, values, static_cast<std::size_t>(program.parameterIndex("K"))), "0.97");
    EXPECT_EQ(methodValueText(program, values, static_cast<std::size_t>(program.parameterIndex("award"))), "closest");
    // The table comes back as compact JSON with no spaces, matching the text it was set from, so
    // the value round-trips.
    EXPECT_EQ(methodValueText(program, values, static_cast<std::size_t>(program.parameterIndex("table"))),
              "[[0,0,0],[5,2,2]]");
    struct Bad {
        const char* name;
        const char* text;
        const char* message;
    };
    // Unlike the document refusals, these messages must match in full. The same values object is
    // reused across all the bad cases.
    for (const Bad& bad : {Bad{"Q9", "1", "method trimmed-mean has no parameter Q9"},
                           Bad{"K", "x", "parameter K: \"x\" is not a value"},
                           Bad{"K", "5", "parameter K lies outside [0, 2]"},
                           Bad{"award", "best", "parameter award \"best\" is not one of score, lowest, closest"},
                           Bad{"table", "[[0,0]]", "parameter table needs rows of 3 numbers"}}) {
        try {
            setMethodValue(program, values, bad.name, bad.text);
            ADD_FAILURE() << bad.name << "=" << bad.text << " accepted";
        } catch (const MethodValueError& e) {
            EXPECT_EQ(std::string(e.what()), bad.message);
        }
    }
}

TEST(MethodCatalog, RefusesABadFileAndKeepsTheOthers) {
    // TempDir may persist between runs: create_directories accepts an existing folder, and
    // overwrite_existing lets the copy replace an a.json left by an earlier run.
    const std::string folder = ::testing::TempDir() + "/methods-catalog";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kFixture, folder + "/a.json", std::filesystem::copy_options::overwrite_existing);
    {
        // The inner scope closes the stream so the truncated JSON is on disk before the catalog
        // loads it.
        std::ofstream bad(folder + "/b.json");
        bad << "{ \"id\": ";
    }
    // The first argument is the shipped methods folder and the second is the user folder holding
    // a.json and b.json.
    const MethodCatalog catalog = MethodCatalog::load(BIDSIM_METHODS_DIR, folder);
    // The count includes a.json, while b.json is kept out of the list and reported in refused
    // instead.
    ASSERT_EQ(catalog.methods.size(), 12u);
    // User methods come after the shipped ones, so the good user file is the last entry.
    EXPECT_EQ(catalog.methods.back().program->id, "central-average");
    EXPECT_EQ(catalog.methods.back().origin, MethodOrigin::User);
    ASSERT_EQ(catalog.refused.size(), 1u);
    // A catalog refusal carries the same file name and JSON place as a document error.
    EXPECT_NE(catalog.refused[0].find("b.json: line 1, column"), std::string::npos) << catalog.refused[0];
}

}  // namespace
}  // namespace bidsim::evaluation
