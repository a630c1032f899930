// The strategy's numeric analysis against the real evaluation run: on random
// projects and scenarios, our outcome and score for a quote must be exactly
// those the run leaves in our row when the quote and the scenario's texts are
// typed into a copy of the project.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "evaluation/evaluation_types.h"
#include "random_projects.h"
#include "reference_run.h"
#include "strategy/outcome_kernel.h"
#include "strategy/project_bids.h"
#include "strategy/scenarios.h"
#include "strategy/strategy_plan.h"

namespace bidsim::strategy {
namespace {

using testing::RandomProject;
using testing::ReferenceRun;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Indexed by the outcome's integer value, so outcomes are compared and printed by name rather than
// by number.
const char* outcomeName(Outcome o) {
    static const char* names[] = {"first", "second", "valid", "above limit", "below warning", "no result"};
    return names[static_cast<int>(o)];
}

// How often the random cases went down each path that matters.
struct Coverage {
    // Each counter adds at most one per compared quote, even userInvalidRows and drawnPrices,
    // which stop at the first row that qualifies.
    int comparisons = 0;
    int endedAtCheck = 0;
    int endedLater = 0;
    int sharedBestScore = 0;  // two or more second candidates under the highest-score rule
    int oursAloneValid = 0;
    int lowestPrice = 0;
    int userInvalidRows = 0;
    int drawnPrices = 0;
    int outcomes[kOutcomeCount] = {};
    int scoredWithoutResult = 0;
};

TEST(OutcomeComparison, StrategyOutcomesEqualTheSheetRunOnRandomProjects) {
    // A fixed seed draws the same projects on every run, so the project, scenario and quote in a
    // failure message can be run again.
    std::mt19937_64 random(20261213);
    Coverage seen;
    constexpr int kProjects = 2500;
    for (int n = 0; n < kProjects; ++n) {
        RandomProject project = testing::randomProject(random);
        const ProjectBids bids = projectBidsOf(project.sheet, project.parameters, project.results);
        StrategyPlan plan;
        // A plan that planStrategy refuses fails the test: every random project is expected to
        // plan.
        try {
            plan = planStrategy(bids, project.request);
        } catch (const StrategyError& e) {
            FAIL() << "project " << n << ": " << e.what();
        }
        OutcomeKernel kernel(bids, plan);
        Scenario scenario;
        const std::uint64_t scenarios = std::min<std::uint64_t>(plan.scenarioCount, 3);
        for (std::uint64_t k = 0; k < scenarios; ++k) {
            // With three scenarios or fewer, all are taken in order; otherwise three uniform draws
            // are taken, which may repeat.
            const std::uint64_t s =
                plan.scenarioCount <= 3 ? k : std::uniform_int_distribution<std::uint64_t>(0, plan.scenarioCount - 1)(random);
            // The scenario object is reused: scenarioAt refills it, and the kernel must be given
            // it before any verdict is asked for.
            scenarioAt(plan, bids, s, scenario);
            kernel.setScenario(scenario);
            for (const Quote& quote : plan.quotes) {
                const Verdict verdict = kernel.verdictFor(quote);
                const ReferenceRun reference =
                    testing::referenceRun(project.sheet, project.parameters, project.results, plan, scenario, quote);
                ASSERT_EQ(outcomeName(verdict.outcome), outcomeName(reference.verdict.outcome))
                    << "project " << n << ", scenario " << s << ", quote " << quote.text;
                ASSERT_EQ(verdict.scored, reference.verdict.scored)
                    << "project " << n << ", scenario " << s << ", quote " << quote.text;
                // Scores are compared only when both sides scored; the flags have just been
                // asserted equal.
                if (verdict.scored) {
                    ASSERT_TRUE(sameBits(verdict.score, reference.verdict.score))
                        << "project " << n << ", scenario " << s << ", quote " << quote.text << ": "
                        << verdict.score << " against " << reference.verdict.score;
                }
                ++seen.comparisons;
                ++seen.outcomes[static_cast<int>(verdict.outcome)];
                seen.endedAtCheck += reference.endedAtCheck;
                seen.endedLater += reference.endedOtherwise;
                // Booleans add 0 or 1 to the counters.
                seen.sharedBestScore +=
                    plan.awardRule == evaluation::AwardRule::HighestScore && reference.secondCandidates >= 2;
                seen.oursAloneValid += reference.validBids == 1 && verdict.outcome == Outcome::First;
                seen.lowestPrice += plan.awardRule == evaluation::AwardRule::LowestPrice &&
                                    verdict.outcome != Outcome::NoResult;
                seen.scoredWithoutResult += verdict.scored && verdict.outcome == Outcome::NoResult;
                for (const BidRow& row : bids.rows) {
                    if (row.userInvalid) {
                        ++seen.userInvalidRows;
                        break;
                    }
                }
                for (std::size_t i = 0; i < scenario.drawn.size(); ++i) {
                    // Scenario index i is bid row i; a drawn entry counts only when the drawn
                    // price moved away from the row's own price.
                    if (scenario.drawn[i] && scenario.prices[i] != bids.rows[i].price) {
                        ++seen.drawnPrices;
                        break;
                    }
                }
            }
        }
    }
    // The random cases must have gone down every path worth comparing.
    EXPECT_GE(seen.comparisons, 1000);
    // Floors on coverage: if the generator or the pools change so that a path is seldom reached,
    // these fail even when every comparison matched.
    EXPECT_GE(seen.endedAtCheck, 50);
    EXPECT_GE(seen.endedLater, 50);
    EXPECT_GE(seen.sharedBestScore, 20);
    EXPECT_GE(seen.oursAloneValid, 5);
    EXPECT_GE(seen.lowestPrice, 100);
    EXPECT_GE(seen.userInvalidRows, 100);
    EXPECT_GE(seen.drawnPrices, 100);
    EXPECT_GE(seen.scoredWithoutResult, 1);
    for (int o = 0; o < kOutcomeCount; ++o) EXPECT_GE(seen.outcomes[o], 20) << outcomeName(static_cast<Outcome>(o));
    // The counts are printed to show how far above the floors a run lands.
    std::printf("comparisons %d, ended at a check %d, ended later %d, shared best score %d, ours alone valid %d, "
                "lowest price %d, scored without result %d\n",
                seen.comparisons, seen.endedAtCheck, seen.endedLater, seen.sharedBestScore, seen.oursAloneValid,
                seen.lowestPrice, seen.scoredWithoutResult);
}

}  // namespace
}  // namespace bidsim::strategy
