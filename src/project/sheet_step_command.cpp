#include "project/sheet_step_command.h"

namespace bidsim::project {

SheetStepCommand::SheetStepCommand(const QString& name, grid::Grid& sheet, grid::GridChange change)
    : QUndoCommand(name), sheet_(sheet), change_(std::move(change)) {}

void SheetStepCommand::undo() {
    change_.undo(sheet_);
    sheetMoved(true);
}

void SheetStepCommand::redo() {
    // QUndoStack::push calls redo; the command did its work already.
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    change_.redo(sheet_);
    sheetMoved(false);
}

}  // namespace bidsim::project
