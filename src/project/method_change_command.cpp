/*
 * Records one undo step for a method change. The constructor takes the project's method as it now
 * stands as the step's after state, and each undo or redo sets the chosen method before the
 * run-results step goes on.
 */
#include "project/method_change_command.h"

#include <utility>

namespace bidsim::project {

MethodChangeCommand::MethodChangeCommand(const QString& name, evaluation::Project& project, grid::GridChange change,
                                         Choice before, RunState runBefore)
    : RunResultsStepCommand(name, project, std::move(change), std::move(runBefore)),
      project_(project),
      before_(std::move(before)),
      after_(currentChoice(project)) {}

MethodChangeCommand::Choice MethodChangeCommand::currentChoice(const evaluation::Project& project) {
    return {project.method(), {project.methodProgram(), project.methodChoice().values}};
}

void MethodChangeCommand::sheetMoved(bool undone) {
    // The method first: setting it forgets the run's figures, which the results then bring back.
    const Choice& choice = undone ? before_ : after_;
    project_.setMethod(choice.method, choice.resolved);
    RunResultsStepCommand::sheetMoved(undone);
}

}  // namespace bidsim::project
