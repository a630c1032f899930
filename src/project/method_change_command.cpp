#include "project/method_change_command.h"

#include <utility>

namespace bidsim::project {

MethodChangeCommand::MethodChangeCommand(const QString& name, evaluation::Project& project, Choice after)
    : QUndoCommand(name),
      project_(project),
      before_{project.method(), {project.methodProgram(), project.methodChoice().values}},
      after_(std::move(after)) {}

}  // namespace bidsim::project
