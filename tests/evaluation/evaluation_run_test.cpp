/*
 * Runs a whole bid evaluation with runEvaluation on a sheet, writes the figures into Results, and
 * reports through a host that records every message, focus call and chart or progress call. The
 * tests follow the run's stages in order: parameter checks, the bid count, blank prices, the
 * upper-limit pass, the cost warning pass, the base price, then scores and candidates. A run that
 * stops keeps the Results fields of the stages it did not reach as they were, and some stops only
 * show a message and a focus. Arithmetic failures are thrown as EvaluationError and never reach
 * the host.
 */
#include "evaluation/evaluation_apply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixtures.h"

using namespace bidsim;
using namespace bidsim::evaluation;
using namespace bidsim::evaluation::testing;
using Kind = RecordingHost::Kind;

namespace {

// The caption of the question-style stop messages.
const std::string kPrompt = "提示";

// A stop shows exactly one message and never touches the chart or progress.
void expectStoppedWith(const RecordingHost& host, const std::string& text, MessageIcon icon = MessageIcon::Question,
                       const std::string& caption = kPrompt) {
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, text);
    EXPECT_EQ(messages[0].caption, caption);
    EXPECT_EQ(messages[0].icon, icon);
    EXPECT_FALSE(host.touchedChartOrProgress());
}

// Row colours and styles of a judged row: columns 1, 2 and 4 coloured, firm struck out or regular.
void expectRunColours(const grid::Grid& sheet, int row, grid::Color color, bool struck) {
    for (int col : {kFirmColumn, kPriceColumn, kStatusColumn}) EXPECT_EQ(sheet.cellFontColor(col, row), color) << row;
    EXPECT_EQ(sheet.cellFont(kFirmColumn, row).strikeOut(), struck) << row;
}

}  // namespace

// A completed run shows no message and makes exactly two host calls. Marks read "0" for invalid,
// "Yes" for first, "Yes2" for second and "1" for any other valid bid. Rows 1 (96, above the limit
// of 95) and 5 (70, below 83.28) are struck out in green. Row 3 (88) has the best score and row 2
// (90) the second, and both candidates also colour their score cell.
TEST(EvaluationRun, SixBidExampleRunsToTheEnd) {
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Results results;
    RecordingHost host;
    ASSERT_EQ(runEvaluation(sheet, exampleParameters(), results, host), RunOutcome::Completed);

    EXPECT_TRUE(host.messages().empty());
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_TRUE(host.reachedEnd());
    EXPECT_EQ(results.upperLimit, "95");
    EXPECT_EQ(results.warningValue, "83.28");
    EXPECT_EQ(results.basePrice, "89");
    EXPECT_EQ(results.awardFigure, "97.75");
    EXPECT_EQ(results.awardCaption, "商务标最高得分：");
    EXPECT_EQ(results.validCount, "4");
    EXPECT_EQ(results.lastScoreFormat, "0.00");

    struct Expected {
        const char* mark;
        const char* status;
        const char* score;
    };
    const Expected rows[] = {
        {"0", "大于限定价，无效标", ""},     {"Yes2", "第二中标候选人", "95.51"}, {"Yes", "第一中标候选人", "97.75"},
        {"1", "", "91.01"},                 {"0", "低于成本警戒值，无效标", ""}, {"1", "", "91.01"},
    };
    for (int row = 1; row <= 6; ++row) {
        const Expected& e = rows[row - 1];
        EXPECT_EQ(markOf(sheet, row), e.mark) << row;
        EXPECT_EQ(statusOf(sheet, row), e.status) << row;
        EXPECT_EQ(scoreOf(sheet, row), e.score) << row;
    }
    expectRunColours(sheet, 1, kGreen, true);
    expectRunColours(sheet, 5, kGreen, true);
    expectRunColours(sheet, 4, kBlack, false);
    expectRunColours(sheet, 6, kBlack, false);
    for (int col : {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn}) {
        EXPECT_EQ(sheet.cellFontColor(col, 3), kRed);
        EXPECT_EQ(sheet.cellFontColor(col, 2), kBlue);
    }
    // Nothing sets the colour of a plain score cell, nor strikes out a price.
    EXPECT_EQ(sheet.cellFontColor(kScoreColumn, 4), grid::kColorWindowText);
    EXPECT_FALSE(sheet.cellFont(kPriceColumn, 1).strikeOut());
    EXPECT_EQ(sheet.fontColor(), kBlack);
    EXPECT_EQ(sheet.font().style, 0);
}

// After the second run every cell, colour and font equals the first run's, and the remark typed
// into row 2 is gone again.
TEST(EvaluationRun, RunningTwiceGivesTheSameSheetAndResults) {
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    sheet.setText(kRemarkColumn, 2, "note");
    Results results;
    RecordingHost host;
    runEvaluation(sheet, exampleParameters(), results, host);
    const grid::Grid first = sheet;
    const Results firstResults = results;
    runEvaluation(sheet, exampleParameters(), results, host);
    for (int row = 0; row < sheet.rowCount(); ++row) {
        for (int col = 0; col < sheet.colCount(); ++col) {
            EXPECT_EQ(sheet.text(col, row), first.text(col, row)) << col << "," << row;
            EXPECT_EQ(sheet.cellFontColor(col, row), first.cellFontColor(col, row)) << col << "," << row;
            EXPECT_EQ(sheet.cellFont(col, row), first.cellFont(col, row)) << col << "," << row;
        }
    }
    EXPECT_EQ(results.awardFigure, firstResults.awardFigure);
    EXPECT_EQ(results.basePrice, firstResults.basePrice);
    EXPECT_EQ(sheet.text(kRemarkColumn, 2), "");  // every judged row loses its remark
}

// Each case spoils one parameter. A blank or whitespace-only text counts as empty, and a rule
// index outside the known range (-1, or 6 for the base price) counts as unchosen. A stop shows one
// question, then a focus on the field. Neither the sheet nor the results change.
TEST(EvaluationRun, InputChecksStopAtTheFirstMissingParameter) {
    struct Case {
        void (*spoil)(Parameters&);
        const char* message;
        ParameterField field;
    };
    const Case cases[] = {
        {[](Parameters& p) { p.referencePrice = " \t"; }, "标底价不能为空，请重新输入", ParameterField::ReferencePrice},
        {[](Parameters& p) { p.limitReduction = ""; }, "商务标最高限价下浮率不能为空，请重新输入", ParameterField::LimitReduction},
        {[](Parameters& p) { p.warningReduction = "\r\n"; }, "成本警戒值下浮率不能为空，请重新输入", ParameterField::WarningReduction},
        {[](Parameters& p) { p.belowDeduction = ""; }, "低于评标基准价，每下降1%扣分规则不能为空，请重新输入", ParameterField::BelowDeduction},
        {[](Parameters& p) { p.aboveDeduction = ""; }, "低于评标基准价，每上升1%扣分规则不能为空，请重新输入", ParameterField::AboveDeduction},
        {[](Parameters& p) { p.warningRule = -1; }, "成本警戒值计算方法不能为空，请重新选择", ParameterField::WarningRule},
        {[](Parameters& p) { p.basePriceRule = -1; }, "评标基准价计算方法不能为空，请重新选择", ParameterField::BasePriceRule},
        {[](Parameters& p) { p.basePriceRule = 6; }, "评标基准价计算方法不能为空，请重新选择", ParameterField::BasePriceRule},
        // Two missing: the earlier check speaks.
        {[](Parameters& p) { p.aboveDeduction = ""; p.limitReduction = ""; }, "商务标最高限价下浮率不能为空，请重新输入", ParameterField::LimitReduction},
    };
    for (const Case& c : cases) {
        grid::Grid sheet = sheetWith({{"A", "96", "1"}, {"B", "90"}, {"C", "88"}, {"D", "85"}});
        Parameters parameters = exampleParameters();
        c.spoil(parameters);
        Results results;
        results.upperLimit = "old";
        RecordingHost host;
        EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Ended);
        ASSERT_EQ(host.calls.size(), 2u) << c.message;
        EXPECT_EQ(host.calls[0].kind, Kind::Message);
        EXPECT_EQ(host.calls[0].message.text, c.message);
        EXPECT_EQ(host.calls[0].message.caption, kPrompt);
        EXPECT_EQ(host.calls[0].message.icon, MessageIcon::Question);
        EXPECT_EQ(host.calls[1].kind, Kind::FocusField);
        EXPECT_EQ(host.calls[1].field, c.field);
        EXPECT_EQ(markOf(sheet, 1), "1");  // nothing was cleared
        EXPECT_EQ(results.upperLimit, "old");
    }
}

// A second run that names other candidates leaves no former candidate's
// colour behind: not on the firm and price, not on the score either.
TEST(EvaluationRun, ASecondRunLeavesNoFormerCandidatesColour) {
    // The two candidates are found by the red or blue colour of their score cells.
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Results results;
    RecordingHost host;
    ASSERT_EQ(runEvaluation(sheet, exampleParameters(), results, host), RunOutcome::Completed);
    std::vector<int> candidates;
    for (int row = 1; row < sheet.rowCount(); ++row)
        if (sheet.cellFontColor(kScoreColumn, row) == kRed || sheet.cellFontColor(kScoreColumn, row) == kBlue)
            candidates.push_back(row);
    ASSERT_EQ(candidates.size(), 2u);
    // Other prices make other candidates.
    for (int row : candidates) sheet.setText(kPriceColumn, row, "99");
    RecordingHost again;
    ASSERT_EQ(runEvaluation(sheet, exampleParameters(), results, again), RunOutcome::Completed);
    for (int row : candidates) {
        EXPECT_NE(statusOf(sheet, row), kStatusFirst);
        EXPECT_NE(statusOf(sheet, row), kStatusSecond);
        EXPECT_EQ(sheet.effectiveFontColor(kScoreColumn, row), kBlack) << row;
    }
}

// With an empty K factor the run completes and gives the same base price of 89 as the six-bid
// example.
TEST(EvaluationRun, EmptyKFactorHasNoCheckAndReadsAsOne) {
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Parameters parameters = exampleParameters();
    parameters.kFactor = "";
    Results results;
    RecordingHost host;
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Completed);
    EXPECT_EQ(results.basePrice, "89");
}

// "3家以上" includes three: three bid rows make a tender, two do not.
TEST(EvaluationRun, NeedsThreeBidRowsWhateverTheirMarks) {
    RecordingHost host;
    Results results;
    // Two bids stop the run at once, before the upper limit is written.
    grid::Grid two = sheetWithPrices({"90", "91"});
    EXPECT_EQ(runEvaluation(two, exampleParameters(), results, host), RunOutcome::Ended);
    expectStoppedWith(host, "投标单位必须有3家以上，才构成投标。");
    EXPECT_EQ(results.upperLimit, "");

    grid::Grid three = sheetWithPrices({"90", "91", "92"});
    RecordingHost threeHost;
    EXPECT_EQ(runEvaluation(three, exampleParameters(), results, threeHost), RunOutcome::Completed);
    EXPECT_EQ(results.basePrice, "91");  // the middle price
    EXPECT_EQ(statusOf(three, 2), kStatusFirst);

    // Five bids, two invalidated by the user: three are judged and the run goes on.
    grid::Grid five = sheetWith({{"A", "90"}, {"B", "50", "No"}, {"C", "88"}, {"D", "1", "No"}, {"E", "89"}});
    five.setText(kStatusColumn, 2, "设为废标");
    five.setText(kRemarkColumn, 2, "kept");
    five.setCellFontColor(kFirmColumn, 2, kGreen);
    RecordingHost fiveHost;
    EXPECT_EQ(runEvaluation(five, exampleParameters(), results, fiveHost), RunOutcome::Completed);
    EXPECT_EQ(results.validCount, "3");
    EXPECT_EQ(results.basePrice, "89");  // the middle of 90, 88, 89
    EXPECT_EQ(markOf(five, 2), "No");
    EXPECT_EQ(statusOf(five, 2), "设为废标");
    EXPECT_EQ(five.text(kRemarkColumn, 2), "kept");
    EXPECT_EQ(five.cellFontColor(kFirmColumn, 2), kGreen);
    EXPECT_EQ(scoreOf(five, 2), "");
}

TEST(EvaluationRun, EmptyPriceStopsAtThatRowEvenWhenInvalidatedByTheUser) {
    // Rows are prepared top down until the first blank price, even when that row is marked "No".
    // The run stops there with a question and a cell focus, and the sheet's current cell moves to
    // it. Row 1 is cleared, row 3 keeps its former status, and no result is written.
    grid::Grid sheet = sheetWith({{"A", "96", "1"}, {"B", " ", "No"}, {"C", "88", "Yes"}, {"D", "85", "0"}});
    sheet.setText(kStatusColumn, 1, "第二中标候选人");
    sheet.setText(kStatusColumn, 3, "第一中标候选人");
    Results results;
    RecordingHost host;
    EXPECT_EQ(runEvaluation(sheet, exampleParameters(), results, host), RunOutcome::Ended);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].message.text, "投标单位：B工程报价为空，请重新输入。");
    EXPECT_EQ(host.calls[0].message.caption, kPrompt);
    EXPECT_EQ(host.calls[0].message.icon, MessageIcon::Question);
    EXPECT_EQ(host.calls[1].kind, Kind::FocusCell);
    EXPECT_EQ(host.calls[1].col, kPriceColumn);
    EXPECT_EQ(host.calls[1].row, 2);
    EXPECT_EQ(sheet.currentRow(), 2);
    EXPECT_EQ(sheet.currentCol(), kPriceColumn);
    // Rows above were prepared, the stopping row keeps its "No", rows below are untouched.
    EXPECT_EQ(markOf(sheet, 1), "");
    EXPECT_EQ(statusOf(sheet, 1), "");
    EXPECT_EQ(markOf(sheet, 2), "No");
    EXPECT_EQ(markOf(sheet, 3), "Yes");
    EXPECT_EQ(statusOf(sheet, 3), "第一中标候选人");
    EXPECT_EQ(results.upperLimit, "");
}

TEST(EvaluationRun, FewerThanThreeValidBidsStopAfterTheUpperLimitPass) {
    // 95 equals the limit and 120 is above it, so only two bids stay valid. The run writes
    // upperLimit and validCount, then stops with an informational message in its own caption. The
    // warning value, base price and award figure keep their earlier texts.
    grid::Grid sheet = sheetWithPrices({"95", "90", "120", "88"});
    Results results;
    results.warningValue = "80.5";
    results.basePrice = "85";
    results.awardFigure = "97.75";
    results.validCount = "4";
    RecordingHost host;
    EXPECT_EQ(runEvaluation(sheet, exampleParameters(), results, host), RunOutcome::Ended);
    expectStoppedWith(host, "有效标个数不能小于3家", MessageIcon::None, "汀朔模拟评标系统");
    EXPECT_EQ(results.upperLimit, "95");
    EXPECT_EQ(results.validCount, "2");
    EXPECT_EQ(results.warningValue, "80.5");
    EXPECT_EQ(results.basePrice, "85");
    EXPECT_EQ(results.awardFigure, "97.75");
    // A price equal to the upper limit price is invalid.
    for (int row : {1, 3}) {
        EXPECT_EQ(markOf(sheet, row), "0");
        EXPECT_EQ(statusOf(sheet, row), "大于限定价，无效标");
        expectRunColours(sheet, row, kGreen, true);
    }
    EXPECT_EQ(markOf(sheet, 2), "1");
}

TEST(EvaluationRun, UpperLimitFromUnreadableOrExtremeParameters) {
    struct Case {
        const char* reference;
        const char* reduction;
        const char* upperLimit;
    };
    // An unreadable reference price makes L = 0; a rate of 100 too; above 100 L turns negative.
    const Case cases[] = {{"abc", "5", "0"}, {"100", "100", "0"}, {"100", "150", "-50"}, {"1.2.3", "5", "0"}};
    for (const Case& c : cases) {
        grid::Grid sheet = sheetWithPrices({"0", "90", "88", "85"});
        Parameters parameters = exampleParameters();
        parameters.referencePrice = c.reference;
        parameters.limitReduction = c.reduction;
        Results results;
        RecordingHost host;
        EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Ended);
        expectStoppedWith(host, "有效标个数不能小于3家", MessageIcon::None, "汀朔模拟评标系统");
        EXPECT_EQ(results.upperLimit, c.upperLimit);
        EXPECT_EQ(results.validCount, "0");
        for (int row = 1; row <= 4; ++row) EXPECT_EQ(markOf(sheet, row), "0");
    }
}

TEST(EvaluationRun, WarningPassKeepsPriceAtTheWarningValueAndDropsUnreadablePrices) {
    // Rule 4, no reduction: W = (90 + 94 + 92 + 92) / 4 = 92 exactly; "n/a" reads as 0
    // and passes the upper limit, but then lies below W.
    grid::Grid sheet = sheetWithPrices({"90", "94", "92", "92", "n/a"});
    Parameters parameters = exampleParameters();
    parameters.warningRule = 4;
    parameters.warningReduction = "0";
    Results results;
    RecordingHost host;
    runEvaluation(sheet, parameters, results, host);
    // The unreadable "n/a" reads as 0 and enters the mean: 368 / 5 = 73.6.
    EXPECT_EQ(results.warningValue, "73.6");  // (90 + 94 + 92 + 92 + 0) / 5
    EXPECT_EQ(markOf(sheet, 5), "0");
    EXPECT_EQ(statusOf(sheet, 5), "低于成本警戒值，无效标");

    grid::Grid exact = sheetWithPrices({"90", "94", "92", "92"});
    runEvaluation(exact, parameters, results, host);
    EXPECT_EQ(results.warningValue, "92");
    EXPECT_EQ(markOf(exact, 1), "0");
    EXPECT_EQ(statusOf(exact, 1), "低于成本警戒值，无效标");
    expectRunColours(exact, 1, kGreen, true);
    // 92 = W stays valid; both 92s equal B = 92 and share the best score.
    EXPECT_EQ(results.basePrice, "92");
    EXPECT_EQ(markOf(exact, 3), "Yes2");
    EXPECT_EQ(markOf(exact, 4), "Yes2");
}

// Only 80, 90 and 85 stay under the limit. With exactly three valid bids the base price is their
// middle value, 85, whatever the rule and factor say.
TEST(EvaluationRun, ThreeValidBidsTakeTheMiddlePriceWhateverRuleAndFactor) {
    grid::Grid sheet = sheetWithPrices({"80", "90", "85", "200"});
    Parameters parameters = exampleParameters();
    parameters.warningReduction = "20";
    parameters.basePriceRule = 3;
    parameters.kFactor = "2";
    Results results;
    RecordingHost host;
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Completed);
    EXPECT_EQ(results.validCount, "3");
    EXPECT_EQ(results.basePrice, "85");
}

// With only two valid bids left, the lowest of 100 and 61 becomes the base price.
TEST(EvaluationRun, FewerThanThreeAfterTheWarningPassTakeTheLowestPrice) {
    // W = (100 + 60 + 61 - 100 - 60) / 1 = 61: 60 falls, 61 and 100 stay; B = 61.
    grid::Grid sheet = sheetWithPrices({"100", "60", "61", "500"});
    Parameters parameters = exampleParameters();
    parameters.referencePrice = "200";
    parameters.warningReduction = "0";
    parameters.basePriceRule = 4;
    parameters.kFactor = "3";
    Results results;
    RecordingHost host;
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Completed);
    EXPECT_EQ(results.validCount, "2");
    EXPECT_EQ(results.basePrice, "61");
}

// W = (90 + 91 + 92 + 93) / 4 × 1.5 = 91.5 × 1.5 = 137.25, which is above every price. validCount
// and the warning value are written, and the base price keeps "old".
TEST(EvaluationRun, NoValidBidLeftAfterTheWarningPassEndsBeforeScoring) {
    // A negative reduction lifts W above every price.
    grid::Grid sheet = sheetWithPrices({"90", "91", "92", "93"});
    Parameters parameters = exampleParameters();
    parameters.warningRule = 4;
    parameters.warningReduction = "-50";
    Results results;
    results.basePrice = "old";
    RecordingHost host;
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Ended);
    expectStoppedWith(host, "低于成本警戒值后已无有效标，无法确定评标基准价");
    EXPECT_EQ(results.validCount, "0");
    EXPECT_EQ(results.warningValue, "137.25");
    EXPECT_EQ(results.basePrice, "old");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(statusOf(sheet, row), "低于成本警戒值，无效标");
}

// The error escapes runEvaluation after the upper-limit pass has already run. upperLimit and the
// row 4 mark are written, while the warning value is not. The same host is reused throughout, and
// neither error reaches it.
TEST(EvaluationRun, ZeroDivisorEndsTheRunWithAnArithmeticError) {
    Results results;
    results.warningValue = "old warning";
    results.basePrice = "old base";
    RecordingHost host;
    // Rule 1 with three valid bids for the cost warning value.
    grid::Grid sheet = sheetWithPrices({"90", "91", "92", "120"});
    Parameters parameters = exampleParameters();
    parameters.warningRule = 1;
    EXPECT_THROW(runEvaluation(sheet, parameters, results, host), EvaluationError);
    EXPECT_EQ(results.upperLimit, "95");
    EXPECT_EQ(results.warningValue, "old warning");
    EXPECT_EQ(markOf(sheet, 4), "0");
    EXPECT_EQ(markOf(sheet, 1), "1");

    // Rule 3 with four valid bids for the evaluation base price.
    grid::Grid four = sheetWithPrices({"90", "91", "92", "93"});
    // Here the warning pass succeeds and writes 86.93 before the base-price rule throws, so the
    // base price keeps "old base".
    parameters = exampleParameters();
    parameters.basePriceRule = 3;
    try {
        runEvaluation(four, parameters, results, host);
        ADD_FAILURE() << "no error";
    } catch (const EvaluationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "计算评标基准价时除数为零：去掉最高、次高、最低、次低报价后的算术平均值需要至少5家有效标，现有4家");
    }
    EXPECT_EQ(results.warningValue, "86.93");
    EXPECT_EQ(results.basePrice, "old base");
    EXPECT_TRUE(host.calls.empty());
}

// A K factor of 0 makes the base price 0. It is written as "0" and the run throws before any score
// is set.
TEST(EvaluationRun, BasePriceOfZeroIsReportedBeforeScoring) {
    grid::Grid sheet = sheetWithPrices({"90", "91", "92", "93"});
    Parameters parameters = exampleParameters();
    parameters.kFactor = "0";
    Results results;
    RecordingHost host;
    try {
        runEvaluation(sheet, parameters, results, host);
        ADD_FAILURE() << "no error";
    } catch (const EvaluationError& e) {
        EXPECT_EQ(std::string(e.what()), "评标基准价为0，无法计算商务标得分");
    }
    EXPECT_EQ(results.basePrice, "0");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(scoreOf(sheet, row), "");

    // The lowest-price award rule does not divide by the base price.
    parameters.awardRule = AwardRule::LowestPrice;
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Completed);
    EXPECT_EQ(results.awardFigure, "90");
}

TEST(EvaluationRun, OverflowingFigureIsAnArithmeticErrorNotAnInfiniteText) {
    grid::Grid sheet = sheetWithPrices({"90", "91", "92", "93"});
    Parameters parameters = exampleParameters();
    // 10^308 × (1 − (−100) / 100) = 2 × 10^308, which overflows a double. The run throws instead
    // of writing an infinite figure, so upperLimit stays empty.
    parameters.referencePrice = "1" + std::string(308, '0');
    parameters.limitReduction = "-100";  // L = 2e308, beyond a double
    Results results;
    RecordingHost host;
    try {
        runEvaluation(sheet, parameters, results, host);
        ADD_FAILURE() << "no error";
    } catch (const EvaluationError& e) {
        EXPECT_EQ(std::string(e.what()), "商务标最高限价超出数值范围，无法计算");
    }
    EXPECT_EQ(results.upperLimit, "");
}

// The host watches the sheet and inspects it when the message arrives. The run's sheet changes
// reach it as exactly one redraw, delivered before the message, with no update batch still open.
// Row 3, priced 120, already shows its invalid mark "0" by then.
TEST(EvaluationRun, MessagesComeAfterTheSheetShowsTheStateReached) {
    // The host looks at the sheet when the message arrives.
    struct WatchingHost : RecordingHost, grid::GridObserver {
        grid::Grid* sheet = nullptr;
        int redraws = 0;
        int redrawsBeforeMessage = -1;
        bool batchOpenAtMessage = true;
        std::string markAtMessage;
        void gridLayoutChanged() override { ++redraws; }
        void gridCellsChanged(const grid::CellRange&) override { ++redraws; }
        void showMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
            redrawsBeforeMessage = redraws;
            batchOpenAtMessage = sheet->updating();
            markAtMessage = sheet->text(kValidityColumn, 3);
            RecordingHost::showMessage(text, caption, icon);
        }
    };
    grid::Grid sheet = sheetWithPrices({"95", "90", "120", "88"});
    WatchingHost host;
    host.sheet = &sheet;
    auto registration = sheet.observe(host);
    Results results;
    runEvaluation(sheet, exampleParameters(), results, host);
    registration.reset();
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(host.redrawsBeforeMessage, 1);
    EXPECT_FALSE(host.batchOpenAtMessage);
    EXPECT_EQ(host.markAtMessage, "0");
}
