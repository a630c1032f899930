// The sheet view of a project window on a sheet of 100,000 bid rows: opening
// the window, the commands that touch every row, a single edit, scrolling and
// painting. Each timed step includes the redraw it causes: the events it
// posts are processed and the visible part of the sheet is painted.
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "evaluation/bid_row_commands.h"
#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "project/evaluation_page.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/project_host.h"
#include "project/project_window.h"
#include "support/sample_tender.h"

using namespace bidsim;
using evaluation::kFirmColumn;
using evaluation::kPriceColumn;
using project::GridView;
using project::ProjectWindow;

namespace {

// More rows than a project file can hold, so the file benchmark uses kFileBidRows instead.
constexpr int kBidRows = 100000;
// Rows selected by the invalidate and delete steps, starting at row 50000.
constexpr int kTouchedRows = 1000;

// Host whose callbacks all do nothing except reportError, which collects the texts that
// checkNoErrors reads after a run.
class SilentHost : public project::ProjectHost {
public:
    void showCurrentFirm(const QString&) override {}
    void showSheetPopup(const QPoint&) override {}
    QString askSavePath(ProjectWindow*) override { return {}; }
    void runProgressStrip(int, int) override {}
    void projectSavedOnClose(ProjectWindow*, const QString&) override {}
    void projectWindowDestroyed(ProjectWindow*) override {}
    void reportError(const QString& text) override { errors << text; }
    QStringList errors;
};

// Closes any message box a command opens (a shared second place, say), so that
// no step waits for a user.
class ModalCloser {
public:
    // The timer fires every millisecond. A message box runs its own event loop, so the timeout is
    // still handled while the box is open and closes it. This works only while the closer exists.
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        timer_.start(1);
    }

private:
    QTimer timer_;
};

// Lets the view catch up: delayed layouts, geometry updates and the repaint.
void settle() {
    // Two rounds, because handling the first batch of posted events can post more, such as a
    // layout that schedules a repaint.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// A project window on the evaluation page, shown, with a sheet of bids.
struct Project {
    // Declared before window, so it is destroyed after it and is still alive for any call the
    // window makes on it while being torn down.
    SilentHost host;
    std::unique_ptr<ProjectWindow> window;

    Project() {
        window = std::make_unique<ProjectWindow>(host, QString());
        window->setUntitledCaption(QStringLiteral("未命名文件1"));
        evaluation::setUpNewSheet(window->sheet(), evaluation::SheetSettings{});
        window->project().setParameters(bench::sampleParameters());
        // A fixed size keeps the visible part, and so each painted frame, the same across
        // benchmarks.
        window->resize(1000, 700);
        window->showPage(ProjectWindow::EvaluationPageIndex);
        window->show();
    }
    grid::Grid& sheet() { return window->sheet(); }
    GridView& view() { return *window->sheetView(); }
    // One frame of the visible cells, painted as on screen.
    void paintFrame() { benchmark::DoNotOptimize(view().viewport()->grab()); }
    void selectRows(int first, int count) {
        // Selects whole rows across all columns: selectRows(50000, 1000) selects rows 50000 to
        // 50999.
        sheet().setSelection(grid::CellRange{0, first, sheet().colCount() - 1, first + count - 1});
        settle();
    }
};

// One window shared by the steps that work on an open project.
Project& openProject() {
    // Allocated once and never freed. The window and its sheet therefore carry each step's result
    // into the next, so later steps see a judged, sorted or refilled sheet.
    static Project* project = [] {
        auto* p = new Project;
        bench::fillSampleBids(p->sheet(), kBidRows);
        settle();
        return p;
    }();
    return *project;
}

// Only the first reported error appears in the skip message.
void checkNoErrors(benchmark::State& state, const SilentHost& host) {
    if (!host.errors.isEmpty()) state.SkipWithError(host.errors.first().toStdString().c_str());
}

void BM_OpenWindowWithBids(benchmark::State& state) {
    for (auto _ : state) {
        // Timed: building the window, filling 100,000 rows, the redraw and one frame. Tear-down
        // and its deferred deletions run with the clock paused.
        auto project = std::make_unique<Project>();
        bench::fillSampleBids(project->sheet(), kBidRows);
        settle();
        project->paintFrame();
        state.PauseTiming();
        project.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindowWithBids)->Unit(benchmark::kMillisecond);

// Files written elsewhere may give every row its own height; here every third
// row is taller than the rest.
void giveRowsOwnHeights(grid::Grid& sheet, int pixels) {
    grid::UpdateBatch batch(sheet);
    // Row 0 keeps its height; with pixels at 21, rows 3, 6, 9 and so on get 30 and the others get
    // 21.
    for (int row = 1; row < sheet.rowCount(); ++row) sheet.setRowHeight(row, row % 3 == 0 ? pixels + 9 : pixels);
}

void BM_OpenWindowWithOwnRowHeights(benchmark::State& state) {
    for (auto _ : state) {
        auto project = std::make_unique<Project>();
        {
            // The batch ends at the closing brace, before settle, so whatever it defers happens
            // inside the timed part.
            grid::UpdateBatch batch(project->sheet());
            bench::fillSampleBids(project->sheet(), kBidRows);
            giveRowsOwnHeights(project->sheet(), 21);
        }
        settle();
        project->paintFrame();
        state.PauseTiming();
        project.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindowWithOwnRowHeights)->Unit(benchmark::kMillisecond);

void BM_SortWithOwnRowHeights(benchmark::State& state) {
    Project project;
    {
        grid::UpdateBatch batch(project.sheet());
        bench::fillSampleBids(project.sheet(), kBidRows);
        giveRowsOwnHeights(project.sheet(), 21);
    }
    settle();
    for (auto _ : state) {
        // Sorting both ways each round gives each sort rows to move; one iteration times both
        // sorts.
        project.window->sortAscending();
        settle();
        project.window->sortDescending();
        settle();
    }
    checkNoErrors(state, project.host);
}
BENCHMARK(BM_SortWithOwnRowHeights)->Unit(benchmark::kMillisecond);

// Opening a saved project of judged bids: a new window reads the file. Row
// numbers in the file take 16 bits, so a file holds at most 65,535 bid rows.
constexpr int kFileBidRows = 65535;

void BM_OpenProjectFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bids.mnb"));
    {
        // This window exists only inside the block. The closer handles any box the analysis opens,
        // so the saved file holds analysed bids before the timed loads begin.
        Project saved;
        bench::fillSampleBids(saved.sheet(), kFileBidRows);
        ModalCloser closer;
        saved.window->analyse();
        settle();
        saved.window->saveTo(path);
    }
    for (auto _ : state) {
        auto project = std::make_unique<Project>();
        project->window->loadFrom(path);
        settle();
        project->paintFrame();
        state.PauseTiming();
        // The sheet must come back with one row per bid plus row 0.
        if (project->sheet().rowCount() != kFileBidRows + 1) state.SkipWithError("the file lost rows");
        project.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProjectFile)->Unit(benchmark::kMillisecond);

void BM_Analyse(benchmark::State& state) {
    Project& project = openProject();
    ModalCloser closer;
    for (auto _ : state) {
        project.window->analyse();
        settle();
    }
    checkNoErrors(state, project.host);
    // An empty base price after the runs means no analysis finished.
    if (project.window->project().results().basePrice.empty()) state.SkipWithError("run did not complete");
}
BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond);

void BM_SortAscending(benchmark::State& state) {
    Project& project = openProject();
    std::mt19937 random(777);
    std::vector<int> order(kBidRows);
    for (auto _ : state) {
        state.PauseTiming();
        // Numbering starts at 1 because row 0 is not reordered. The fixed seed repeats the same
        // sequence of shuffles across runs, while each round still gets a new order.
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        project.sheet().reorderRows(1, order);
        settle();
        state.ResumeTiming();
        project.window->sortAscending();
        settle();
    }
    checkNoErrors(state, project.host);
}
BENCHMARK(BM_SortAscending)->Unit(benchmark::kMillisecond);

void BM_InvalidateRows(benchmark::State& state) {
    Project& project = openProject();
    for (auto _ : state) {
        state.PauseTiming();
        project.selectRows(50000, kTouchedRows);
        state.ResumeTiming();
        // Restoring afterwards, untimed, gives the next round valid rows to invalidate again.
        project.window->invalidateBids();
        settle();
        state.PauseTiming();
        project.window->restoreBids();
        settle();
        state.ResumeTiming();
    }
    checkNoErrors(state, project.host);
}
BENCHMARK(BM_InvalidateRows)->Unit(benchmark::kMillisecond);

void BM_DeleteRows(benchmark::State& state) {
    Project& project = openProject();
    for (auto _ : state) {
        state.PauseTiming();
        project.selectRows(50000, kTouchedRows);
        state.ResumeTiming();
        // The window's command asks the user first; this is the deletion it then makes.
        evaluation::deleteBidRows(project.sheet());
        settle();
        state.PauseTiming();
        // Puts back 1000 rows at the same place so the row count stays at kBidRows + 1, which the
        // check after the loop verifies.
        project.sheet().insertRows(50000, kTouchedRows);
        settle();
        state.ResumeTiming();
    }
    if (project.sheet().rowCount() != kBidRows + 1) state.SkipWithError("row count drifted");
}
BENCHMARK(BM_DeleteRows)->Unit(benchmark::kMillisecond);

void BM_EditOneCell(benchmark::State& state) {
    Project& project = openProject();
    project::GridTableModel& model = *project.view().gridModel();
    // Row 5 is near the top, so after scrollToTop the edited cell is visible and its repaint is
    // part of each step.
    const QModelIndex cell = model.indexForCell(kPriceColumn, 5);
    project.view().scrollToTop();  // the edited cell is on screen and redrawn
    settle();
    int typed = 0;
    for (auto _ : state) {
        // Values run 900001, 900002, up to 900999, then 900000, so two consecutive edits never
        // write the same text.
        model.setData(cell, QString::number(900000 + (++typed % 1000)), Qt::EditRole);
        settle();
    }
}
BENCHMARK(BM_EditOneCell)->Unit(benchmark::kMicrosecond);

void BM_ArrowKeyDown(benchmark::State& state) {
    Project& project = openProject();
    GridView& view = project.view();
    project.sheet().setCurrentCell(kPriceColumn, 1);
    settle();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    for (auto _ : state) {
        // Sent straight to the view, bypassing the event queue; settle then handles whatever the
        // move posts.
        QApplication::sendEvent(&view, &press);
        QApplication::sendEvent(&view, &release);
        settle();
        // At the last row another press would not move the cell, so the current cell goes back to
        // row 1 untimed.
        if (project.sheet().currentRow() == project.sheet().rowCount() - 1) {
            state.PauseTiming();
            project.sheet().setCurrentCell(kPriceColumn, 1);
            settle();
            state.ResumeTiming();
        }
    }
    if (project.sheet().currentRow() <= 1) state.SkipWithError("the current cell did not move");
}
BENCHMARK(BM_ArrowKeyDown)->Unit(benchmark::kMicrosecond);

void BM_ScrollToEndAndPaint(benchmark::State& state) {
    Project& project = openProject();
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts at the top, untimed, so the timed jump always spans the whole sheet.
        project.view().scrollToTop();
        settle();
        state.ResumeTiming();
        project.view().scrollToBottom();
        settle();
        project.paintFrame();
    }
    if (project.view().verticalScrollBar()->value() != project.view().verticalScrollBar()->maximum()) {
        state.SkipWithError("not at the end");
    }
}
BENCHMARK(BM_ScrollToEndAndPaint)->Unit(benchmark::kMicrosecond);

void BM_ScrollOnePage(benchmark::State& state) {
    Project& project = openProject();
    QScrollBar& bar = *project.view().verticalScrollBar();
    bar.setValue(0);
    settle();
    for (auto _ : state) {
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        settle();
        // Returns to the top at the end so each step keeps a page to move; this reset falls inside
        // the timed part.
        if (bar.value() == bar.maximum()) bar.setValue(0);
    }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

void BM_PaintFrame(benchmark::State& state) {
    Project& project = openProject();
    for (auto _ : state) project.paintFrame();
}
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // QApplication is created first so widgets can be built and so it removes its own options from
    // argv before the benchmark library reads the rest. Any unknown arguments left over end the
    // run with status 1.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
