// A project judged under its method: the analysis runs the project's method,
// marks the valid bids it left out of its average, keeps the figures it
// reached, and the formula lines show them.
#include <gtest/gtest.h>

#include "evaluation/evaluation_apply.h"
#include "evaluation/method/method_formula.h"
#include "evaluation/project.h"
#include "evaluation/sheet.h"
#include "group_median_example.h"
#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

Project workedExample() {
    Project project(SheetSettings{});
    testing::enterGroupMedianExample(project);
    return project;
}

void chooseGroupMedian(Project& project) {
    const MethodProgram& program = testing::preset("group-median");
    ResolvedMethod method{testing::presets().find("group-median")->program, defaultValuesOf(program)};
    setMethodValue(program, method.values, "C", "0.99");
    setMethodValue(program, method.values, "fullScore", "80");
    project.setMethod(projectMethodOf(program, method.values, {}), method);
}

TEST(ProjectMethodRun, TheAnalysisRunsTheProjectsMethodAndMarksBidsLeftOutOfTheAverage) {
    Project project = workedExample();
    ASSERT_EQ(evaluateProject(project).end, RunEnd::Completed);
    ASSERT_FALSE(project.results().warningValue.empty());
    chooseGroupMedian(project);
    const EvaluationOutcome outcome = evaluateProject(project);
    ASSERT_EQ(outcome.end, RunEnd::Completed) << outcome.error;
    EXPECT_EQ(project.results().basePrice, "831.6");
    // The group median has no warning floor: the standard run's warning value does not stay beside its figures.
    EXPECT_EQ(project.results().warningValue, "");
    // 960 (row 1) lies below the A-series bound and is scored but not averaged; 845 (row 5) is averaged.
    EXPECT_EQ(project.sheet().text(kRemarkColumn, 1), kRemarkLeftOutOfAverage);
    EXPECT_EQ(project.sheet().text(kScoreColumn, 1), "64.56");
    EXPECT_EQ(project.sheet().text(kRemarkColumn, 5), "");
    EXPECT_EQ(project.sheet().text(kStatusColumn, 7), kStatusFirst);

    const std::vector<MethodFigure>& figures = project.results().figures;
    const auto figure = [&](const std::string& name) {
        for (const MethodFigure& f : figures)
            if (f.name == name) return f.value;
        ADD_FAILURE() << "no figure " << name;
        return 0.0;
    };
    EXPECT_DOUBLE_EQ(figure("M"), 840);
    EXPECT_DOUBLE_EQ(figure("D"), 831.6);

    const MethodChoice choice = project.methodChoice();
    const std::vector<std::string> lines = formulaLinesWithFigures(choice.program, choice.values, figures);
    ASSERT_EQ(lines.size(), choice.program.formula.size());
    EXPECT_EQ(lines.back(), "D = min(L × (1 − t2), M) × C（D = 831.6，L = 1,000，t2 = 13，M = 840，C = 0.99）");

    // The standard method writes neither figures nor remarks; a second run clears the remark.
    project.setMethod({}, standardResolvedMethod());
    ASSERT_EQ(evaluateProject(project).end, RunEnd::Completed);
    EXPECT_TRUE(project.results().figures.empty());
    EXPECT_EQ(project.sheet().text(kRemarkColumn, 1), "");
}

// A parameter known only by an inner name (bandLow) never shows that name:
// the lines of a run show its value in its place, the lines of a list its caption.
TEST(ProjectMethodRun, FormulaLinesShowNoInnerNames) {
    const MethodProgram& program = testing::preset("weighted-band");
    MethodValues values = defaultValuesOf(program);
    setMethodValue(program, values, "bandLow", "82.5");
    const std::vector<MethodFigure> figures{{"B", 912345.5}, {"L", 1000000}};
    const std::vector<std::string> lines = formulaLinesWithFigures(program, values, figures);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "B = 报价为标底价82.5%~90%的有效报价平均值（B = 912,345.5）");
    const std::vector<std::string> reading = formulaLinesForReading(program);
    ASSERT_EQ(reading.size(), 2u);
    EXPECT_EQ(reading[0], "B = 报价为标底价区间下限（占标底价）~区间上限（占标底价）的有效报价平均值");
    EXPECT_EQ(reading[1], program.formula[1]);  // symbols whose captions show them stay
    for (const std::string& line : lines) EXPECT_EQ(line.find("band"), std::string::npos) << line;

    // The group median's band follows its coefficients, not a fixed 0.9 and 1.1.
    const MethodProgram& median = testing::preset("group-median");
    MethodValues medianValues = defaultValuesOf(median);
    setMethodValue(median, medianValues, "bandLow", "0.85");
    const std::vector<std::string> medianLines = formulaLinesWithFigures(median, medianValues, {});
    ASSERT_EQ(medianLines.size(), 4u);
    EXPECT_TRUE(medianLines[2].starts_with("区间[0.85×avg, 1.1×avg]内每家一组")) << medianLines[2];
    EXPECT_TRUE(formulaLinesForReading(median)[2].starts_with("区间[组距下界系数×avg, 组距上界系数×avg]"))
        << formulaLinesForReading(median)[2];
}

// A bid below a floor of a share of the upper limit is invalid for that
// reason, named with the share as it stands; the cost warning floor keeps its text.
TEST(ProjectMethodRun, ABidBelowTheFloorIsMarkedWithTheFloorThatApplied) {
    struct Case {
        const char* floor;
        const char* ratio;
        std::string status;
    };
    for (const Case& c : {Case{"ratio", "85", "低于最高限价的85%，无效标"}, Case{"ratio", "87.5", "低于最高限价的87.5%，无效标"},
                          Case{"warning", "85", std::string(kStatusBelowWarning)}}) {
        Project project = workedExample();
        const MethodProgram& program = testing::preset("trimmed-mean");
        ResolvedMethod method{testing::presets().find("trimmed-mean")->program, defaultValuesOf(program)};
        setMethodValue(program, method.values, "floor", c.floor);
        setMethodValue(program, method.values, "floorRatio", c.ratio);
        project.setMethod(projectMethodOf(program, method.values, {}), method);
        const EvaluationOutcome outcome = evaluateProject(project);
        ASSERT_EQ(outcome.end, RunEnd::Completed) << outcome.error;
        // 700 (row 9) lies below 85 % and 87.5 % of L = 1000 and below the warning value.
        EXPECT_EQ(project.sheet().text(kStatusColumn, 9), c.status) << c.floor << c.ratio;
        EXPECT_EQ(project.sheet().text(kValidityColumn, 9), kMarkRunInvalid);
        EXPECT_NE(project.sheet().text(kValidityColumn, 1), kMarkRunInvalid);  // 960 stays valid
    }
}

TEST(ProjectMethodRun, FigureTextsGroupThousandsAndDropTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{9231450, "9,231,450"}, Case{8954506.5, "8,954,506.5"}, Case{-1234.125, "-1,234.125"},
                          Case{0.97, "0.97"}, Case{999, "999"}, Case{1e-9, "0"}, Case{123456.1234567, "123,456.123457"},
                          Case{-999999, "-999,999"}})
        EXPECT_EQ(figureText(c.value), c.text) << c.value;
    // The fixed form of a large figure is written whole: 101 digits and 33 separators.
    EXPECT_EQ(figureText(1e100).size(), 101u + 33u);
}

}  // namespace
}  // namespace bidsim::evaluation
