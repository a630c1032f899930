#pragma once

#include <QString>
#include <QUndoCommand>

#include <functional>

#include "grid/grid.h"
#include "grid/grid_change.h"

namespace bidsim::project {

// One undo step of a project's sheet: what a command changed in it (only
// that, see grid::GridChange) and what else goes back and forth with it, such
// as the results of a run. The command has already done its work when the
// step is pushed, so the first redo does nothing.
class SheetStepCommand : public QUndoCommand {
public:
    SheetStepCommand(const QString& name, grid::Grid& sheet, grid::GridChange change);

    // Called after the sheet went back (true: undo) or forth (false: redo).
    void setFollowUp(std::function<void(bool undone)> followUp) { followUp_ = std::move(followUp); }

    void undo() override;
    void redo() override;

    const grid::GridChange& change() const { return change_; }

private:
    grid::Grid& sheet_;
    grid::GridChange change_;
    std::function<void(bool)> followUp_;
    bool pushed_ = false;
};

}  // namespace bidsim::project
