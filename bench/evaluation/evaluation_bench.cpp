// Speed of the analysis (pure and applied) and of the price sort on large sheets.
#include <benchmark/benchmark.h>

#include <string>

#include "evaluation/bid_row_commands.h"
#include "evaluation/evaluation_apply.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "support/sample_tender.h"

using namespace bidsim;
using namespace bidsim::evaluation;

namespace {

// The pure analysis: everything a run decides, the sheet untouched.
void BM_EvaluationCompute(benchmark::State& state) {
    const grid::Grid sheet = bench::sampleSheet(static_cast<int>(state.range(0)));
    const Parameters parameters = bench::sampleParameters();
    const Results previous;
    for (auto _ : state) {
        EvaluationOutcome outcome = computeEvaluation(sheet, parameters, previous);
        if (outcome.end != RunEnd::Completed) state.SkipWithError("run did not complete");
        benchmark::DoNotOptimize(outcome);
        state.PauseTiming();
        outcome = EvaluationOutcome();  // freed outside the timed part
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluationCompute)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The analysis command: the pure step and its application to the sheet.
void BM_EvaluationRun(benchmark::State& state) {
    const grid::Grid prepared = bench::sampleSheet(static_cast<int>(state.range(0)));
    const Parameters parameters = bench::sampleParameters();
    for (auto _ : state) {
        // Every iteration starts from the sheet as typed, not a judged one.
        state.PauseTiming();
        grid::Grid sheet = prepared;
        state.ResumeTiming();
        const EvaluationOutcome outcome = computeEvaluation(sheet, parameters, Results{});
        applyToSheet(sheet, outcome);
        state.PauseTiming();
        if (outcome.end != RunEnd::Completed) state.SkipWithError("run did not complete");
        sheet = grid::Grid();  // the copy is freed outside the timed part
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluationRun)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortBidRows(benchmark::State& state) {
    const grid::Grid prepared = bench::sampleSheet(static_cast<int>(state.range(0)));
    const auto sameBytes = [](std::string_view text) { return std::string(text); };
    for (auto _ : state) {
        state.PauseTiming();
        grid::Grid sheet = prepared;
        state.ResumeTiming();
        sortBidRows(sheet, SortOrder::Ascending, sameBytes);
        state.PauseTiming();
        sheet = grid::Grid();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortBidRows)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
