// Speed of the quote strategy under each preset evaluation method: analyses
// per second on 30 and 300 bids, 1 and 2 threads. The goal: at least
// 1,000,000 analyses per second on 30 bids on 2 threads for every preset.
#include <benchmark/benchmark.h>

#include "evaluation/method/method_catalog.h"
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

// A function-local static, so the catalog is loaded on the first call and then shared by every
// benchmark case.
const evaluation::MethodCatalog& presets() {
    static const evaluation::MethodCatalog catalog = evaluation::MethodCatalog::load(BIDSIM_METHODS_DIR, "");
    return catalog;
}

void BM_MethodStrategy(benchmark::State& state) {
    const auto method = static_cast<std::size_t>(state.range(0));
    const int bids = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    // The dense range asks for indexes 0 to 10, and any index past the catalog's end is skipped
    // with an error instead of being read.
    if (method >= presets().methods.size()) {
        state.SkipWithError("no such preset");
        return;
    }
    const evaluation::MethodEntry& entry = presets().methods[method];
    // Shows the preset's program id in the report next to the numeric arguments.
    state.SetLabel(entry.program->id);
    const ProjectBids project = bench::sampleProjectBids(bids);

    StrategyRequest request;
    request.row = 1;
    // 600,000 to 1,000,000 in steps of 4,000 gives 400,000 / 4,000 + 1 = 101 quotes.
    request.quotesFen = quoteSteps(fenOf("600000"), fenOf("1000000"), fenOf("4000"));  // 101 quotes
    request.candidates.limitReduction = candidateTexts("3,4,5", "limit");
    // Presets of Standard origin add no method entry; any other origin adds its program with the
    // program's default values.
    if (entry.origin != evaluation::MethodOrigin::Standard)
        request.methods.push_back({entry.program, evaluation::defaultValuesOf(*entry.program), {}});
    // 300 bids get 1,000 draws instead of 10,000, as in the plain strategy benchmark.
    request.spread = Spread{5, bids >= 300 ? 1'000u : 10'000u, 1};
    const StrategyPlan plan = planStrategy(project, request);

    bench::timeStrategy(state, project, plan, threads);
}
BENCHMARK(BM_MethodStrategy)
    ->ArgNames({"method", "bids", "threads"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {30, 300}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
