/*
 * Drives the standard method's scoring and award stage and checks what it writes into the sheet.
 * The scoreAndAward helper takes the rows marked valid as bids and runs Judge::scoreAndAward with
 * the given base price. It then copies scores, First/Second verdicts, Results and host messages
 * back, even when the engine throws. The ScoringInARun tests go through runEvaluation on a six-bid
 * sheet instead. Results is shared state: its lastScoreFormat sets how scores are written and read
 * back, and a run rewrites its award figure and caption.
 */
#include "evaluation/method/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/evaluation_apply.h"
#include "evaluation/method/judgement.h"
#include "evaluation/method/judgement_outcome.h"
#include "evaluation/method/score_read_back.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"
#include "evaluation/sheet_rows.h"
#include "evaluation/method/standard_method.h"
#include "../run_fixtures.h"

using namespace bidsim;
using namespace bidsim::evaluation;
using namespace bidsim::evaluation::testing;

namespace {

// Valid bids (mark "1") with the given prices. With the base price 100 and a
// deduction of 1 point per per cent on both sides, a price of 95 or 105
// scores 95, a price of 90 scores 90.
grid::Grid validBids(const std::vector<std::string>& prices) {
    grid::Grid sheet = sheetWithPrices(prices);
    // Row 0 is never marked. Both this loop and marks() start at row 1.
    for (int row = 1; row < sheet.rowCount(); ++row) sheet.setText(kValidityColumn, row, "1");
    return sheet;
}

Parameters onePointPerCent(AwardRule rule = AwardRule::HighestScore) {
    Parameters p = exampleParameters();
    p.belowDeduction = "1";
    p.aboveDeduction = "1";
    p.awardRule = rule;
    return p;
}

// Only lastScoreFormat is set. scoreAndAward reads the writing and read-back format from it.
Results withScoreFormat(const std::string& pattern) {
    Results r;
    r.lastScoreFormat = pattern;
    return r;
}

const std::string kSharedSecondMessage = "\"第二中标候选人\"共：2家,可能需要由评标委会投标决定!";

// Exactly one message is expected, so a second message of any kind fails the test.
void expectSharedSecondMessage(const RecordingHost& host) {
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kSharedSecondMessage);
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
}

std::vector<std::string> marks(const grid::Grid& sheet) {
    std::vector<std::string> out;
    // Entry i holds the mark of sheet row i + 1.
    for (int row = 1; row < sheet.rowCount(); ++row) out.emplace_back(markOf(sheet, row));
    return out;
}

using Marks = std::vector<std::string>;

enum class AwardEnd { RunGoesOn, RunEnds };

// The award stage of the standard method on the valid bids a sheet holds,
// with the base price given: the scores and candidates the engine decides are
// written into the sheet (also those given before an error), its messages
// replayed to the host.
AwardEnd scoreAndAward(grid::Grid& sheet, const Parameters& parameters, Results& results, double basePrice,
                       RecordingHost& host) {
    // rows[i] is the sheet row of bid i and maps the engine's per-bid verdicts back to rows.
    const std::vector<int> rows = rowsMarked(sheet, kMarkValid);
    const std::vector<double> prices = numbersIn(sheet, kPriceColumn, rows);
    std::vector<BidInput> bids(prices.size());
    for (std::size_t i = 0; i < bids.size(); ++i) bids[i].price = prices[i];
    EvaluationOutcome outcome;
    outcome.results = results;
    // Sized to the whole sheet so that outcome.rows is indexed by sheet row, row 0 included.
    outcome.rows.resize(static_cast<std::size_t>(sheet.rowCount()));
    // Scores, candidate marks, Results and replayed messages all land in one place. It is called
    // both after success and before a rethrow, so output decided before an error still reaches the
    // sheet.
    const auto write = [&] {
        for (int row = 1; row < sheet.rowCount(); ++row) {
            const RowOutcome& r = outcome.rows[static_cast<std::size_t>(row)];
            if (!r.score.empty()) sheet.setText(kScoreColumn, row, r.score);
            if (r.verdict == RowVerdict::First) markFirstCandidate(sheet, row);
            if (r.verdict == RowVerdict::Second) markSecondCandidate(sheet, row);
        }
        results = outcome.results;
        host.replay(outcome);
    };
    RunEnd end = RunEnd::Completed;
    try {
        const ScoreReadBack readBack(outcome.results.lastScoreFormat);
        RunInputs runInputs = runInputsOf(parameters);
        // This points at a local that lives only inside the try block. The Judge call and
        // writeJudgement both finish before it goes.
        runInputs.scoreReadBack = &readBack;
        Judge judge(standardMethod());
        const Judgement& j = judge.scoreAndAward(bids, basePrice, runInputs, standardValuesOf(parameters));
        // Only First and Second verdicts are copied. Other rows keep RowOutcome's default verdict,
        // so write() adds no mark for them.
        for (std::size_t i = 0; i < bids.size(); ++i)
            if (j.verdicts[i] == RowVerdict::First || j.verdicts[i] == RowVerdict::Second)
                outcome.rows[static_cast<std::size_t>(rows[i])].verdict = j.verdicts[i];
        end = writeJudgement(j, bids, rows, outcome.results.lastScoreFormat, standardMethod(), outcome, false);
    } catch (...) {
        write();
        throw;
    }
    write();
    // Only RunEnd::Ended is mapped to RunEnds; every other end goes on.
    return end == RunEnd::Ended ? AwardEnd::RunEnds : AwardEnd::RunGoesOn;
}

}  // namespace

TEST(Scoring, ScoresFallWithTheDistanceFromTheBasePrice) {
    // 900000 is 10 % below the base and loses 10 × 0.5. 1100000 is 10 % above and loses 10 × 1.
    // Both equal prices, however written, score "100" and not "100.00".
    grid::Grid sheet = validBids({"900000", "1100000", "1000000", "1000000.0"});
    Parameters parameters = exampleParameters();
    parameters.belowDeduction = "0.5";
    parameters.aboveDeduction = "1";
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    EXPECT_EQ(scoreAndAward(sheet, parameters, results, 1000000, host), AwardEnd::RunGoesOn);
    EXPECT_EQ(scoreOf(sheet, 1), "95.00");
    EXPECT_EQ(scoreOf(sheet, 2), "90.00");
    EXPECT_EQ(scoreOf(sheet, 3), "100");
    EXPECT_EQ(scoreOf(sheet, 4), "100");  // equal as numbers
}

TEST(Scoring, PriceAtTheBasePriceScoresPlainHundredInEveryFormat) {
    for (const char* pattern : {"0", "0.000000", ""}) {
        grid::Grid sheet = validBids({"100", "99.5"});
        Results results = withScoreFormat(pattern);
        RecordingHost host;
        // The first loop checks the row priced exactly at the base. Then 99.5, 0.5 % below, scores
        // 99.5, which half-up rounding writes as "100" at 0 decimals.
        scoreAndAward(sheet, onePointPerCent(), results, 100, host);
        EXPECT_EQ(scoreOf(sheet, 1), "100") << pattern;
    }
    grid::Grid sheet = validBids({"100", "99.5"});
    Results results = withScoreFormat("0");
    RecordingHost host;
    scoreAndAward(sheet, onePointPerCent(), results, 100, host);
    EXPECT_EQ(scoreOf(sheet, 2), "100");  // 99.5 rounds up at 0 decimals
}

TEST(Scoring, SharedSecondScoreNamesBothAndReportsTheCount) {
    // The shared 90 makes both rows second candidates. Colours are checked only on rows 1 (red,
    // first) and 2 (blue, second).
    grid::Grid sheet = validBids({"95", "90", "110"});  // scores 95, 90, 90
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    EXPECT_EQ(scoreAndAward(sheet, onePointPerCent(), results, 100, host), AwardEnd::RunGoesOn);
    EXPECT_EQ(marks(sheet), (Marks{"Yes", "Yes2", "Yes2"}));
    EXPECT_EQ(statusOf(sheet, 1), "第一中标候选人");
    EXPECT_EQ(statusOf(sheet, 3), "第二中标候选人");
    for (int col : {kFirmColumn, kPriceColumn, kScoreColumn, kStatusColumn}) {
        EXPECT_EQ(sheet.cellFontColor(col, 1), kRed);
        EXPECT_EQ(sheet.cellFontColor(col, 2), kBlue);
    }
    expectSharedSecondMessage(host);
}

TEST(Scoring, SharedBestScoreLeavesNoFirstCandidate) {
    // 95 and 105 tie on the best score. Both become second candidates and no row is first, while
    // awardFigure still reports 95.
    grid::Grid sheet = validBids({"95", "105", "80"});  // scores 95, 95, 80
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    scoreAndAward(sheet, onePointPerCent(), results, 100, host);
    EXPECT_EQ(results.awardFigure, "95");
    EXPECT_EQ(marks(sheet), (Marks{"Yes2", "Yes2", "1"}));
    EXPECT_EQ(statusOf(sheet, 1), "第二中标候选人");
    EXPECT_EQ(statusOf(sheet, 3), "");
    EXPECT_EQ(sheet.cellFontColor(kScoreColumn, 3), grid::kColorWindowText);
    expectSharedSecondMessage(host);
}

TEST(Scoring, EqualityIsNumericNotTextual) {
    // Scores 96.5, 92.29999999999999 and 90.1 are written as 96.50, 92.30 and 90.10.
    grid::Grid sheet = validBids({"96.5", "92.3", "90.1"});
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    // 7.7 % below gives 92.29999999999999 as a double, written 92.30. No score ties, so the award
    // is plain and sends no message.
    scoreAndAward(sheet, onePointPerCent(), results, 100, host);
    EXPECT_EQ(scoreOf(sheet, 2), "92.30");
    EXPECT_EQ(results.awardFigure, "96.5");
    EXPECT_EQ(marks(sheet), (Marks{"Yes", "Yes2", "1"}));
    EXPECT_TRUE(host.messages().empty());
}

TEST(Scoring, LowestPriceRuleNamesByPriceWithoutScores) {
    grid::Grid sheet = validBids({"130", "100", "120"});
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    // The base price plays no part. The lowest price 100 is first and 120 second, and no row gets
    // a score.
    scoreAndAward(sheet, onePointPerCent(AwardRule::LowestPrice), results, 116.67, host);
    EXPECT_EQ(results.awardFigure, "100");
    EXPECT_EQ(results.awardCaption, "有效标最低报价");
    EXPECT_EQ(marks(sheet), (Marks{"1", "Yes", "Yes2"}));
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(scoreOf(sheet, row), "");
    EXPECT_TRUE(host.messages().empty());

    // Two equal lowest prices share the second place; a lowest price of 0 is no stop.
    grid::Grid tied = validBids({"0", "5", "0"});
    RecordingHost tiedHost;
    // The two 0 prices tie for lowest and share the second place. A base of 0 raises no error
    // under this rule.
    EXPECT_EQ(scoreAndAward(tied, onePointPerCent(AwardRule::LowestPrice), results, 0, tiedHost), AwardEnd::RunGoesOn);
    EXPECT_EQ(results.awardFigure, "0");
    EXPECT_EQ(marks(tied), (Marks{"Yes2", "1", "Yes2"}));
    expectSharedSecondMessage(tiedHost);
}

TEST(Scoring, UserInvalidatedBidKeepsItsMarksAtTheLowestPrice) {
    grid::Grid sheet = sheetWith({{"A", "100", "1"}, {"B", "100", "No"}, {"C", "120", "1"}, {"D", "110", "1"}});
    Results results;
    RecordingHost host;
    // B has A's price but its "No" mark keeps it out of the valid rows. It stays "No", and A alone
    // is first.
    scoreAndAward(sheet, onePointPerCent(AwardRule::LowestPrice), results, 110, host);
    EXPECT_EQ(marks(sheet), (Marks{"Yes", "No", "1", "Yes2"}));
}

TEST(Scoring, HighestScoreOfZeroEndsTheRunWithoutCandidates) {
    // Deduction 20 per per cent: 95 scores 0, 90 scores -100.
    grid::Grid sheet = validBids({"95", "90"});
    Parameters parameters = onePointPerCent();
    parameters.belowDeduction = "20";
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    // 95 is 5 % below, costing 5 × 20 = 100 points for a score of 0. 90 is 10 % below, for −100. A
    // best score of 0 ends the run with no candidate.
    EXPECT_EQ(scoreAndAward(sheet, parameters, results, 100, host), AwardEnd::RunEnds);
    EXPECT_EQ(scoreOf(sheet, 1), "0.00");
    EXPECT_EQ(scoreOf(sheet, 2), "-100.00");
    EXPECT_EQ(results.awardFigure, "0");
    EXPECT_EQ(marks(sheet), (Marks{"1", "1"}));
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "商务标最高得分都为0,无法进行评标");
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
}

TEST(Scoring, NegativeScoresStillNameCandidates) {
    grid::Grid sheet = validBids({"50", "40"});
    Parameters parameters = onePointPerCent();
    parameters.belowDeduction = "3";  // 50 scores -50, 40 scores -80
    Results results = withScoreFormat("0.0");
    RecordingHost host;
    // 50 % below × 3 = 150 and 60 % × 3 = 180. The best score, −50, is still not 0, so candidates
    // are named.
    scoreAndAward(sheet, parameters, results, 100, host);
    EXPECT_EQ(results.awardFigure, "-50");
    EXPECT_EQ(marks(sheet), (Marks{"Yes", "Yes2"}));
}

TEST(Scoring, SingleValidBidIsFirstWithoutSecond) {
    grid::Grid sheet = sheetWith({{"A", "90", "1"}, {"B", "91", "0"}});
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    // B is marked "0", not "1", so only A is a bid. It is first, with no second and no message.
    scoreAndAward(sheet, onePointPerCent(), results, 90, host);
    EXPECT_EQ(marks(sheet), (Marks{"Yes", "0"}));
    EXPECT_TRUE(host.messages().empty());
}

TEST(Scoring, BasePriceOfZeroIsAnErrorBeforeAnyScore) {
    grid::Grid sheet = validBids({"0", "10"});
    Results results = withScoreFormat("0.00");
    RecordingHost host;
    // The throw comes before any score is written. write() still runs, yet leaves the sheet and
    // the award figure empty.
    EXPECT_THROW(scoreAndAward(sheet, onePointPerCent(), results, 0, host), EvaluationError);
    EXPECT_EQ(scoreOf(sheet, 1), "");
    EXPECT_EQ(results.awardFigure, "");
}

TEST(ScoringInARun, ScoreDecimalsOutOfRangeKeepThePreviousFormat) {
    struct Case {
        const char* previousFormat;
        const char* decimals;
        const char* score;  // of the bid at 90 in the six-bid example (95.505617977528...)
    };
    // "9" and "-1" fall outside the accepted range, so the previous format is kept. With no
    // previous format that is the general form. "abc" is read as 0 decimals, while "0" and "6" are
    // used as given.
    const Case cases[] = {
        {"", "9", "95.5056179775281"},  // never ran: general form
        {"0.000", "9", "95.506"},
        {"0.000", "-1", "95.506"},
        {"0.000", "abc", "96"},  // not a whole number: 0 decimals
        {"", "0", "96"},
        {"", "6", "95.505618"},
    };
    for (const Case& c : cases) {
        grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
        Parameters parameters = exampleParameters();
        parameters.scoreDecimals = c.decimals;
        Results results = withScoreFormat(c.previousFormat);
        RecordingHost host;
        runEvaluation(sheet, parameters, results, host);
        EXPECT_EQ(scoreOf(sheet, 2), c.score) << c.previousFormat << " / " << c.decimals;
    }
}

TEST(ScoringInARun, AwardCaptionFollowsTheRuleOfTheLastRun) {
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Parameters parameters = exampleParameters();
    parameters.awardRule = AwardRule::LowestPrice;
    Results results;
    RecordingHost host;
    // Under the lowest-price rule 85 (row 4) is first and 88 (row 3) second, and no scores are
    // written.
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Completed);
    EXPECT_EQ(results.awardCaption, "有效标最低报价");
    EXPECT_EQ(results.awardFigure, "85");
    EXPECT_EQ(markOf(sheet, 4), "Yes");
    EXPECT_EQ(markOf(sheet, 3), "Yes2");
    EXPECT_EQ(scoreOf(sheet, 4), "");

    parameters.awardRule = AwardRule::HighestScore;
    // The same Results object is run again under the highest-score rule. The caption and figure
    // are replaced, not kept from the first run.
    runEvaluation(sheet, parameters, results, host);
    EXPECT_EQ(results.awardCaption, "商务标最高得分：");
    EXPECT_EQ(results.awardFigure, "97.75");
}

TEST(ScoringInARun, HighestScoreOfZeroSkipsChartAndProgressStrip) {
    // B = 89; 89 points per per cent bring 88 and 90 to about 0, written "0" at 0 decimals.
    grid::Grid sheet = sheetWithPrices({"96", "90", "88", "85", "70", "91"});
    Parameters parameters = exampleParameters();
    parameters.belowDeduction = "89";
    parameters.aboveDeduction = "89";
    parameters.scoreDecimals = "0";
    Results results;
    RecordingHost host;
    // 88 and 90 lie 1/89 from 89, which is 100/89 %; at 89 points per per cent that costs 100
    // points. 85 lies 4/89 away, costing 400, for −300. The run ends after one host call, with no
    // candidate marked.
    EXPECT_EQ(runEvaluation(sheet, parameters, results, host), RunOutcome::Ended);
    EXPECT_EQ(scoreOf(sheet, 3), "0");
    EXPECT_EQ(scoreOf(sheet, 4), "-300");
    EXPECT_EQ(results.awardFigure, "0");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].message.text, "商务标最高得分都为0,无法进行评标");
    EXPECT_EQ(markOf(sheet, 3), "1");
}
