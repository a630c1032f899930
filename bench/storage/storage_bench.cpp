// Saving and loading a project of 60,000 bid rows through the real code: the
// grid document stream, the project file and the safe file write.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "evaluation/sheet.h"
#include "storage/grid_stream.h"
#include "storage/project_file.h"

using namespace bidsim;

namespace {

constexpr int kBidRows = 60000;

// An evaluation sheet after a run: most bids valid, some invalidated by the
// user (green, struck out), some by the run (green), two candidates (red) and
// a few blue remarks.
grid::Grid bigSheet() {
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    // Row 0 plus one row per bid.
    sheet.setRowCount(kBidRows + 1);
    const grid::Color green = grid::rgb(0, 128, 0), red = grid::rgb(255, 0, 0), blue = grid::rgb(0, 0, 255);
    for (int r = 1; r <= kBidRows; ++r) {
        sheet.setText(1, r, "第" + std::to_string(r) + "建筑工程有限公司");
        // The price is 11,000,000 plus a spread remainder, followed by r % 100 as unpadded
        // fraction digits: r = 1 gives 11007919.1, and r = 105 gives 11831495.5.
        sheet.setText(2, r, std::to_string(11000000 + (r * 7919) % 2000000) + "." + std::to_string(r % 100));
        // Scores run from 80 to 99 with a two-digit fraction: r = 1 gives 81.11.
        sheet.setText(3, r, std::to_string(80 + r % 20) + "." + std::to_string(10 + r % 90));
        sheet.setText(6, r, "1");
        // The first matching test wins, so r = 187, a multiple of both 17 and 11, takes the
        // user-invalidated form.
        if (r % 17 == 0) {
            for (int c = 1; c <= 4; ++c) sheet.setCellFontColor(c, r, green);
            sheet.setCellFontStyle(1, r, grid::kFontStrikeOut);
            sheet.setCellFontStyle(2, r, grid::kFontStrikeOut);
            sheet.setText(3, r, "");
            sheet.setText(4, r, "设为废标");
            sheet.setText(6, r, "No");
        } else if (r % 11 == 0) {
            for (int c : {1, 2, 4}) sheet.setCellFontColor(c, r, green);
            sheet.setCellFontStyle(1, r, grid::kFontStrikeOut);
            sheet.setText(3, r, "");
            sheet.setText(4, r, "低于成本警戒值，无效标");
            sheet.setText(6, r, "0");
        } else if (r % 97 == 0) {
            sheet.setText(5, r, "资格复核");
            sheet.setCellFontColor(5, r, blue);
        }
    }
    // Row 5 matches none of the branches, so the candidate mark lands on an otherwise ordinary
    // valid row.
    for (int c = 1; c <= 4; ++c) sheet.setCellFontColor(c, 5, red);
    sheet.setText(4, 5, "第一中标候选人");
    sheet.setText(6, 5, "Yes");
    return sheet;
}

storage::ProjectFields bigFields() {
    storage::ProjectFields f;
    f.info = {"某市综合办公楼工程", "某市建设投资有限公司", "56000", "房屋建筑", {2024, 6, 18}};
    f.parameters.referencePrice = "12000000";
    f.parameters.limitReduction = "5";
    f.parameters.warningRule = 2;
    f.parameters.warningReduction = "10";
    f.parameters.basePriceRule = 4;
    f.parameters.belowDeduction = "0.5";
    f.parameters.aboveDeduction = "1";
    f.results = {"11400000", "10260000", "11055000.25", "99.68", std::string(evaluation::kHighestScoreCaption), "", "", {}};
    return f;
}

const grid::Grid& sheet() {
    // Built on first use and shared by all three benchmarks, so each one works on the same rows.
    static const grid::Grid s = bigSheet();
    return s;
}

const std::string& projectBytes() {
    // One saved image, used as the load input and as the size behind the round trip's byte count.
    static const std::string bytes = storage::saveProjectToBytes(sheet(), bigFields());
    return bytes;
}

void BM_SaveProject60kRows(benchmark::State& state) {
    const storage::ProjectFields fields = bigFields();
    std::size_t size = 0;
    for (auto _ : state) {
        // Saves to memory only; no file or flush is involved here.
        const std::string bytes = storage::saveProjectToBytes(sheet(), fields);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    // kIsRate divides by the elapsed time, so this counter reads as bid rows saved per second.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBidRows,
                                                  benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(size);
}

void BM_LoadProject60kRows(benchmark::State& state) {
    const std::string& bytes = projectBytes();
    for (auto _ : state) {
        // A fresh grid each round, so every load fills an empty sheet.
        grid::Grid loaded(7, 1, 1, 1);
        storage::ProjectFields fields;
        storage::loadProjectFromBytes(bytes, loaded, fields);
        benchmark::DoNotOptimize(loaded.rowCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBidRows,
                                                  benchmark::Counter::kIsRate);
}

// The whole round through the disk: safe write (with its flushes), then read and load.
void BM_SaveAndLoadProjectFile60kRows(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bidsim-storage-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "bench.qtd").string();
    const storage::ProjectFields fields = bigFields();
    for (auto _ : state) {
        storage::saveProjectFile(path, sheet(), fields);
        grid::Grid loaded(7, 1, 1, 1);
        storage::ProjectFields read;
        storage::loadProjectFile(path, loaded, read);
        benchmark::DoNotOptimize(loaded.rowCount());
    }
    // Twice the image size, because each round writes the file once and reads it once.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * projectBytes().size()));
    // Removes the folder along with whatever the file writes left in it.
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SaveProject60kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject60kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoadProjectFile60kRows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
