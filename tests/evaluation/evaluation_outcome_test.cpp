// The analysis in its two steps: what the pure step decides is exactly what
// the applied run leaves in the sheet and the results.
#include "evaluation/evaluation_outcome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "evaluation/evaluation_apply.h"
#include "evaluation/project.h"
#include "run_fixtures.h"

using namespace bidsim;
using namespace bidsim::evaluation;
using namespace bidsim::evaluation::testing;

namespace {

// change edits the example parameters before the run, and an empty function leaves them as they
// are. end is the RunEnd the pure step must report.
struct Case {
    const char* name;
    std::vector<Bid> bids;
    std::function<void(Parameters&)> change;  // none: the example parameters
    RunEnd end = RunEnd::Completed;
};

// The same row before and after: every cell's text, colour and style.
void expectRowUnchanged(const grid::Grid& before, const grid::Grid& after, int row, const char* name) {
    for (int col = 0; col < kSheetColumnCount; ++col) {
        EXPECT_EQ(after.text(col, row), before.text(col, row)) << name << " row " << row;
        EXPECT_EQ(after.cellFontColor(col, row), before.cellFontColor(col, row)) << name << " row " << row;
        EXPECT_EQ(after.cellFont(col, row), before.cellFont(col, row)) << name << " row " << row;
    }
}

// The firm colour each verdict must leave: green for both invalid verdicts, red for first, blue
// for second, and black otherwise. Cleared rows are not checked against it.
grid::Color colourOf(RowVerdict verdict) {
    switch (verdict) {
    case RowVerdict::AboveLimit:
    case RowVerdict::BelowWarning: return kGreen;
    case RowVerdict::First: return kRed;
    case RowVerdict::Second: return kBlue;
    default: return kBlack;
    }
}

// The six prices of the full example run: 96 lies above the upper limit, 70 below the warning
// value, and four bids remain valid.
const std::vector<Bid> kSixBids = {{"A", "96"}, {"B", "90"}, {"C", "88"}, {"D", "85"}, {"E", "70"}, {"F", "91"}};

}  // namespace

// Each case fills a project with the sheet, the parameters and earlier results whose basePrice is
// "from before". It decides the outcome from the project's state, applies it, and checks that the
// project now holds exactly what the outcome decided. Untouched rows must keep every cell's text,
// colour and font.
TEST(EvaluationOutcome, PureStepDecidesWhatTheAppliedRunWrites) {
    const std::vector<Case> cases = {
        {"six bids", kSixBids, {}},
        {"user invalid and stale marks",
         {{"A", "96", "Yes"}, {"B", "90", "No"}, {"C", "88", "0"}, {"D", "85", "Yes2"}, {"E", "89"}, {"F", "91", "1"}},
         {}},
        {"lowest price wins", kSixBids, [](Parameters& p) { p.awardRule = AwardRule::LowestPrice; }},
        {"shared second place", {{"A", "90"}, {"B", "90"}, {"C", "89"}, {"D", "91"}, {"E", "91"}}, {}},
        {"score decimals 0", kSixBids, [](Parameters& p) { p.scoreDecimals = "0"; }},
        {"missing parameter", kSixBids, [](Parameters& p) { p.warningRule = -1; }, RunEnd::Ended},
        {"too few bids", {{"A", "90"}, {"B", "91"}}, {}, RunEnd::Ended},
        {"three bids", {{"A", "90"}, {"B", "91"}, {"C", "92"}}, {}},
        {"blank price", {{"A", "90", "Yes"}, {"B", "91", "1"}, {"C", " "}, {"D", "92", "0"}}, {}, RunEnd::Ended},
        {"fewer than three valid", {{"A", "99"}, {"B", "98"}, {"C", "90"}, {"D", "91"}}, {}, RunEnd::Ended},
        {"nothing above the warning value", {{"A", "90"}, {"B", "91"}, {"C", "92"}, {"D", "93"}},
         [](Parameters& p) { p.warningRule = 4; p.warningReduction = "-50"; }, RunEnd::Ended},
        // Base price 53; 52 and 54 lie 1.89 % away and lose 53 points per per cent.
        {"highest score 0", {{"A", "50"}, {"B", "52"}, {"C", "54"}, {"D", "200"}},
         [](Parameters& p) { p.referencePrice = "1000"; p.belowDeduction = "53"; p.aboveDeduction = "53";
                             p.warningReduction = "100"; p.scoreDecimals = "0"; }, RunEnd::Ended},
        {"zero divisor", {{"A", "90"}, {"B", "91"}, {"C", "92"}, {"D", "120"}}, [](Parameters& p) { p.warningRule = 1; },
         RunEnd::Error},
        {"base price 0", {{"A", "90"}, {"B", "91"}, {"C", "92"}, {"D", "93"}}, [](Parameters& p) { p.kFactor = "0"; },
         RunEnd::Error},
    };
    for (const Case& c : cases) {
        Parameters parameters = exampleParameters();
        if (c.change) c.change(parameters);
        Project project;
        project.sheet() = sheetWith(c.bids);
        project.setParameters(parameters);
        Results previous;
        previous.basePrice = "from before";
        project.setResults(previous);
        const grid::Grid before = project.sheet();

        // computeEvaluation only reads the sheet; nothing in the project changes until
        // applyEvaluation.
        const EvaluationOutcome outcome = computeEvaluation(project.sheet(), parameters, project.results());
        EXPECT_EQ(outcome.end, c.end) << c.name << ": " << outcome.error;
        applyEvaluation(project, outcome);
        const grid::Grid& after = project.sheet();

        EXPECT_EQ(project.results(), outcome.results) << c.name;
        // Row 0 is not checked. A row past the end of outcome.rows counts as Untouched.
        for (int row = 1; row < after.rowCount(); ++row) {
            const RowVerdict verdict =
                static_cast<std::size_t>(row) < outcome.rows.size() ? outcome.rows[row].verdict : RowVerdict::Untouched;
            if (verdict == RowVerdict::Untouched) {
                expectRowUnchanged(before, after, row, c.name);
                continue;
            }
            EXPECT_EQ(markOf(after, row), markOf(verdict)) << c.name << " row " << row;
            EXPECT_EQ(statusOf(after, row), statusOf(verdict)) << c.name << " row " << row;
            EXPECT_EQ(scoreOf(after, row), outcome.rows[row].score) << c.name << " row " << row;
            // Each judged row loses its remark, and its price text never changes.
            EXPECT_EQ(after.text(kRemarkColumn, row), "") << c.name << " row " << row;
            EXPECT_EQ(after.text(kPriceColumn, row), before.text(kPriceColumn, row)) << c.name << " row " << row;
            if (verdict != RowVerdict::Cleared) {
                EXPECT_EQ(after.cellFontColor(kFirmColumn, row), colourOf(verdict)) << c.name << " row " << row;
            }
        }
        // Only a completed run produces a chart. The chart must match the points read back from
        // the applied sheet, and the project then holds it.
        if (c.end == RunEnd::Completed) {
            EXPECT_EQ(outcome.chart, chartPointsOf(after)) << c.name;
            ASSERT_TRUE(project.chart()) << c.name;
            EXPECT_EQ(*project.chart(), outcome.chart) << c.name;
        } else {
            EXPECT_TRUE(outcome.chart.empty()) << c.name;
            EXPECT_FALSE(project.chart()) << c.name;
        }
        // Only runs that end in an error are not decided a second time.
        if (c.end != RunEnd::Error) {
            // A second run over the judged sheet decides the same: each run starts from what the user typed.
            const EvaluationOutcome again = computeEvaluation(after, parameters, project.results());
            EXPECT_EQ(again.rows, outcome.rows) << c.name;
            EXPECT_EQ(again.messages, outcome.messages) << c.name;
            EXPECT_EQ(again.results, outcome.results) << c.name;
        }
    }
}

// The focus names a parameter field when a parameter is missing, and a cell when a price is blank.
// Applying a cell focus moves the sheet's current cell to it: row 3, price column.
TEST(EvaluationOutcome, FocusIsAParameterOrACellNotAWidget) {
    Parameters parameters = exampleParameters();
    parameters.limitReduction = "";
    const grid::Grid sheet = sheetWith(kSixBids);
    const EvaluationOutcome missing = computeEvaluation(sheet, parameters, Results{});
    ASSERT_TRUE(std::holds_alternative<ParameterField>(missing.focus));
    EXPECT_EQ(std::get<ParameterField>(missing.focus), ParameterField::LimitReduction);

    const grid::Grid blank = sheetWith({{"A", "90"}, {"B", "91"}, {"C", ""}, {"D", "92"}});
    const EvaluationOutcome noPrice = computeEvaluation(blank, exampleParameters(), Results{});
    EXPECT_EQ(noPrice.focus, (RunFocus{CellPosition{kPriceColumn, 3}}));
    Project project;
    project.sheet() = blank;
    applyEvaluation(project, noPrice);
    EXPECT_EQ(project.sheet().currentRow(), 3);
    EXPECT_EQ(project.sheet().currentCol(), kPriceColumn);
}

// The outcome is an error with a message, and every row stays Untouched, so applying it would
// change no row.
TEST(EvaluationOutcome, ASheetWithoutTheEvaluationColumnsEndsInAnErrorBeforeAnythingIsDecided) {
    grid::Grid narrow(3, 6, 1, 1);
    const EvaluationOutcome outcome = computeEvaluation(narrow, exampleParameters(), Results{});
    EXPECT_EQ(outcome.end, RunEnd::Error);
    EXPECT_FALSE(outcome.error.empty());
    for (const RowOutcome& row : outcome.rows) EXPECT_EQ(row.verdict, RowVerdict::Untouched);
}

// Setting a value equal to the current one sends no notice. A copied project carries no observers,
// so changing the copy adds no info notice. Once the registration object is destroyed at the end
// of the block, later changes go unheard.
TEST(Project, ObserversHearOfChangesOnlyWhileRegisteredAndNotOnACopy) {
    struct Counter : ProjectObserver {
        int info = 0, parameters = 0, results = 0, chart = 0;
        void projectInfoChanged() override { ++info; }
        void projectParametersChanged() override { ++parameters; }
        void projectResultsChanged() override { ++results; }
        void projectChartChanged() override { ++chart; }
    } counter;
    Project project;
    {
        auto registration = project.observe(counter);
        Parameters parameters = project.parameters();
        project.setParameters(parameters);
        EXPECT_EQ(counter.parameters, 0) << "the same value is no change";
        parameters.referencePrice = "100";
        project.setParameters(parameters);
        ProjectInfo info;
        info.name = "工程";
        project.setInfo(info);
        Project copy = project;
        copy.setInfo(ProjectInfo{});
        EXPECT_EQ(copy.info(), ProjectInfo{});
        EXPECT_EQ(counter.info, 1) << "a copy has no observers";
        EXPECT_EQ(counter.parameters, 1);
    }
    Results changed;
    changed.upperLimit = "1";
    project.setResults(changed);
    EXPECT_EQ(counter.results, 0);
}
