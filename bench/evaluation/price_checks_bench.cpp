// Speed of the price pattern checks on the largest sheet a project holds.
#include <benchmark/benchmark.h>

#include "evaluation/checks/price_check_input.h"
#include "evaluation/checks/price_checks.h"
#include "evaluation/sheet.h"
#include "support/sample_tender.h"

using namespace bidsim;
using namespace bidsim::evaluation;

namespace {

// Reading the prices from the sheet and every check over them.
void BM_PriceChecks(benchmark::State& state) {
    const grid::Grid sheet = bench::sampleSheet(static_cast<int>(state.range(0)));
    const Parameters parameters = bench::sampleParameters();
    std::size_t findings = 0;
    for (auto _ : state) {
        const PriceCheckInput input = priceCheckInputOf(sheet, parameters);
        PriceCheckResult result = checkPrices(input.bids, input.upperLimit, PriceCheckThresholds{});
        findings = result.findings.size();
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        result = PriceCheckResult();  // freed outside the timed part
        state.ResumeTiming();
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PriceChecks)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

// The sentences of every finding, as the page and bidsim-cli write them.
void BM_PriceFindingTexts(benchmark::State& state) {
    const grid::Grid sheet = bench::sampleSheet(static_cast<int>(state.range(0)));
    const PriceCheckInput input = priceCheckInputOf(sheet, bench::sampleParameters());
    const PriceCheckThresholds thresholds;
    const PriceCheckResult result = checkPrices(input.bids, input.upperLimit, thresholds);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const PriceFinding& finding : result.findings) bytes += findingText(result, finding).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["findings"] = static_cast<double>(result.findings.size());
}
BENCHMARK(BM_PriceFindingTexts)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
