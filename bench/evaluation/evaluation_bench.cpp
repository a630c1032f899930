// Speed of a complete evaluation run and of the price sort on large sheets.
#include <benchmark/benchmark.h>

#include <string>

#include "evaluation/bid_row_commands.h"
#include "evaluation/evaluation_run.h"
#include "evaluation/numbers.h"
#include "evaluation/sheet.h"
#include "support/sample_tender.h"

using namespace bidsim;
using namespace bidsim::evaluation;

namespace {

class SilentHost : public RunHost {
public:
    void showMessage(const std::string&, const std::string&, MessageIcon) override { ++messages; }
    void focusField(std::string_view) override {}
    void focusCell(int, int) override {}
    void buildResultChart() override {}
    void runProgressStrip(int, int) override {}
    int messages = 0;
};

grid::Grid sheetOfBids(int bids) {
    grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    bench::fillSampleBids(sheet, bids);
    return sheet;
}

void BM_EvaluationRun(benchmark::State& state) {
    const grid::Grid prepared = sheetOfBids(static_cast<int>(state.range(0)));
    const Parameters parameters = bench::sampleParameters();
    SilentHost host;
    for (auto _ : state) {
        // Every iteration starts from the sheet as typed, not a judged one.
        state.PauseTiming();
        grid::Grid sheet = prepared;
        Results results;
        state.ResumeTiming();
        const RunOutcome outcome = runEvaluation(sheet, parameters, results, host);
        benchmark::DoNotOptimize(outcome);
        state.PauseTiming();
        if (outcome != RunOutcome::Completed) state.SkipWithError("run did not complete");
        sheet = grid::Grid();  // the copy is freed outside the timed part
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluationRun)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortBidRows(benchmark::State& state) {
    const grid::Grid prepared = sheetOfBids(static_cast<int>(state.range(0)));
    const auto sameBytes = [](const std::string& text) { return text; };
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
