// The quote strategy with rivals drawn from the history: the model fitted to
// 10,000 openings of 30 bids, and 30 bids with 101 quotes × 10,000 draws on
// 1 and 2 threads (the issue asks under 1 s on 2 threads).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "strategy/decimal_steps.h"
#include "strategy/rival_model.h"
#include "strategy/strategy_plan.h"
#include "support/strategy_timing.h"

using namespace bidsim;
using namespace bidsim::strategy;

namespace {

// Seeded with 3, so every run fits the same history: 10,000 tenders of 30 bids each, from firms 1
// to 400. A bid's ratio is 0.86 + 0.0003·f plus a per-tender shift and per-bid noise, so firm 100
// centres on 0.89 and firm 400 on 0.98.
std::vector<PastTender> sampleHistory() {
    std::mt19937_64 random(3);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> firm(1, 400);
    std::vector<PastTender> history;
    for (int t = 0; t < 10'000; ++t) {
        PastTender tender;
        // Integer division puts three tenders on each day: tenders 0 to 2 fall on day 15000,
        // tender 3 on day 15001.
        tender.day = 15000 + t / 3;
        // Drawn once per tender with sd 0.015 and added to all 30 of its bids, so the bids within
        // a tender move together.
        const double common = 0.015 * normal(random);
        for (int b = 0; b < 30; ++b) {
            const int f = firm(random);
            tender.bids.push_back({"firm" + std::to_string(f), 0.86 + 0.0003 * f + common + 0.02 * normal(random)});
        }
        history.push_back(std::move(tender));
    }
    return history;
}

void BM_FitRivalModel(benchmark::State& state) {
    const std::vector<PastTender> history = sampleHistory();
    // The history is built before the loop, so only the fit is timed; DoNotOptimize keeps its
    // result from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(fitRivalModel(history, ModelSettings{}));
}
BENCHMARK(BM_FitRivalModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrategyWithHistoryRivals(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const ProjectBids project = bench::sampleProjectBids(30);
    const RivalModel model = fitRivalModel(sampleHistory(), ModelSettings{});
    auto rivals = std::make_shared<HistoryRivals>();
    rivals->upperLimit = 970'000;  // the sample's reference price less 3 %
    rivals->commonSd = model.commonSd;
    // Row i takes the fitted law of firm 1 + 13i; for 30 rows the last is firm 378, still inside
    // the 1 to 400 range the history draws from.
    for (std::size_t i = 0; i < project.rows.size(); ++i) rivals->rows.push_back(model.lawOf("firm" + std::to_string(1 + i * 13)));
    StrategyRequest request;
    request.row = 1;
    // 800,000 to 1,000,000 in steps of 2,000 gives 200,000 / 2,000 + 1 = 101 quotes.
    request.quotesFen = quoteSteps(fenOf("800000"), fenOf("1000000"), fenOf("2000"));  // 101 quotes
    request.spread = Spread{0, 10'000, 1};
    request.rivals = rivals;
    const StrategyPlan plan = planStrategy(project, request);
    bench::timeStrategy(state, project, plan, threads);
}
// Wall-clock time is reported because the run spreads over the given threads and CPU time would
// add theirs together.
BENCHMARK(BM_StrategyWithHistoryRivals)->ArgNames({"threads"})->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
