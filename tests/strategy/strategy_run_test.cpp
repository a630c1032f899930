/*
 * Checks that a strategy run gives the same figures whatever its thread count, and that its
 * per-quote summaries match a reference evaluation of every quote in every scenario. Further tests
 * cover how the mean score drops decimal noise, how the best quote and near-best ranges are
 * chosen, and how cancelling stops a run. They also cover which requests planning refuses and
 * which project values it uses when lists are empty. The last tests check that scenarioAt lists
 * each fixed combination once, and that each draw depends only on its seed and index.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "evaluation/text/numbers.h"
#include "evaluation/sheet_marks.h"
#include "reference_run.h"
#include "sample_project.h"
#include "strategy/decimal_steps.h"
#include "strategy/result_csv.h"
#include "strategy/scenarios.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_run.h"
#include "port/concurrency.h"

namespace bidsim::strategy {
namespace {

using testing::sampleProject;

// Compares the stored bytes, so it is stricter than ==: the two sums must match in every last
// binary digit, not just as numbers.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// quoteSteps includes both ends: 100 to 150 by 25 gives three quotes (100, 125, 150), and
// 80,000,000 to 100,000,000 by 2,000 gives 10,001.
StrategyRequest requestFor(int row, long long fromFen, long long toFen, long long stepFen) {
    StrategyRequest request;
    request.row = row;
    request.quotesFen = quoteSteps(fromFen, toFen, stepFen);
    return request;
}

// Bit-equal sums mean the per-quote work must be added up in the same order however it is split
// among threads.
TEST(StrategyRun, TheNumberOfThreadsDoesNotChangeAnyFigure) {
    const auto project = sampleProject(12);
    const ProjectBids bids = project.bids();
    // 85,000,000 to 97,000,000 by 300,000 gives 41 quotes for row 3.
    StrategyRequest request = requestFor(3, 85'000'000, 97'000'000, 300'000);
    request.candidates.kFactor = candidateTexts("0.95:1.02:0.01", "K");
    request.candidates.basePriceRule = ruleCandidates("0,4,5", "norm");
    // Spread fields as the later tests use them: an 8 percent price spread, 3000 drawn scenarios,
    // seed 42.
    request.spread = Spread{8, 3000, 42};  // several pieces of work
    const StrategyPlan plan = planStrategy(bids, request);
    const auto one = runStrategy(bids, plan, 1);
    ASSERT_TRUE(one);
    for (int threads : {2, 3}) {
        const auto many = runStrategy(bids, plan, threads);
        ASSERT_TRUE(many);
        ASSERT_EQ(many->quotes.size(), one->quotes.size());
        for (std::size_t q = 0; q < one->quotes.size(); ++q) {
            const QuoteSummary& a = one->quotes[q];
            const QuoteSummary& b = many->quotes[q];
            EXPECT_EQ(a.counts, b.counts) << a.quote.text;
            EXPECT_EQ(a.scored, b.scored);
            EXPECT_TRUE(sameBits(a.scoreSum, b.scoreSum)) << a.quote.text;
            EXPECT_TRUE(sameBits(a.lowScore, b.lowScore));
            EXPECT_TRUE(sameBits(a.highScore, b.highScore));
        }
        EXPECT_EQ(many->best, one->best);
        EXPECT_EQ(many->bestRanges, one->bestRanges);
    }
    // Without at least one win, the best-quote comparison above would pass trivially on empty
    // results.
    std::uint64_t first = 0;
    for (const QuoteSummary& q : one->quotes) first += q.count(Outcome::First);
    EXPECT_GT(first, 0u) << "the spread should make some quotes win";
}

// Every combination once: the summaries count exactly what the evaluation run
// gives for each quote and combination.
TEST(StrategyRun, SummariesCountTheRunsOfEveryCombination) {
    auto project = sampleProject(7);
    // Row 5 is marked invalid by the user, so the reference run and the strategy must both treat
    // it as out.
    evaluation::markUserInvalid(project.sheet, 5);
    const ProjectBids bids = project.bids();
    StrategyRequest request = requestFor(2, 86'000'000, 98'000'000, 1'000'000);
    request.candidates.limitReduction = {"3", "8"};
    request.candidates.warningReduction = {"5", "12"};
    request.candidates.warningRule = {0, 1};
    request.candidates.basePriceRule = {0, 3};
    const StrategyPlan plan = planStrategy(bids, request);
    // Four lists of two values each, with K taken from the project as a single value, give 2×2×2×2
    // = 16 combinations.
    ASSERT_EQ(plan.scenarioCount, 16u);
    const auto result = runStrategy(bids, plan, 2);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->scenarios, 16u);
    EXPECT_EQ(result->firm, "投标单位2");

    // One Scenario is reused, and scenarioAt refills it for each index.
    Scenario scenario;
    for (std::size_t q = 0; q < plan.quotes.size(); ++q) {
        std::array<std::uint64_t, kOutcomeCount> counts{};
        std::vector<double> scores;
        for (std::uint64_t s = 0; s < plan.scenarioCount; ++s) {
            scenarioAt(plan, bids, s, scenario);
            // The reference evaluates one quote in one scenario on its own, independently of
            // runStrategy's batching.
            const auto run = testing::referenceRun(project.sheet, project.parameters, project.results, plan,
                                                   scenario, plan.quotes[q]);
            ++counts[static_cast<std::size_t>(run.verdict.outcome)];
            if (run.verdict.scored) scores.push_back(run.verdict.score);
        }
        const QuoteSummary& summary = result->quotes[q];
        EXPECT_EQ(summary.counts, counts) << summary.quote.text;
        ASSERT_EQ(summary.scored, scores.size());
        if (scores.empty()) continue;
        double sum = 0;
        for (double s : scores) sum += s;
        // Low and high scores are copied values, so they compare exactly. The mean gets a relative
        // tolerance of 1e-14 because it comes from a different summation.
        EXPECT_EQ(summary.lowScore, *std::min_element(scores.begin(), scores.end()));
        EXPECT_EQ(summary.highScore, *std::max_element(scores.begin(), scores.end()));
        const double mean = sum / static_cast<double>(scores.size());
        EXPECT_NEAR(*summary.meanScore(), mean, std::abs(mean) * 1e-14);
    }
}

// The sum of scores written in decimals carries noise in its last binary
// digits; the mean drops it, so no output shows 0.15000000000000002.
TEST(StrategyRun, TheMeanScoreCarriesNoNoiseOfTheSum) {
    // Each case gives scores written in decimals and the mean expected after meanScore drops the
    // binary noise of adding them.
    struct Case {
        std::vector<double> scores;
        double mean;
    };
    // For example, 0.1 + 0.2 adds to 0.30000000000000004 in doubles, and halving that gives
    // 0.15000000000000002; the expected mean is 0.15. The last case sums to 0.3000001, and divided
    // by 3 that is kept to 15 significant digits.
    const Case cases[] = {
        {{0.1, 0.2}, 0.15},
        {{91.45, 91.46, 91.44}, 91.45},
        {{93.14, 93.1441, 93.1482}, 93.1441},
        {{95.51, 97.75, 90.1}, 28336.0 / 300.0},  // a mean that does not end: the quotient rounded once
        {{100.0}, 100.0},
        // A score of more than six decimals (no sheet writes one): the sum to 15 digits.
        {{0.1, 0.2, 0.0000001}, 0.100000033333333},
    };
    for (const Case& c : cases) {
        QuoteSummary summary;
        for (double s : c.scores) {
            // Both sums are filled as a run would fill them, so the test does not depend on which
            // one meanScore reads.
            summary.scoreSum += s;
            summary.exactScoreSum.add(s);
        }
        summary.scored = c.scores.size();
        ASSERT_TRUE(summary.meanScore().has_value());
        EXPECT_EQ(*summary.meanScore(), c.mean) << c.scores.size();
        StrategyResult result;
        result.quotes.push_back(summary);
        std::ostringstream csv;
        writeResultCsv(csv, result);
        // The CSV must hold the mean's shortest text between two commas, so the written figure
        // carries the same rounding.
        EXPECT_NE(csv.str().find("," + evaluation::shortestText(c.mean) + ","), std::string::npos) << csv.str();
    }
    // With nothing scored, there is no mean to give, rather than a division by zero.
    EXPECT_FALSE(QuoteSummary{}.meanScore().has_value());
}

// Builds a summary that has only its First count set, at the given fen.
QuoteSummary summaryWithFirst(long long fen, std::uint64_t first) {
    QuoteSummary summary;
    summary.quote.fen = fen;
    summary.counts[static_cast<std::size_t>(Outcome::First)] = first;
    return summary;
}

// The best quote is the highest-indexed quote with the largest First count. Ranges are runs of
// neighbouring quotes with at least 90 percent of that count. In the first case the maximum is 10
// and the threshold 9: indices 2 to 4 (10, 9, 10) form one run, 5 (8) breaks it, and 6 (9) stands
// alone.
TEST(StrategyRun, BestQuoteIsTheHighestOfTheMostOftenFirstAndRangesKeepNinetyPerCent) {
    struct Case {
        std::vector<std::uint64_t> first;
        std::optional<std::size_t> best;
        std::vector<QuoteRange> ranges;
    };
    const Case cases[] = {
        {{1, 5, 10, 9, 10, 8, 9}, 4, {{2, 4}, {6, 6}}},  // ties go to the higher quote; 9 of 10 is enough, 8 not
        {{20, 0, 0}, 0, {{0, 0}}},
        {{0, 0, 0}, std::nullopt, {}},                    // never first: no best quote
        {{7}, 0, {{0, 0}}},
        {{100, 90, 89, 90}, 0, {{0, 1}, {3, 3}}},
    };
    for (const Case& c : cases) {
        StrategyResult result;
        for (std::size_t i = 0; i < c.first.size(); ++i)
            result.quotes.push_back(summaryWithFirst(static_cast<long long>(i) * 100, c.first[i]));
        findBestQuotes(result);
        EXPECT_EQ(result.best, c.best);
        EXPECT_EQ(result.bestRanges, c.ranges);
    }
}

// 10,001 quotes make a long run, which leaves time to cancel it while it is working.
TEST(StrategyRun, ACancelledRunGivesNoResultAndStopsEarly) {
    const auto project = sampleProject(30);
    const ProjectBids bids = project.bids();
    StrategyRequest request = requestFor(1, 80'000'000, 100'000'000, 2'000);  // 10,001 quotes
    request.spread = Spread{5, 100'000, 1};
    const StrategyPlan plan = planStrategy(bids, request);

    StrategyProgress cancelledBefore;
    // Cancelled before starting: the run must return nothing and do no analysis at all.
    cancelledBefore.cancel();
    EXPECT_FALSE(runStrategy(bids, plan, 2, &cancelledBefore));
    EXPECT_EQ(cancelledBefore.analysesDone(), 0u);

    // Cancelling mid-run needs a second thread, so platforms without threads stop after the first
    // check.
    if (!port::kThreads) GTEST_SKIP() << "no threads on this platform to cancel a running strategy from";
    StrategyProgress progress;
    auto running = std::async(std::launch::async, [&] { return runStrategy(bids, plan, 2, &progress); });
    while (progress.analysesDone() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    progress.cancel();
    EXPECT_FALSE(running.get());
    // Fewer analyses than the plan holds shows the run stopped early instead of finishing and then
    // discarding its work.
    EXPECT_LT(progress.analysesDone(), plan.analysisCount());
}

TEST(StrategyPlan, RefusesWhatCannotBeComputed) {
    auto project = sampleProject(5);
    evaluation::markUserInvalid(project.sheet, 4);
    const ProjectBids bids = project.bids();
    // Each change breaks one field of an otherwise valid request for row 1, and planning must
    // throw StrategyError.
    const auto refused = [&](auto change) {
        StrategyRequest request = requestFor(1, 100, 200, 100);
        change(request);
        EXPECT_THROW(planStrategy(bids, request), StrategyError);
    };
    refused([](StrategyRequest& r) { r.row = 4; });  // invalidated by the user
    // Rows are numbered from 1, so in a five-row project rows 0 and 6 do not exist.
    refused([](StrategyRequest& r) { r.row = 0; });
    refused([](StrategyRequest& r) { r.row = 6; });
    refused([](StrategyRequest& r) { r.quotesFen.clear(); });
    // The spread percentage must lie between 0 and 100, and the number of draws must be positive.
    refused([](StrategyRequest& r) { r.spread = Spread{-1, 10, 0}; });
    refused([](StrategyRequest& r) { r.spread = Spread{101, 10, 0}; });
    refused([](StrategyRequest& r) { r.spread = Spread{5, 0, 0}; });
    refused([](StrategyRequest& r) {
        // 101^3 combinations: more than a million.
        r.candidates.kFactor = candidateTexts("0:1:0.01", "list");
        r.candidates.limitReduction = candidateTexts("0:1:0.01", "limit");
        r.candidates.warningReduction = candidateTexts("0:1:0.01", "warning");
    });
    // The same lists with a spread are drawn from, not multiplied out.
    StrategyRequest drawn = requestFor(1, 100, 200, 100);
    drawn.candidates.kFactor = drawn.candidates.limitReduction = drawn.candidates.warningReduction =
        candidateTexts("0:1:0.01", "list");
    drawn.spread = Spread{0, 50, 3};
    // With a spread, the scenario count is the number of draws, 50, whatever the list sizes.
    EXPECT_EQ(planStrategy(bids, drawn).scenarioCount, 50u);
}

TEST(StrategyPlan, EmptyListsTakeTheProjectsOwnValues) {
    auto project = sampleProject(5);
    // These project values must come back as the single candidate when a list is left empty.
    project.parameters.kFactor = "0.97";
    project.parameters.warningRule = 3;
    project.parameters.awardRule = evaluation::AwardRule::LowestPrice;
    const StrategyPlan plan = planStrategy(project.bids(), requestFor(2, 100, 150, 25));
    EXPECT_EQ(plan.candidates.kFactor, std::vector<std::string>{"0.97"});
    // The limit reduction "3" is the sample project's own value, since the test does not set it.
    EXPECT_EQ(plan.candidates.limitReduction, std::vector<std::string>{"3"});
    EXPECT_EQ(plan.candidates.warningRule, std::vector<int>{3});
    EXPECT_EQ(plan.awardRule, evaluation::AwardRule::LowestPrice);
    EXPECT_EQ(plan.scenarioCount, 1u);
    ASSERT_EQ(plan.quotes.size(), 3u);
    // A quote of 125 fen reads as "1.25" and as the value 1.25.
    EXPECT_EQ(plan.quotes[1].text, "1.25");
    EXPECT_EQ(plan.quotes[1].value, 1.25);
}

TEST(Scenarios, CombinationsEachComeOnce) {
    const auto project = sampleProject(5);
    const ProjectBids bids = project.bids();
    StrategyRequest request = requestFor(1, 100, 100, 1);
    // Two K values, three limit reductions and two base price rules give 12 combinations, with no
    // spread.
    request.candidates.kFactor = {"1", "2"};
    request.candidates.limitReduction = {"3", "4", "5"};
    request.candidates.basePriceRule = {0, 4};
    const StrategyPlan plan = planStrategy(bids, request);
    ASSERT_EQ(plan.scenarioCount, 12u);
    std::map<std::tuple<std::size_t, std::size_t, std::size_t>, int> seen;
    Scenario scenario;
    for (std::uint64_t s = 0; s < plan.scenarioCount; ++s) {
        scenarioAt(plan, bids, s, scenario);
        ++seen[{scenario.kFactor, scenario.limitReduction, scenario.basePriceRule}];
        // Without a spread, every price stays the bid's own.
        for (std::size_t i = 0; i < bids.rows.size(); ++i) EXPECT_EQ(scenario.prices[i], bids.rows[i].price);
    }
    EXPECT_EQ(seen.size(), 12u);
}

TEST(Scenarios, DrawsDependOnSeedAndIndexAloneAndStayWithinTheSpread) {
    auto project = sampleProject(8);
    evaluation::markUserInvalid(project.sheet, 6);
    // A blank price on row 7 and the invalidated row 6, together with our own row 2, are the three
    // rows left out of the draw.
    project.sheet.setText(evaluation::kPriceColumn, 7, " ");
    const ProjectBids bids = project.bids();
    StrategyRequest request = requestFor(2, 100, 100, 1);
    request.candidates.kFactor = candidateTexts("0.9:1.1:0.01", "K");
    request.spread = Spread{10, 500, 99};
    const StrategyPlan plan = planStrategy(bids, request);

    Scenario forward, alone;
    std::map<std::size_t, int> kFactorsSeen;
    bool anyMoved = false;
    for (std::uint64_t s = 0; s < plan.scenarioCount; ++s) {
        scenarioAt(plan, bids, s, forward);
        ++kFactorsSeen[forward.kFactor];
        for (std::size_t i = 0; i < bids.rows.size(); ++i) {
            // These are zero-based indices 1, 5 and 6, which stand for rows 2, 6 and 7.
            const bool judgedRival = i != 1 && i != 5 && i != 6;  // not ours, not invalidated, has a price
            EXPECT_EQ(forward.drawn[i] != 0, judgedRival) << "row " << i + 1;
            if (!judgedRival) continue;
            EXPECT_EQ(forward.prices[i], std::round(forward.prices[i]));
            // Drawn prices are whole numbers within 10 percent of the bid, plus 0.5 to allow for
            // rounding.
            EXPECT_LE(std::fabs(forward.prices[i] - bids.rows[i].price), bids.rows[i].price * 0.1 + 0.5);
            anyMoved = anyMoved || forward.prices[i] != bids.rows[i].price;
        }
    }
    EXPECT_TRUE(anyMoved);
    // "0.9:1.1:0.01" gives 21 K values, and across 500 draws each of them must turn up.
    EXPECT_EQ(kFactorsSeen.size(), plan.candidates.kFactor.size()) << "every K value is drawn somewhere";
    // Draw 321 taken alone equals draw 321 taken in sequence.
    scenarioAt(plan, bids, 320, forward);
    scenarioAt(plan, bids, 321, forward);
    scenarioAt(plan, bids, 321, alone);
    EXPECT_EQ(forward.prices, alone.prices);
    EXPECT_EQ(forward.kFactor, alone.kFactor);
    // Another seed draws otherwise.
    StrategyPlan reseeded = plan;
    // Changing only the seed on a copy of the plan must change the prices drawn at the same index.
    reseeded.spread->seed = 100;
    scenarioAt(reseeded, bids, 321, alone);
    EXPECT_NE(forward.prices, alone.prices);
}

}  // namespace
}  // namespace bidsim::strategy
