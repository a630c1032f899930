// Speed of pasting a large block from a spreadsheet, of undoing large steps,
// and the memory that 100 undo steps keep on a sheet of 65,535 bids.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "evaluation/bid_row_commands.h"
#include "evaluation/evaluation_apply.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_paste.h"
#include "grid/grid_change.h"
#include "support/sample_tender.h"

using namespace bidsim;
using namespace bidsim::evaluation;

namespace {

// The largest bid count used here; the delete step removes exactly this many rows starting at row
// 1.
constexpr int kMostBids = 65535;

// Key function handed to the sort helpers; it returns each text unchanged.
std::string sameBytes(std::string_view text) { return std::string(text); }

// Runs a full analysis inside record, so the whole apply becomes one undo step over rows 1 to
// rowCount() - 1.
grid::GridChange recordedRun(grid::Grid& sheet) {
    const Parameters parameters = bench::sampleParameters();
    return grid::GridChange::record(sheet, 1, sheet.rowCount() - 1,
                                    [&] { applyToSheet(sheet, computeEvaluation(sheet, parameters, Results{})); });
}

// As Excel puts 65,535 rows of firm and price on the clipboard.
void BM_PasteSpreadsheetRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    // Clipboard text: a heading line, then one tab-separated firm and price per row, with CRLF
    // line ends and thousands separators. The middle group is 100 + i % 900, always three digits:
    // i = 1 gives 1,101,567.00, and i = 900 wraps to 1,100,567.00.
    std::string text = "投标单位名称\t投标报价(元)\r\n";
    for (int i = 1; i <= rows; ++i) text += "投标单位" + std::to_string(i) + "\t1," + std::to_string(100 + i % 900) + ",567.00\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        // An empty sheet each round, built untimed, with the current cell on the firm column of
        // row 1, where the paste lands.
        grid::Grid sheet = bench::sampleSheet(0);
        sheet.setCurrentCell(kFirmColumn, 1);
        state.ResumeTiming();
        // Planning and applying are both timed, and the apply runs inside record, so capturing the
        // undo step is timed too.
        const PastePlan plan = planSheetPaste(sheet, text);
        const grid::GridChange change =
            grid::GridChange::record(sheet, plan.firstRow, plan.lastRow(), [&] { applySheetPaste(sheet, plan); });
        benchmark::DoNotOptimize(change);
        state.PauseTiming();
        // Checked with the clock paused: a refused plan, or any row count other than rows + 1,
        // marks the benchmark as failed.
        if (plan.refused() || sheet.rowCount() != rows + 1) state.SkipWithError("paste did not go through");
        sheet = grid::Grid();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_PasteSpreadsheetRows)->Arg(kMostBids)->Unit(benchmark::kMillisecond);

enum class Step { Sort, DeleteAll, Analysis };

// Undo (and redo, untimed) of one step on the whole sheet.
void BM_UndoStep(benchmark::State& state) {
    // DenseRange(0, 2) feeds 0, 1 and 2, which the cast maps to Sort, DeleteAll and Analysis in
    // declaration order.
    const auto step = static_cast<Step>(state.range(0));
    grid::Grid sheet = bench::sampleSheet(kMostBids);
    // Every case runs the analysis first, so sort and delete act on a judged sheet; for Analysis,
    // this recorded run is itself the step undone.
    grid::GridChange change = recordedRun(sheet);
    if (step == Step::Sort)
        change = grid::GridChange::reorderRows(sheet, 1, sortedBidRowOrder(sheet, SortOrder::Ascending, sameBytes));
    else if (step == Step::DeleteAll)
        change = grid::GridChange::deleteRows(sheet, 1, kMostBids);
    for (auto _ : state) {
        // Only the undo is timed; the untimed redo puts the step back so the next undo has the
        // same work to do.
        change.undo(sheet);
        state.PauseTiming();
        change.redo(sheet);
        state.ResumeTiming();
    }
    state.SetLabel(step == Step::Sort ? "sort" : step == Step::DeleteAll ? "delete all" : "analysis");
}
BENCHMARK(BM_UndoStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// glibc's count of bytes currently allocated from its heap; the difference between two readings is
// what was added in between.
std::size_t heapInUse() { return mallinfo2().uordblks; }

// 100 steps of a working session on 65,535 bids: price edits, runs, sorts,
// invalidations. Reports the heap the kept steps take, in MB.
void BM_HundredUndoStepsMemory(benchmark::State& state) {
    for (auto _ : state) {
        grid::Grid sheet = bench::sampleSheet(kMostBids);
        std::vector<grid::GridChange> steps;
        steps.reserve(100);
        // Read after the sheet and the reserved vector exist, so neither counts toward heap_MB.
        const std::size_t start = heapInUse();
        for (int i = 0; steps.size() < 100; ++i) {
            // The stride moves the touched row across the sheet: i = 1 gives row 7920, and i = 9
            // gives 1 + 71271 % 65535 = 5737.
            const int row = 1 + (i * 7919) % kMostBids;
            // Five kinds in turn: of the 100 steps, 20 are price edits, 40 are analysis runs, 20
            // are sorts and 20 are invalidations.
            switch (i % 5) {
            case 0:
                steps.push_back(grid::GridChange::record(
                    sheet, row, row, [&] { sheet.setText(kPriceColumn, row, std::to_string(800000 + i)); }));
                break;
            case 1:
                steps.push_back(recordedRun(sheet));
                break;
            case 2:
                // i is 2, 7, 12 and so on here, so odd and even alternate and the sort direction
                // flips each time.
                steps.push_back(grid::GridChange::reorderRows(
                    sheet, 1, sortedBidRowOrder(sheet, i % 2 ? SortOrder::Descending : SortOrder::Ascending, sameBytes)));
                break;
            case 3:
                sheet.setSelection(grid::CellRange{1, row, 5, std::min(row + 20, kMostBids)});
                steps.push_back(grid::GridChange::record(sheet, row, row + 20, [&] { invalidateBidRows(sheet); }));
                break;
            default:
                steps.push_back(recordedRun(sheet));
                break;
            }
        }
        // Heap growth covers everything kept since start; kept_MB, beside it, is what the steps
        // themselves report through memoryBytes.
        const double megabytes = static_cast<double>(heapInUse() - start) / (1024.0 * 1024.0);
        std::size_t counted = 0;
        for (const grid::GridChange& step : steps) counted += step.memoryBytes();
        state.counters["heap_MB"] = megabytes;
        state.counters["kept_MB"] = static_cast<double>(counted) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_HundredUndoStepsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
