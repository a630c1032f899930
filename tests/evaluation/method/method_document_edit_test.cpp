// Editing a method document as JSON: each change reaches only its own key,
// text that does not read is refused with its place, and check() reads the
// result as the program does.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_document_edit.h"
#include "evaluation/method/standard_method.h"

namespace bidsim::evaluation {
namespace {

using nlohmann::ordered_json;

// Most tests read this hand-written fixture afresh, so no test's edits reach another.
const std::string kHandWritten = std::string(BIDSIM_TEST_METHODS_DIR) + "/band-mean.json";

// Throws instead of returning -1, so a missing name fails the test rather than becoming a huge
// index once cast to size_t.
int parameterIndexOf(const MethodProgram& program, const std::string& name) {
    const int index = program.parameterIndex(name);
    if (index < 0) throw std::runtime_error("no parameter " + name);
    return index;
}

TEST(MethodDocumentEdit, AHandWrittenFileKeepsWhatTheFormDoesNotShow) {
    const std::string original = readMethodText(kHandWritten);
    // The edit keeps the original text as its base and changes only the keys it is told to.
    MethodDocumentEdit edit(original);
    EXPECT_EQ(edit.id(), "band-mean");
    EXPECT_EQ(edit.name(), "区间平均×K（自编）");  // written with \u escapes
    ASSERT_EQ(edit.parameters().size(), 2u);
    EXPECT_EQ(edit.parameters()[0].defaultText, "[[0, 0, 0], [5, 1, 1]]");
    EXPECT_EQ(edit.parameters()[1].defaultText, "0.96");

    edit.setParameterDefault("K", "0.95");
    // Putting back the steps' own text must leave the document as it was, so any change found
    // below comes from the default alone.
    edit.replaceSteps(edit.stepsText());
    const ordered_json before = ordered_json::parse(original);
    const ordered_json after = ordered_json::parse(edit.text());
    // Same keys in the same order, the user's own note "_author" and "drawn"
    // and "range" included; only the default moved.
    std::vector<std::string> keysBefore, keysAfter;
    // ordered_json keeps keys in the order of the text, so these lists show whether any key moved.
    for (const auto& item : before.items()) keysBefore.push_back(item.key());
    for (const auto& item : after.items()) keysAfter.push_back(item.key());
    EXPECT_EQ(keysAfter, keysBefore);
    EXPECT_EQ(after["_author"], "造价部 张工");
    EXPECT_EQ(after["steps"], before["steps"]);
    // The only expected difference is the parameter's default, now stored as a JSON number.
    ordered_json expected = before;
    expected["parameters"][1]["default"] = 0.95;
    EXPECT_EQ(after, expected);
    // check() reads the edited text with the program's reader, so the new default must come
    // through as a number.
    EXPECT_DOUBLE_EQ(edit.check("band-mean.json").parameters[1].defaultValue, 0.95);
}

TEST(MethodDocumentEdit, EachChangeReachesItsOwnKey) {
    struct Case {
        const char* what;
        std::function<void(MethodDocumentEdit&)> change;
        const char* pointer;  // the key changed
        ordered_json value;   // its value afterwards; null: the key is gone
    };
    const Case cases[] = {
        {"name", [](auto& e) { e.setName("我的办法"); }, "/name", "我的办法"},
        {"description", [](auto& e) { e.setDescription("新的说明"); }, "/description", "新的说明"},
        {"formula lines", [](auto& e) { e.setFormula({"A = 平均值", "D = A × 0.97"}); }, "/formula",
         ordered_json::array({"A = 平均值", "D = A × 0.97"})},
        {"caption", [](auto& e) { e.setParameterCaption("K", "K值"); }, "/parameters/1/caption", "K值"},
        {"unit set", [](auto& e) { e.setParameterUnit("table", "家"); }, "/parameters/0/unit", "家"},
        {"a number default", [](auto& e) { e.setParameterDefault("K", " 0.975 "); }, "/parameters/1/default", 0.975},
        {"a table default", [](auto& e) { e.setParameterDefault("table", "[[0,0,0],[7,2,2]]"); },
         "/parameters/0/default", ordered_json::parse("[[0,0,0],[7,2,2]]")},
        {"a blank default is no value", [](auto& e) { e.setParameterDefault("K", "  "); }, "/parameters/1/default",
         nullptr},
        {"a copy", [](auto& e) { e.copyAs("band-mean-2", "区间平均（二）"); }, "/id", "band-mean-2"},
        {"steps", [](auto& e) { e.replaceSteps("[{\"kind\": \"validity\"},\n {\"kind\": \"award\"}]"); }, "/steps",
         ordered_json::parse(R"([{"kind": "validity"}, {"kind": "award"}])")},
    };
    // The document is parsed once; each case starts from its dump, so no case sees another's
    // change.
    const ordered_json original = ordered_json::parse(readMethodText(kHandWritten));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MethodDocumentEdit edit(original.dump());
        c.change(edit);
        const ordered_json after = ordered_json::parse(edit.text());
        // The JSON pointer addresses the changed key, for example the caption of the parameter at
        // index 1.
        const ordered_json::json_pointer key(c.pointer);
        ASSERT_TRUE(after.contains(key));
        EXPECT_EQ(after[key], c.value);
        // Everything else is as it was.
        ordered_json rest = after, originalRest = original;
        // Setting the changed key to null in both copies and comparing the rest shows that nothing
        // else moved.
        rest[key] = nullptr;
        originalRest[key] = nullptr;
        // copyAs also renames the method, so that key is set back before the comparison.
        if (std::string(c.what) == "a copy") rest["name"] = originalRest["name"];
        EXPECT_EQ(rest, originalRest);
    }
}

TEST(MethodDocumentEdit, AWordDefaultNeedsNoQuotesAndAnEmptyUnitGoes) {
    MethodDocumentEdit edit(readMethodText(std::string(BIDSIM_TEST_METHODS_DIR) + "/central-average.json"));
    // A word default is given bare, without JSON quotes.
    edit.setParameterDefault("percentStep", "linear");
    // An empty unit removes the unit key altogether; the check at the end shows it is gone from
    // the first parameter.
    edit.setParameterUnit("spread", "");
    const MethodProgram program = edit.check("central-average.json");
    const MethodParameter& step = program.parameters[static_cast<std::size_t>(parameterIndexOf(program, "percentStep"))];
    // A word is held as the double value of its enumerator.
    EXPECT_EQ(step.defaultValue, static_cast<double>(PercentStep::Linear));
    EXPECT_EQ(program.parameters[static_cast<std::size_t>(parameterIndexOf(program, "spread"))].unit, "");
    EXPECT_FALSE(ordered_json::parse(edit.text())["parameters"][0].contains("unit"));
    const std::vector<DeclaredParameter> declared = edit.parameters();
    // The third declared parameter lists its allowed words, and its default comes back as the
    // plain word.
    EXPECT_EQ(declared[2].words, (std::vector<std::string>{"ceil", "linear"}));
    EXPECT_EQ(declared[2].defaultText, "linear");
}

TEST(MethodDocumentEdit, TextThatDoesNotReadIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        const char* steps;
        JsonTextError::Fault fault;
        std::size_t line, column;
    };
    // The Chinese case counts characters, not bytes: the four CJK characters take columns 12 to
    // 15, so the stray "}" is at column 19. For 1E999, the place is column 38, the first digit of
    // the number.
    const Case cases[] = {
        {"a missing comma", "[\n  {\"kind\": \"validity\"}\n  {\"kind\": \"award\"}\n]", JsonTextError::Fault::Syntax,
         3, 3},
        {"an open list", "[\n  {\"kind\": \"validity\"},\n", JsonTextError::Fault::Syntax, 3, 1},
        {"Chinese before the fault counts as characters", "[{\"note\": \"去高去低\", }]", JsonTextError::Fault::Syntax, 1, 19},
        {"a number past the double range", "[\n  {\"kind\": \"validity\", \"floorRatio\": 1E999}]",
         JsonTextError::Fault::NumberTooLarge, 2, 38},
    };
    // Lists nested past the bound, as deep as a hostile file likes: refused at the bracket past it.
    const std::string deep = "[\n" + std::string(100'000, '[');
    // Each case starts from a fresh edit of the fixture, so one refusal cannot mask another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MethodDocumentEdit edit(readMethodText(kHandWritten));
        const std::string before = edit.text();
        try {
            edit.replaceSteps(c.steps);
            // Reaching this line means the text was accepted.
            ADD_FAILURE() << "taken";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.fault(), c.fault);
            EXPECT_EQ(e.place().line, c.line);
            EXPECT_EQ(e.place().column, c.column);
        }
        // A refused text must leave the document unchanged.
        EXPECT_EQ(edit.text(), before);  // a refused text changes nothing
    }
    MethodDocumentEdit edit(readMethodText(kHandWritten));
    try {
        edit.replaceSteps(deep);
        ADD_FAILURE() << "taken";
    } catch (const JsonTextError& e) {
        EXPECT_EQ(e.fault(), JsonTextError::Fault::TooDeep);
        EXPECT_EQ(e.place().line, 2u);
        EXPECT_EQ(e.place().column, kMaxJsonDepth);
        EXPECT_EQ(e.problem(), "列表和对象嵌套超过 256 层");
    }
    // A default value that nests too deep is refused saying so.
    try {
        // The same deep text given as a default is refused as an edit error, and the parse fault's
        // own sentence is kept inside its message.
        edit.setParameterDefault("table", deep);
        ADD_FAILURE() << "taken";
    } catch (const MethodEditError& e) {
        EXPECT_NE(std::string(e.what()).find("无法读取：列表和对象嵌套超过 256 层"), std::string::npos) << e.what();
    }
}

TEST(MethodDocumentEdit, RefusalsOfTheEditsAndOfTheCheck) {
    const std::string text = readMethodText(kHandWritten);
    // A JSON array is valid JSON but no document, so it fails as an edit error. A truncated text
    // fails earlier, as a JSON text error.
    EXPECT_THROW(MethodDocumentEdit("[1, 2]"), MethodEditError);
    EXPECT_THROW(MethodDocumentEdit("{\"id\": "), JsonTextError);
    MethodDocumentEdit edit(text);
    EXPECT_THROW(edit.setParameterCaption("C", "C值"), MethodEditError);  // not declared
    EXPECT_THROW(edit.setParameterDefault("K", "0,95"), MethodEditError);  // no value

    // Values that read as JSON but do not suit the method: check() names the key.
    struct Case {
        const char* what;
        std::function<void(MethodDocumentEdit&)> change;
        const char* message;
    };
    // These edits are taken as JSON; only check() finds that the values do not suit the method,
    // and it names the key.
    const Case cases[] = {
        {"a default outside its range", [](auto& e) { e.setParameterDefault("K", "1.2"); },
         "m.json: parameters[1].default: 超出范围 [0.9, 1]"},
        {"a word for a number", [](auto& e) { e.setParameterDefault("K", "\"high\""); },
         "m.json: parameters[1].default: 应为数值"},
        {"a table without row 0", [](auto& e) { e.setParameterDefault("table", "[[5, 1, 1]]"); },
         "m.json: parameters[0].default: 缺少 fromCount 为 0 的行"},
        {"steps that are no list", [](auto& e) { e.replaceSteps("{\"kind\": \"validity\"}"); },
         "m.json: steps: 应为计算步骤的列表"},
        {"an unknown rule", [](auto& e) { e.replaceSteps(R"([{"kind": "validity"},
            {"kind": "statistic", "rule": "middle", "of": "valid", "as": "D"}, {"kind": "score"}, {"kind": "award"}])"); },
         "m.json: steps[1].rule: “middle”不是 mean"},
        {"an id with a blank", [](auto& e) { e.copyAs("my method", "我的"); },
         "m.json: id: “my method”只能含字母"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MethodDocumentEdit changed(text);
        c.change(changed);
        try {
            changed.check("m.json");
            ADD_FAILURE() << "taken";
        } catch (const MethodFileError& e) {
            // rfind with position 0 is a prefix test, so a message may go on past the expected
            // text, for example with the rest of a list of allowed words.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(MethodDocumentEdit, StepsTextShowsOneStepALineAndReadsBack) {
    MethodDocumentEdit edit(readMethodText(kHandWritten));
    const std::string steps = edit.stepsText();
    // stepsText puts one step on each line after "[", indented by two blanks.
    EXPECT_EQ(steps.substr(0, steps.find('\n', 2) + 1),
              "[\n  {\"kind\": \"validity\", \"limitRule\": \"atOrAbove\"},\n");
    // Each step's place is its opening brace: line i + 2 and column 3, after the "[" line and two
    // blanks.
    const std::vector<TextPlace> places = stepPlaces(steps);
    ASSERT_EQ(places.size(), 6u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].line, i + 2);
        EXPECT_EQ(places[i].column, 3u);
    }
    // The copy takes the steps' own text back and must come out identical to the original edit.
    MethodDocumentEdit again(edit);
    again.replaceSteps(steps);
    EXPECT_EQ(again.text(), edit.text());
    // Places follow the text as typed: brackets and commas inside texts are no steps.
    const std::vector<TextPlace> typed = stepPlaces("[{\"as\": \"[,]\", \"v\": [1, 2]},\n\n   {\"kind\": \"award\"} ]");
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[1].line, 3u);
    EXPECT_EQ(typed[1].column, 4u);
}

TEST(MethodDocumentEdit, TheStandardMethodCopiesIntoAMethodOfItsOwn) {
    MethodDocumentEdit edit(standardMethodDocument());
    edit.copyAs("standard-copy", "标准办法（副本）");
    // The copy must pass check() under its new id and keep every step of the standard method.
    const MethodProgram program = edit.check("standard-copy.json");
    EXPECT_EQ(program.id, "standard-copy");
    EXPECT_EQ(program.steps.size(), standardMethod().steps.size());
}

// In these cases an id is the name in lower case, with each run of other characters turned into
// "-". A name that yields nothing, such as Chinese text or "--", falls back to the source id plus
// "-copy". A taken id gets "-2", "-3" and so on: "band-k-0-97" is taken, so "band-k-0-97-2" is
// given.
TEST(MethodDocumentEdit, SuggestedIdsComeFromTheNameOrTheSource) {
    struct Case {
        const char* name;
        const char* fromId;
        std::vector<std::string> taken;
        const char* id;
    };
    const Case cases[] = {
        {"Trimmed Mean 2026", "x", {}, "trimmed-mean-2026"},
        {"我的办法", "trimmed-mean", {}, "trimmed-mean-copy"},
        {"我的办法", "trimmed-mean", {"trimmed-mean-copy", "trimmed-mean-copy-2"}, "trimmed-mean-copy-3"},
        {"Band K 0.97", "lowest", {"band-k-0-97"}, "band-k-0-97-2"},
        {"区间平均×K（自编）", "band-mean", {"band-mean"}, "band-mean-copy"},
        {"--", "a", {}, "a-copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggestMethodId(c.name, c.fromId, c.taken), c.id);
    }
}

}  // namespace
}  // namespace bidsim::evaluation
