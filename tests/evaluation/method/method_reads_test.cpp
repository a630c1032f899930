// Which values a method's run reads: the parameters its steps read with given
// values, and the options its steps fix. A parameter said to be unread must
// change nothing in any run; the hand-written method fixes its floor and
// deductions in its steps.
#include <gtest/gtest.h>

#include <cmath>

#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_reads.h"
#include "evaluation/method/score_read_back.h"
#include "evaluation/method/standard_method.h"
#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

using testing::preset;
using testing::presets;

// The hand-written method is read from the test methods directory once, on the first call, and the
// same program is returned after that.
const MethodProgram& centralAverage() {
    static const MethodProgram program = readMethodDocument(
        readMethodText(std::string(BIDSIM_TEST_METHODS_DIR) + "/central-average.json"), "central-average.json");
    return program;
}

// True when the method's run reads the parameter named. A name the program lacks gives a negative
// index, which the cast turns into a huge one, so at() throws rather than answering.
bool reads(const MethodProgram& program, const MethodReads& r, const std::string& name) {
    return r.parameters.at(static_cast<std::size_t>(program.parameterIndex(name))) != 0;
}

// The steps of central-average set floor, floorRatio, the deductions and minScore themselves, so
// those parameters count as unread, and each shows up as a fixed option with the value its step
// gives it.
TEST(MethodReads, TheHandWrittenMethodFixesItsFloorAndDeductionsInItsSteps) {
    const MethodProgram& program = centralAverage();
    const MethodReads r = methodReads(program, defaultValuesOf(program));
    for (const char* name : {"spread", "K", "percentStep", "award", "limitRule", "score", "fullScore", "scoreDecimals"})
        EXPECT_TRUE(reads(program, r, name)) << name;
    for (const char* name : {"floor", "floorRatio", "aboveDeduction", "belowDeduction", "minScore", "points", "leftSlope"})
        EXPECT_FALSE(reads(program, r, name)) << name;
    struct Fixed {
        const char* name;
        double value;
    };
    // A word option's value is the position of its word, so FloorRule::Ratio is compared as a
    // double.
    for (const Fixed& f : {Fixed{"floor", static_cast<double>(FloorRule::Ratio)}, Fixed{"floorRatio", 80},
                           Fixed{"aboveDeduction", 2}, Fixed{"belowDeduction", 1}, Fixed{"minScore", 60}}) {
        const FixedOption* fixed = fixedOptionNamed(r, f.name);
        ASSERT_NE(fixed, nullptr) << f.name;
        EXPECT_EQ(fixed->value, f.value) << f.name;
    }
    // The step fields give the steps that fix these options. Spread is read with its given value,
    // so it has no fixed option.
    EXPECT_EQ(fixedOptionNamed(r, "floor")->kind, ParameterKind::Word);
    EXPECT_EQ(fixedOptionNamed(r, "floor")->step, 0u);
    EXPECT_EQ(fixedOptionNamed(r, "aboveDeduction")->step, 5u);
    EXPECT_EQ(fixedOptionNamed(r, "spread"), nullptr);
}

// unreadUnder holds the setting that switches a parameter off, such as "floor=none", and is empty
// when the parameter is read. The cases with no settings show that the defaults are floor none and
// score two-slope.
TEST(MethodReads, AWordParameterDecidesWhichOthersAreRead) {
    const MethodProgram& program = preset("group-median");
    struct Case {
        std::vector<std::pair<const char*, const char*>> settings;
        const char* name;
        bool read;
        const char* under;
    };
    const Case cases[] = {
        {{}, "floorRatio", false, "floor=none"},
        {{{"floor", "warning"}}, "floorRatio", false, "floor=warning"},
        {{{"floor", "ratio"}}, "floorRatio", true, ""},
        {{}, "leftSlope", false, "score=two-slope"},
        {{}, "points", false, "score=two-slope"},
        {{{"score", "curve"}}, "points", true, ""},
        {{{"score", "curve"}}, "leftSlope", true, ""},
        {{{"score", "curve"}}, "aboveDeduction", false, "score=curve"},
        {{{"score", "ratio"}}, "fullScore", true, ""},
        {{{"score", "ratio"}}, "percentStep", false, "score=ratio"},
        {{}, "C", true, ""},
    };
    for (const Case& c : cases) {
        MethodValues values = defaultValuesOf(program);
        for (const auto& [name, text] : c.settings) setMethodValue(program, values, name, text);
        const MethodReads r = methodReads(program, values);
        const auto index = static_cast<std::size_t>(program.parameterIndex(c.name));
        EXPECT_EQ(r.parameters.at(index) != 0, c.read) << c.name;
        EXPECT_EQ(r.unreadUnder.at(index), c.under) << c.name;
    }
}

// With the award set to lowest price, every parameter of the standard method must be read, so none
// of them can be marked unread.
TEST(MethodReads, TheStandardMethodReadsEveryValueThePageKeeps) {
    const MethodProgram& program = standardMethod();
    Parameters parameters;
    parameters.awardRule = AwardRule::LowestPrice;
    const MethodReads r = methodReads(program, standardValuesOf(parameters));
    for (const MethodParameter& p : program.parameters) EXPECT_TRUE(reads(program, r, p.name)) << p.name;
}

// Runs that differ in an unread parameter must not differ at all.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Rows that were not scored are skipped, so their score slots are not compared. The figures sit in
// the values after the parameter slots, as in MethodRun::figure.
void expectSameRun(const MethodProgram& program, const Judgement& a, const Judgement& b, const std::string& what) {
    ASSERT_EQ(a.end, b.end) << what;
    EXPECT_EQ(a.verdicts, b.verdicts) << what;
    EXPECT_EQ(a.scored, b.scored) << what;
    EXPECT_EQ(a.averaged, b.averaged) << what;
    for (std::size_t i = 0; i < a.scores.size(); ++i) {
        if (a.scored[i]) {
            EXPECT_TRUE(sameNumber(a.scores[i], b.scores[i])) << what << " row " << i;
        }
    }
    EXPECT_TRUE(sameNumber(a.basePrice, b.basePrice)) << what;
    EXPECT_TRUE(sameNumber(a.awardFigure, b.awardFigure)) << what;
    for (std::size_t slot = program.parameters.size(); slot < a.values.size(); ++slot)
        EXPECT_TRUE(sameNumber(a.values[slot], b.values[slot])) << what << " figure " << slot;
}

// Other values of parameter `index` than the one it has: every other word, a
// changed number, another table.
std::vector<MethodValues> otherValues(const MethodProgram& program, const MethodValues& values, std::size_t index) {
    const MethodParameter& p = program.parameters[index];
    std::vector<MethodValues> others;
    MethodValues changed = values;
    switch (p.kind) {
    case ParameterKind::Word:
        // The word at the parameter's current position is skipped, so each value pushed differs
        // from the start.
        for (std::size_t w = 0; w < wordsOf(p.name)->size(); ++w) {
            if (static_cast<double>(w) == values.numbers[index]) continue;
            changed.numbers[index] = static_cast<double>(w);
            others.push_back(changed);
        }
        break;
    case ParameterKind::Number: {
        // A small and a large change: a floor or a cap shows only beyond the scores and prices it bounds.
        const double v = values.numbers[index];
        // An unset number, NaN, is tried at 3 and 95. Otherwise, for example, v = 100 gives 91 and
        // 190.
        for (double number : std::isnan(v) ? std::vector<double>{3, 95} : std::vector<double>{v * 0.9 + 1, v + 90}) {
            changed.numbers[index] = number;
            others.push_back(changed);
        }
        break;
    }
    case ParameterKind::Table:
        // A three-column table gets a single row, and any other table gets three rows. Each
        // differs from a default it replaces only if that default is not already the same table.
        changed.tables[index] = p.columns == 3 ? std::vector<std::vector<double>>{{0, 1, 1}}
                                               : std::vector<std::vector<double>>{{-5, 90}, {0, 100}, {5, 70}};
        others.push_back(changed);
        break;
    }
    return others;
}

// Every parameter that methodReads calls unread is changed in turn. Two runs over the same bids,
// one with the old value and one with the new, must then agree in every compared result.
TEST(MethodReads, ChangingAParameterNoStepReadsChangesNoRun) {
    std::vector<const MethodProgram*> programs = {&centralAverage(), &standardMethod()};
    for (const MethodEntry& entry : presets().methods) programs.push_back(entry.program.get());
    const std::vector<std::vector<double>> bidSets = {
        {960, 880, 860, 850, 845, 840, 830, 800, 700},
        {1000, 990, 905, 870, 860, 855, 700, 640, 920, 915, 930, 860},
    };
    // A score read-back and a warning factor are set so that steps using them have input to work
    // with.
    const ScoreReadBack readBack("0.00");
    RunInputs inputs;
    inputs.referencePrice = 1000;
    inputs.warningFactor = 0.95;
    inputs.scoreReadBack = &readBack;
    int unreadSeen = 0;
    for (const MethodProgram* program : programs) {
        // The defaults and the word settings that switch other values on and off.
        std::vector<MethodValues> starts = {program == &standardMethod() ? standardValuesOf(Parameters{})
                                                                         : defaultValuesOf(*program)};
        // Each switch is applied to the defaults alone, not on top of the others, and it is
        // skipped for programs that lack that parameter.
        const std::pair<const char*, const char*> switches[] = {
            {"floor", "ratio"}, {"floor", "warning"}, {"score", "curve"}, {"score", "ratio"}};
        for (const auto& [name, word] : switches) {
            MethodValues values = starts.front();
            if (program->parameterIndex(name) < 0) continue;
            setMethodValue(*program, values, name, word);
            starts.push_back(values);
        }
        for (const MethodValues& start : starts) {
            const MethodReads r = methodReads(*program, start);
            for (std::size_t i = 0; i < program->parameters.size(); ++i) {
                // Read parameters are left alone, since changing them may rightly change the run.
                if (r.parameters[i]) continue;
                ++unreadSeen;
                for (const MethodValues& other : otherValues(*program, start, i)) {
                    for (const std::vector<double>& prices : bidSets) {
                        std::vector<BidInput> bids;
                        for (double price : prices) bids.push_back({price, false, false, false});
                        // Each of the two runs gets its own Judge, so the comparison does not
                        // depend on anything a Judge keeps between runs.
                        Judge a(*program), b(*program);
                        expectSameRun(*program, a.run(bids, inputs, start), b.run(bids, inputs, other),
                                      program->id + ": " + program->parameters[i].name);
                    }
                }
            }
        }
    }
    // This guards against the test passing while checking nothing. If methodReads marked almost
    // everything as read, the loops above would compare too few runs.
    EXPECT_GT(unreadSeen, 50);
}

}  // namespace
}  // namespace bidsim::evaluation
