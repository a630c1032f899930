#pragma once

#include <QString>
#include <QUndoCommand>

#include "grid/grid.h"
#include "grid/grid_change.h"

namespace bidsim::project {

// One undo step of a project's sheet: what a command changed in it (only
// that, see grid::GridChange). A step that carries more, such as the results
// of a run, adds it in sheetMoved. The command has already done its work when
// the step is pushed, so the first redo does nothing.
class SheetStepCommand : public QUndoCommand {
public:
    SheetStepCommand(const QString& name, grid::Grid& sheet, grid::GridChange change);

    void undo() override;
    void redo() override;

    const grid::GridChange& change() const { return change_; }

private:
    // Called after the sheet went back (undone) or forth again.
    virtual void sheetMoved(bool /*undone*/) {}

    grid::Grid& sheet_;
    grid::GridChange change_;
    bool pushed_ = false;
};

}  // namespace bidsim::project
