// The candidates typed for a method's drawn parameter: read as the method
// reads a value, refused with the field and the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/method_candidates.h"
#include "strategy/strategy_types.h"

using namespace bidsim;

namespace {

// A method with a number C in [0.5, 1.5], a word award and a table.
evaluation::MethodProgram sampleMethod() {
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
    award.words = {"score", "lowest", "closest"};
    award.defaultValue = 0;
    evaluation::MethodParameter table;
    table.name = "table";
    table.kind = evaluation::ParameterKind::Table;
    table.columns = 3;
    program.parameters = {c, award, table};
    return program;
}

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
        const auto drawn = strategy::drawnCandidates(program, values, c.index, c.list, "field");
        EXPECT_EQ(drawn.parameter, c.index) << c.list;
        EXPECT_EQ(drawn.values, c.expected) << c.list;
    }
}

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
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
