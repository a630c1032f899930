#pragma once
// Times a quote strategy: every iteration runs the whole plan; the items are analyses.

#include <benchmark/benchmark.h>

#include "evaluation/sheet.h"
#include "strategy/project_bids.h"
#include "support/sample_tender.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_run.h"

namespace bidsim::bench {

// The sample tender with `bids` bids as a strategy reads it.
inline strategy::ProjectBids sampleProjectBids(int bids) {
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    fillSampleBids(sheet, bids);
    return strategy::projectBidsOf(sheet, sampleParameters(), evaluation::Results{});
}

inline void timeStrategy(benchmark::State& state, const strategy::ProjectBids& project,
                         const strategy::StrategyPlan& plan, int threads) {
    std::uint64_t first = 0;
    for (auto _ : state) {
        const auto result = strategy::runStrategy(project, plan, threads);
        if (!result) state.SkipWithError("cancelled");
        for (const strategy::QuoteSummary& q : result->quotes) first += q.count(strategy::Outcome::First);
    }
    if (first == 0) state.SkipWithError("no quote ever won: the sample does not exercise the award");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plan.analysisCount()));
    state.counters["analyses"] = static_cast<double>(plan.analysisCount());
}

}  // namespace bidsim::bench
