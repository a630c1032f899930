#pragma once

#include <QUndoCommand>

#include "evaluation/project.h"

namespace bidsim::project {

// One undo step: the project's evaluation method or its values, from one
// choice to another. Pushing it makes the change.
class MethodChangeCommand : public QUndoCommand {
public:
    struct Choice {
        evaluation::ProjectMethod method;
        evaluation::ResolvedMethod resolved;
    };

    MethodChangeCommand(const QString& name, evaluation::Project& project, Choice after);

    void undo() override { apply(before_); }
    void redo() override { apply(after_); }

private:
    void apply(const Choice& choice) { project_.setMethod(choice.method, choice.resolved); }

    evaluation::Project& project_;
    Choice before_;
    Choice after_;
};

}  // namespace bidsim::project
