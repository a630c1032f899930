// Import and export of the largest tender a project holds (65,535 bids):
// reading the table from .xlsx and CSV through to the bid rows of a sheet, and
// writing an evaluated sheet as an .xlsx workbook.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "evaluation/evaluation_apply.h"
#include "evaluation/sheet.h"
#include "exchange/import_apply.h"
#include "exchange/import_plan.h"
#include "exchange/sheet_export.h"
#include "exchange/table_file.h"
#include "storage/safe_file.h"
#include "support/sample_tender.h"

namespace {

using namespace bidsim;

constexpr int kBids = 65'535;

std::string benchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("bidsim-exchange-bench-") + name)).string();
}

// An evaluated sheet: marks, colours, strike-out and scores as a run leaves them.
const grid::Grid& evaluatedSheet() {
    static const grid::Grid sheet = [] {
        grid::Grid s;
        evaluation::setUpNewSheet(s, evaluation::SheetSettings{});
        bench::fillSampleBids(s, kBids);
        evaluation::applyToSheet(s, evaluation::computeEvaluation(s, bench::sampleParameters(), evaluation::Results{}));
        return s;
    }();
    return sheet;
}

void importInto(grid::Grid& sheet, const std::string& path) {
    const exchange::Table table = exchange::readTableFile(path);
    const exchange::ImportPlan plan = exchange::planImport(table, exchange::guessImportColumns(table), path);
    if (plan.bids.size() != static_cast<std::size_t>(kBids)) throw std::runtime_error("not every bid was imported");
    exchange::applyImport(sheet, plan.bids, exchange::ImportMode::Replace, path);
}

void BM_Import65535RowsFromXlsx(benchmark::State& state) {
    const std::string path = benchFile("import.xlsx");
    exchange::writeSheetXlsx(path, evaluatedSheet(), evaluation::ReportFields{});
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    for (auto _ : state) importInto(sheet, path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// The reading alone, the part of an import that the file's format decides.
void BM_Read65535RowsFromXlsx(benchmark::State& state) {
    const std::string path = benchFile("read.xlsx");
    exchange::writeSheetXlsx(path, evaluatedSheet(), evaluation::ReportFields{});
    for (auto _ : state) benchmark::DoNotOptimize(exchange::readTableFile(path));
    std::filesystem::remove(path);
}

void BM_Import65535RowsFromCsv(benchmark::State& state) {
    const std::string path = benchFile("import.csv");
    exchange::writeSheetCsvFile(path, evaluatedSheet());
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    for (auto _ : state) importInto(sheet, path);
    std::filesystem::remove(path);
}

void BM_Export65535RowsToXlsx(benchmark::State& state) {
    const std::string path = benchFile("export.xlsx");
    const grid::Grid& sheet = evaluatedSheet();
    for (auto _ : state) exchange::writeSheetXlsx(path, sheet, evaluation::ReportFields{});
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_Import65535RowsFromXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read65535RowsFromXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import65535RowsFromCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export65535RowsToXlsx)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
