#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QUndoGroup;
class QWidget;

namespace bidsim::project {
class ProjectWindow;
}

namespace bidsim::app {

// The edit commands of the main window: undo and redo (each project window has
// its own undo stack; the group follows the active window and the items name
// the step they would take), copy, paste and select all. While a text field has
// the focus, the commands act on that field and its own undo.
class EditCommands : public QObject {
    Q_OBJECT

public:
    using ActiveWindow = std::function<project::ProjectWindow*()>;
    EditCommands(ActiveWindow activeWindow, QWidget* owner);

    // The menu 编辑(&E) with the five items.
    QMenu* createMenu(QWidget* parent) const;
    // A new project window's undo stack joins the group.
    void addWindow(project::ProjectWindow* window);
    // The active project window changed (none: nullptr).
    void windowActivated(project::ProjectWindow* window);

    QUndoGroup* undoGroup() const { return group_; }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }
    QAction* selectAllAction() const { return selectAll_; }

private:
    void undo();
    void redo();
    void copy();
    void paste();
    void selectAll();
    void updateItems();

    ActiveWindow activeWindow_;
    QUndoGroup* group_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* selectAll_ = nullptr;
};

}  // namespace bidsim::app
