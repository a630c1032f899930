/*
 * Tests history-based rivals in the strategy run. Each rival's price is drawn around the upper
 * limit times its own mean, spread by its own deviation plus a shock shared by all rivals, while
 * our row keeps its bid. The tests check those moments, and that results follow the seed, not the
 * thread count. A model fitted from a long drawn history must give win chances close to the true
 * laws'. A plan must refuse incomplete rivals, and expected profit picks a quote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sample_project.h"
#include "strategy/decimal_steps.h"
#include "strategy/expected_profit.h"
#include "strategy/rival_model.h"
#include "strategy/scenarios.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_run.h"
#include "synthetic_history.h"

namespace bidsim::strategy {
namespace {

using testing::sampleProject;

// The sample's upper limit: 1,000,000 less 3 %.
constexpr double kLimit = 970'000;

// One rival law per bid row, cycling through the true firms when rows outnumber firms, each with
// its true mean and spread.
std::shared_ptr<HistoryRivals> rivalsFrom(const testing::TrueHistory& truth, std::size_t rows) {
    auto rivals = std::make_shared<HistoryRivals>();
    rivals->upperLimit = kLimit;
    rivals->commonSd = truth.commonSd;
    for (std::size_t i = 0; i < rows; ++i) {
        const testing::TrueFirm& f = truth.firms[i % truth.firms.size()];
        rivals->rows.push_back({f.mean, f.sd, true});
    }
    return rivals;
}

// The same rows, with laws the fitted model gives for the same firms, so a comparison with the
// true rows differs only in the fitted values.
std::shared_ptr<HistoryRivals> rivalsFrom(const RivalModel& model, const testing::TrueHistory& truth, std::size_t rows) {
    auto rivals = std::make_shared<HistoryRivals>();
    rivals->upperLimit = kLimit;
    rivals->commonSd = model.commonSd;
    for (std::size_t i = 0; i < rows; ++i) rivals->rows.push_back(model.lawOf(truth.firms[i % truth.firms.size()].firm));
    return rivals;
}

StrategyRequest requestWith(std::shared_ptr<HistoryRivals> rivals, std::uint64_t draws, std::uint64_t seed) {
    StrategyRequest request;
    request.row = 1;
    // Fourteen quotes in fen: 820,000 to 950,000 yuan by 10,000 yuan.
    request.quotesFen = quoteSteps(82'000'000, 95'000'000, 1'000'000);
    // The draw count and seed fix every scenario the plan produces, as the thread test below
    // relies on.
    request.spread = Spread{0, draws, seed};
    request.rivals = std::move(rivals);
    return request;
}

TEST(HistoryRivals, DrawsEachRivalFromItsLawWithTheSharedShock) {
    const auto project = sampleProject(3);
    const ProjectBids bids = project.bids();
    auto rivals = std::make_shared<HistoryRivals>();
    rivals->upperLimit = kLimit;
    rivals->commonSd = 0.03;
    // Row 0 has a law too yet stays at its bid; rows 1 and 2 have relative means 0.90 and 0.85 and
    // own spreads 0.02 and 0.04.
    rivals->rows = {{0.5, 0.5, true}, {0.90, 0.02, true}, {0.85, 0.04, true}};
    const StrategyPlan plan = planStrategy(bids, requestWith(rivals, 20'000, 5));
    Scenario s;
    double sum[2] = {}, squares[2] = {}, product = 0;
    constexpr int kDraws = 20'000;
    for (int i = 0; i < kDraws; ++i) {
        // Scenario i is drawn from the plan by its index alone, so s is reused across iterations.
        scenarioAt(plan, bids, static_cast<std::uint64_t>(i), s);
        EXPECT_EQ(s.prices[0], bids.rows[0].price);  // our row is never drawn
        // Drawn rival prices are whole numbers.
        EXPECT_EQ(s.prices[1], std::round(s.prices[1]));
        // Each rival's deviation from its mean as a share of the limit. Their mean should be near
        // zero, and their spread the hypot of the own and shared spreads.
        const double r[2] = {s.prices[1] / kLimit - 0.90, s.prices[2] / kLimit - 0.85};
        for (int k = 0; k < 2; ++k) {
            sum[k] += r[k];
            squares[k] += r[k] * r[k];
        }
        product += r[0] * r[1];
    }
    const double sd1 = std::sqrt(squares[0] / kDraws), sd2 = std::sqrt(squares[1] / kDraws);
    EXPECT_NEAR(sum[0] / kDraws, 0, 0.001);
    EXPECT_NEAR(sum[1] / kDraws, 0, 0.001);
    // Row 1 gives sqrt(0.02² + 0.03²) ≈ 0.0361 and row 2 gives sqrt(0.04² + 0.03²) = 0.05, with a
    // wider tolerance for its larger spread.
    EXPECT_NEAR(sd1, std::hypot(0.02, 0.03), 0.001);
    EXPECT_NEAR(sd2, std::hypot(0.04, 0.03), 0.0015);
    // Rivals move together by the shared shock alone.
    EXPECT_NEAR(product / kDraws / (sd1 * sd2), 0.03 * 0.03 / (sd1 * sd2), 0.03);
}

TEST(HistoryRivals, TheSameSeedGivesTheSameResultOnAnyNumberOfThreads) {
    const auto project = sampleProject(10);
    const ProjectBids bids = project.bids();
    const auto truth = testing::trueHistory(9, 0.02);
    const StrategyPlan plan = planStrategy(bids, requestWith(rivalsFrom(truth, bids.rows.size()), 5000, 11));
    // The same plan runs on one, two and three threads, and the per-quote outcome counts must
    // match exactly.
    const auto one = runStrategy(bids, plan, 1);
    const auto two = runStrategy(bids, plan, 2);
    const auto again = runStrategy(bids, plan, 3);
    ASSERT_TRUE(one && two && again);
    std::uint64_t firsts = 0;
    for (std::size_t q = 0; q < one->quotes.size(); ++q) {
        EXPECT_EQ(one->quotes[q].counts, two->quotes[q].counts);
        EXPECT_EQ(one->quotes[q].counts, again->quotes[q].counts);
        firsts += one->quotes[q].count(Outcome::First);
    }
    // Guards against a vacuous match in which no quote ever comes first.
    EXPECT_GT(firsts, 0u);
    // Another seed draws otherwise.
    const auto other = runStrategy(bids, planStrategy(bids, requestWith(rivalsFrom(truth, bids.rows.size()), 5000, 12)), 2);
    bool differs = false;
    for (std::size_t q = 0; q < one->quotes.size(); ++q) differs |= other->quotes[q].counts != one->quotes[q].counts;
    EXPECT_TRUE(differs);
}

// With a long history, the chances the fitted model gives are those the true laws give.
TEST(HistoryRivals, WinChancesFromAFittedHistoryMatchTheTruth) {
    const auto project = sampleProject(8);
    const ProjectBids bids = project.bids();
    const auto truth = testing::trueHistory(10, 0.015);
    ModelSettings settings;
    settings.halfLifeDays = 1e9;
    const RivalModel model = fitRivalModel(testing::drawHistory(truth, 1500, 8, 21), settings);
    // The fitted and true runs use different seeds, so the 0.02 tolerance on each first-place
    // share also covers the sampling noise of 10,000 draws.
    const auto fitted = runStrategy(bids, planStrategy(bids, requestWith(rivalsFrom(model, truth, bids.rows.size()), 10'000, 1)), 2);
    const auto exact = runStrategy(bids, planStrategy(bids, requestWith(rivalsFrom(truth, bids.rows.size()), 10'000, 2)), 2);
    double largest = 0;
    for (std::size_t q = 0; q < fitted->quotes.size(); ++q) {
        const double a = static_cast<double>(fitted->quotes[q].count(Outcome::First)) / 10'000;
        const double b = static_cast<double>(exact->quotes[q].count(Outcome::First)) / 10'000;
        EXPECT_NEAR(a, b, 0.02) << fitted->quotes[q].quote.text;
        largest = std::max(largest, b);
    }
    EXPECT_GT(largest, 0.1) << "some quote should win often enough to compare";
}

TEST(HistoryRivals, APlanRefusesRivalsWithoutDrawsOrLimit) {
    const auto project = sampleProject(4);
    const ProjectBids bids = project.bids();
    const auto truth = testing::trueHistory(4, 0.01);
    StrategyRequest request = requestWith(rivalsFrom(truth, bids.rows.size()), 100, 1);
    // Without a spread there are no draws for the rivals, and the plan refuses it.
    request.spread.reset();
    EXPECT_THROW(planStrategy(bids, request), StrategyError);
    auto noLimit = rivalsFrom(truth, bids.rows.size());
    // An upper limit of 0 gives no scale for the relative prices.
    noLimit->upperLimit = 0;
    EXPECT_THROW(planStrategy(bids, requestWith(noLimit, 100, 1)), StrategyError);
    // Here rivalsFrom builds only three rows instead of one per bid row as above, and the plan
    // refuses it.
    EXPECT_THROW(planStrategy(bids, requestWith(rivalsFrom(truth, 3), 100, 1)), StrategyError);
}

TEST(ExpectedProfit, IsTheMarginTimesTheChanceToBeFirst) {
    StrategyResult result;
    result.scenarios = 100;
    const struct {
        double quote;
        std::uint64_t first;
    } quotes[] = {{90, 80}, {100, 50}, {110, 45}, {120, 0}};
    for (const auto& q : quotes) {
        QuoteSummary s;
        s.quote.value = q.quote;
        s.counts[static_cast<std::size_t>(Outcome::First)] = q.first;
        result.quotes.push_back(s);
    }
    // Expected profit is (quote − cost) × first / scenarios. With cost 80 that gives 10 × 80/100 =
    // 8, 20 × 0.50 = 10, 30 × 0.45 = 13.5 and 40 × 0 = 0, so index 2 is best.
    const ProfitSummary profit = expectedProfits(result, 80);
    ASSERT_EQ(profit.expected.size(), 4u);
    EXPECT_DOUBLE_EQ(profit.expected[0], 8.0);
    EXPECT_DOUBLE_EQ(profit.expected[1], 10.0);
    EXPECT_DOUBLE_EQ(profit.expected[2], 13.5);
    EXPECT_DOUBLE_EQ(profit.expected[3], 0.0);
    EXPECT_EQ(profit.best, 2u);
    // Above every quote, nothing earns.
    EXPECT_FALSE(expectedProfits(result, 130).best);
    // Equal profits (10 × 1/2 and 20 × 1/4, exact in binary): the higher quote.
    result.scenarios = 64;
    // With 64 scenarios, 10 × 32/64 = 5 and 20 × 16/64 = 5 tie and the rest earn nothing, so the
    // tie goes to index 1.
    result.quotes[0].counts[static_cast<std::size_t>(Outcome::First)] = 32;
    result.quotes[1].counts[static_cast<std::size_t>(Outcome::First)] = 16;
    result.quotes[2].counts[static_cast<std::size_t>(Outcome::First)] = 0;
    EXPECT_EQ(expectedProfits(result, 80).best, 1u);
}

}  // namespace
}  // namespace bidsim::strategy
