#pragma once

#include "evaluation/project.h"
#include "project/sheet_step_command.h"

namespace bidsim::project {

// One undo step of a command that changes the sheet and the last run's
// results and chart together: an analysis, or an import that clears what the
// run said of the bids it replaces. The results and charts before and after
// go back and forth with the sheet; the charts are shared with the project,
// not copied.
class RunResultsStepCommand : public SheetStepCommand {
public:
    struct RunState {
        evaluation::Results results;
        evaluation::Project::Chart chart;
    };

    // `before` is the project's state before the command; the state after it is the project's now.
    RunResultsStepCommand(const QString& name, evaluation::Project& project, grid::GridChange change,
                          RunState before);

protected:
    void sheetMoved(bool undone) override;

private:
    evaluation::Project& project_;
    RunState before_;
    RunState after_;
};

}  // namespace bidsim::project
