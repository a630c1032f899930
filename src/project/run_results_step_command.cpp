/*
 * An undo step that swaps the project's results and chart back and forth with the sheet; the after
 * state is captured at construction.
 */
#include "project/run_results_step_command.h"

#include <utility>

namespace bidsim::project {

RunResultsStepCommand::RunResultsStepCommand(const QString& name, evaluation::Project& project,
                                             grid::GridChange change, RunState before)
    : SheetStepCommand(name, project.sheet(), std::move(change)),
      project_(project),
      before_(std::move(before)),
      after_{project.results(), project.chart()} {}

// Runs after the sheet has moved, so the restored results fit its rows.
void RunResultsStepCommand::sheetMoved(bool undone) {
    const RunState& state = undone ? before_ : after_;
    project_.setResults(state.results);
    project_.setChart(state.chart);
}

}  // namespace bidsim::project
