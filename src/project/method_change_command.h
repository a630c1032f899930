#pragma once

#include "evaluation/project.h"
#include "project/run_results_step_command.h"

namespace bidsim::project {

// One undo step: the project's evaluation method or its values, from one
// choice to another. The last run's judgement and results no longer follow
// from the project, so the step clears them too and undo brings all of it
// back. `change` (the sheet), the method and the results are the project's
// after the change; `before` holds the method and run state before it.
class MethodChangeCommand : public RunResultsStepCommand {
public:
    struct Choice {
        evaluation::ProjectMethod method;
        evaluation::ResolvedMethod resolved;
    };

    MethodChangeCommand(const QString& name, evaluation::Project& project, grid::GridChange change, Choice before,
                        RunState runBefore);

    // The project's current method and values, as a step's `before`.
    static Choice currentChoice(const evaluation::Project& project);

private:
    void sheetMoved(bool undone) override;

    evaluation::Project& project_;
    Choice before_;
    Choice after_;
};

}  // namespace bidsim::project
