// Speed of a complete evaluation run and of the price sort on large sheets.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "evaluation/bid_row_commands.h"
#include "evaluation/evaluation_run.h"
#include "evaluation/numbers.h"
#include "evaluation/sheet.h"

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

// Prices spread around the reference price, so that every pass has work:
// some bids above the upper limit, some below the warning value, the rest scored.
grid::Grid sheetOfBids(int bids) {
    grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> price(700000.0, 1050000.0);
    sheet.setRowCount(bids + 1);
    for (int row = 1; row <= bids; ++row) {
        sheet.setText(kFirmColumn, row, "投标单位" + std::to_string(row));
        sheet.setText(kPriceColumn, row, formatMoney(price(random)));
    }
    return sheet;
}

Parameters benchParameters() {
    Parameters p;
    p.referencePrice = "1000000";
    p.limitReduction = "3";
    p.costRule = 0;
    p.warningReduction = "10";
    p.normRule = 5;
    p.kFactor = "0.98";
    p.belowDeduction = "0.5";
    p.aboveDeduction = "1";
    p.scoreDecimals = "2";
    return p;
}

void BM_EvaluationRun(benchmark::State& state) {
    const grid::Grid prepared = sheetOfBids(static_cast<int>(state.range(0)));
    const Parameters parameters = benchParameters();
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
