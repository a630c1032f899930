// Speed of the quote strategy: analyses per second (one analysis is one quote
// in one scenario) on 1 and 2 threads, for 10, 30 and 300 bids. The case the
// program promises: 30 bids, 101 quotes × 10,000 draws in under 2 s on 2 threads.
#include <benchmark/benchmark.h>

#include "evaluation/sheet.h"
#include "strategy/decimal_steps.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_run.h"
#include "support/sample_tender.h"
#include "support/strategy_timing.h"

using namespace bidsim;
using namespace bidsim::strategy;

namespace {

void BM_QuoteStrategy(benchmark::State& state) {
    const int bids = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const ProjectBids project = bench::sampleProjectBids(bids);

    StrategyRequest request;
    request.row = 1;
    request.quotesFen = quoteSteps(fenOf("800000"), fenOf("1000000"), fenOf("2000"));  // 101 quotes
    request.candidates.kFactor = candidateTexts("0.95:1.00:0.01", "K");
    request.candidates.limitReduction = candidateTexts("3,4,5", "limit");
    request.candidates.warningReduction = candidateTexts("8:12:1", "warning");
    // 300 bids take ten times as long per analysis: fewer draws keep the run short.
    request.spread = Spread{5, bids >= 300 ? 1'000u : 10'000u, 1};
    const StrategyPlan plan = planStrategy(project, request);

    bench::timeStrategy(state, project, plan, threads);
}
BENCHMARK(BM_QuoteStrategy)
    ->ArgNames({"bids", "threads"})
    ->ArgsProduct({{10, 30, 300}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
