// The candidates typed for a method's drawn parameter: read as the method
// reads a value, refused with the field and the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/method/method_values.h"
#include "evaluation/project_method.h"
#include "evaluation/method/standard_method.h"
#include "strategy/method_candidates.h"
#include "strategy/strategy_inputs.h"
#include "strategy/strategy_types.h"

using namespace bidsim;

namespace {

// A method with a number C in [0.5, 1.5], a word award and a table.
evaluation::MethodProgram sampleMethod() {
    // Parameter order fixes the indices the tests pass: C is 0, award 1 and table 2, and the
    // Opening below appends K as 3. C is drawn in [0.5, 1.5], so 2 and 9 fall outside it and 0.95
    // to 1.05 lie inside.
    evaluation::MethodProgram program;
    program.id = "sample";
    evaluation::MethodParameter c;
    c.name = "C";
    c.caption = "系数C";
    c.defaultValue = 1;
    c.low = 0.5;
    c.high = 1.5;
    c.drawn = true;
    evaluation::MethodParameter award;
    award.name = "award";
    award.kind = evaluation::ParameterKind::Word;
    // A word parameter's candidates come back as positions in this list: "closest" reads as 2 and
    // "score" as 0.
    award.words = {"score", "lowest", "closest"};
    award.defaultValue = 0;
    evaluation::MethodParameter table;
    table.name = "table";
    table.kind = evaluation::ParameterKind::Table;
    table.columns = 3;
    program.parameters = {c, award, table};
    return program;
}

// Each case gives the parameter index, the typed list and the numbers expected, in typed order. A
// from:to:step list runs inclusively, so 0.95:1.05:0.05 gives 0.95, 1.0 and 1.05. Full-width
// digits and points read as plain ones, and commas, semicolons and the enumeration comma all
// separate items. The vectors are compared exactly, so a range must yield the same doubles as
// those literals, not sums drifted by repeated steps.
TEST(MethodCandidates, ReadsNumbersAndWordsAsTheMethodDoes) {
    const evaluation::MethodProgram program = sampleMethod();
    const evaluation::MethodValues values = evaluation::defaultValuesOf(program);
    struct Case {
        std::size_t index;
        const char* list;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0, "0.95:1.05:0.05", {0.95, 1.0, 1.05}},
        {0, "０．９８、1", {0.98, 1.0}},
        {1, "closest, score", {2, 0}},
        {1, "lowest；closest", {1, 2}},
    };
    for (const Case& c : cases) {
        // No case here is refused, so the label passed last never shows.
        const auto drawn = strategy::drawnCandidates(program, values, c.index, c.list, "field");
        EXPECT_EQ(drawn.parameter, c.index) << c.list;
        EXPECT_EQ(drawn.values, c.expected) << c.list;
    }
}

// The label passed last opens every message, whichever parameter is asked for, and the reason
// follows it. The reasons are a whole item that is not a number ("1x" is not read as its leading
// 1), a number the parameter cannot take, a list left with no items once separators and blanks are
// dropped, a word not in the list, or any text at all for a table parameter.
TEST(MethodCandidates, RefusesNamingTheFieldAndTheText) {
    const evaluation::MethodProgram program = sampleMethod();
    const evaluation::MethodValues values = evaluation::defaultValuesOf(program);
    struct Case {
        std::size_t index;
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {0, "abc", "系数C候选：“abc”不是数值"},
        {0, "0.95;1x", "系数C候选：“1x”不是数值"},
        {0, "1,2", "系数C候选：不能取“2”"},
        {0, "  ", "系数C候选：候选值列表为空"},
        {1, "score,best", "系数C候选：不能取“best”"},
        {1, "、", "系数C候选：候选值列表为空"},
        {2, "[[0,0,0]]", "系数C候选：表格参数不能作为候选值抽取"},
    };
    for (const Case& c : cases) {
        try {
            strategy::drawnCandidates(program, values, c.index, c.list, "系数C候选");
            ADD_FAILURE() << c.list << " was taken";
        } catch (const strategy::StrategyError& e) {
            // Only a substring is required, so the message may carry more, such as the parameter
            // part checked in the next test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A number outside the range reads, so it is told apart from a bad form, and
// the parameter is named by its caption.
TEST(MethodCandidates, ANumberOutsideTheRangeIsToldAsSuch) {
    const evaluation::MethodProgram program = sampleMethod();
    const evaluation::MethodValues values = evaluation::defaultValuesOf(program);
    // The caption is taken from the program rather than repeated, and must be non-empty so that
    // the expected text names a real parameter.
    const std::string caption = program.parameters[0].caption;
    ASSERT_FALSE(caption.empty());
    try {
        strategy::drawnCandidates(program, values, 0, "1,2", "系数C候选");
        ADD_FAILURE() << "2 was taken";
    } catch (const strategy::StrategyRangeError& e) {
        EXPECT_NE(std::string(e.what()).find("参数“" + caption + "”：超出范围"), std::string::npos) << e.what();
    }
    EXPECT_THROW(strategy::drawnCandidates(program, values, 0, "1x", "系数C候选"), strategy::StrategyError);
    // StrategyRangeError is caught first because range refusals also reach a StrategyError
    // handler, as the "1,2" case above shows. This order is what tells a bad form apart from a
    // range.
    try {
        strategy::drawnCandidates(program, values, 0, "1x", "系数C候选");
    } catch (const strategy::StrategyRangeError&) {
        ADD_FAILURE() << "a bad form taken for a range";
    } catch (const strategy::StrategyError&) {
    }
}

}  // namespace

namespace {

using strategy::CandidateMethod;

// The methods of a tender that draws one of them: the standard one, the
// sample with C, and another that draws C and K too.
struct Opening {
    // A copy of the sample with a name, so it can be found by the id "sample" or by this name.
    std::shared_ptr<const evaluation::MethodProgram> sample = [] {
        evaluation::MethodProgram program = sampleMethod();
        program.name = "样例办法";
        return std::make_shared<const evaluation::MethodProgram>(std::move(program));
    }();
    std::shared_ptr<const evaluation::MethodProgram> other = [] {
        evaluation::MethodProgram program = sampleMethod();
        program.id = "other";
        program.name = "另一办法";
        // K is a copy of C under a new name and caption, so it keeps C's range and drawn flag.
        evaluation::MethodParameter k = program.parameters[0];
        k.name = "K";
        k.caption = "下浮系数K";
        program.parameters.push_back(k);
        return std::make_shared<const evaluation::MethodProgram>(std::move(program));
    }();
    evaluation::MethodCatalog catalog;
    evaluation::Parameters parameters;

    Opening() {
        // The standard, preset and user entries. The last field of the user entry, "{}", comes
        // back as the candidate's document in the test below.
        catalog.methods.push_back({evaluation::standardResolvedMethod().program, evaluation::MethodOrigin::Standard, {}, {}});
        catalog.methods.push_back({sample, evaluation::MethodOrigin::Preset, {}, {}});
        catalog.methods.push_back({other, evaluation::MethodOrigin::User, {}, "{}"});
        parameters.kFactor = "0.97";
    }
    // The project's own method is the sample with C set to 1.2 rather than its default 1.0, so a
    // test can tell the project's values from the defaults.
    CandidateMethod own() const {
        evaluation::MethodValues values = evaluation::defaultValuesOf(*sample);
        evaluation::setMethodValue(*sample, values, "C", "1.2");
        return {sample, values, {}};
    }
    CandidateMethod named(const std::string& item) const {
        return strategy::candidateMethodNamed(item, own(), parameters, catalog);
    }
    // Labels a setting or a list by its parameter name, so "K" becomes "K候选", the prefix the
    // refusals below look for.
    static std::string field(const std::string& name) { return name + "候选"; }
};

TEST(CandidateMethods, AnItemNamesAMethodByIdOrNameWithTheValuesItRunsWith) {
    const Opening opening;
    // The project's own keeps the project's values; another takes its defaults.
    EXPECT_EQ(opening.named("sample").values.numbers[0], 1.2);
    EXPECT_EQ(opening.named("样例办法").values.numbers[0], 1.2);
    const CandidateMethod other = opening.named("另一办法");
    EXPECT_EQ(other.program, opening.other);
    EXPECT_EQ(other.values.numbers[0], 1.0);
    EXPECT_EQ(other.document, "{}");
    // The standard method with the project's parameters.
    const CandidateMethod standard = opening.named("standard");
    EXPECT_TRUE(standard.standard());
    EXPECT_EQ(standard.values.numbers, evaluation::standardValuesOf(opening.parameters).numbers);
    try {
        opening.named("coastal-2031");
        ADD_FAILURE() << "an unknown method was taken";
    } catch (const strategy::StrategyInputError& e) {
        EXPECT_EQ(e.field(), strategy::InputField::Methods);
        // STREQ: the message must match whole, with nothing added around it.
        EXPECT_STREQ(e.what(), "评标办法候选：没有评标办法“coastal-2031”");
    }
}

TEST(CandidateMethods, AListIsDrawnForEveryMethodThatHasTheParameter) {
    const Opening opening;
    const std::vector<CandidateMethod> methods{opening.named("standard"), opening.named("sample"),
                                               opening.named("other")};
    // The first map holds settings, which become the method's values; the second holds lists,
    // which become drawn candidates, and each map gets its own labelling function. C is set to 0.9
    // and drawn from 0.95 and 1. K, which only other has, is drawn from 0.9 to 1 by 0.05.
    const auto drawn = strategy::methodCandidatesOf(methods, {{"C", "0.9"}}, Opening::field,
                                                    {{"C", "0.95,1"}, {"K", "0.9:1:0.05"}}, Opening::field);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[0].drawn.empty());  // the standard method takes its own lists
    ASSERT_EQ(drawn[1].drawn.size(), 1u);
    EXPECT_EQ(drawn[1].drawn[0].values, (std::vector<double>{0.95, 1}));
    EXPECT_EQ(drawn[1].values.numbers[0], 0.9);  // the setting
    ASSERT_EQ(drawn[2].drawn.size(), 2u);
    // K sits at index 3 of other's parameters, after C, award and table.
    EXPECT_EQ(drawn[2].drawn[1].parameter, 3u);
    EXPECT_EQ(drawn[2].drawn[1].values, (std::vector<double>{0.9, 0.95, 1}));
    // Combinations multiply the list lengths: 2 for sample, 2 × 3 = 6 for other.
    EXPECT_EQ(drawn[1].combinations() + drawn[2].combinations(), 2u + 6u);

    // The standard method alone with nothing named is the standard run.
    EXPECT_TRUE(strategy::methodCandidatesOf({methods[0]}, {}, Opening::field, {}, Opening::field).empty());
}

// Each case pairs methods, settings and lists with the start of the expected refusal. The cases
// are a name no method has, a standard method next to a list for K (its K comes from the K-value
// candidates), a setting out of range, a table parameter and a word outside the list.
TEST(CandidateMethods, NamesNoMethodCanTakeAreRefusedNamingTheField) {
    const Opening opening;
    const CandidateMethod standard = opening.named("standard");
    const CandidateMethod sample = opening.named("sample");
    struct Case {
        std::vector<CandidateMethod> methods;
        strategy::NamedTexts settings, lists;
        const char* message;
    };
    const Case cases[] = {
        {{sample}, {}, {{"K", "1"}}, "K候选：候选评标办法都没有参数“K”"},
        {{standard, sample}, {}, {{"K", "1"}}, "K候选：标准评标办法的参数在K值候选"},
        {{sample}, {{"C", "9"}}, {}, "C候选：不能取“9”"},
        {{sample}, {{"nothing", "1"}}, {}, "nothing候选：候选评标办法都没有参数“nothing”"},
        {{sample}, {}, {{"table", "1"}}, "table候选：表格参数不能作为候选值抽取"},
        {{sample}, {}, {{"award", "score,best"}}, "award候选：不能取“best”"},
    };
    for (const Case& c : cases) {
        try {
            strategy::methodCandidatesOf(c.methods, c.settings, Opening::field, c.lists, Opening::field);
            ADD_FAILURE() << c.message;
        } catch (const strategy::StrategyError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
