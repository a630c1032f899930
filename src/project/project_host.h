#pragma once

#include <QPoint>
#include <QString>

namespace bidsim::project {

class ProjectWindow;

// What a project window needs of the main window that hosts it.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // Status bar panel 1: the firm of the sheet's current row.
    virtual void showCurrentFirm(const QString& firm) = 0;
    // The sheet's popup menu (items of the main window) at a screen position.
    virtual void showSheetPopup(const QPoint& globalPos) = 0;
    // Runs the main window's save dialog for `window`; empty when cancelled.
    // A path that another open window holds is refused and asked again.
    virtual QString askSavePath(ProjectWindow* window) = 0;
    virtual void runProgressStrip(int maximum, int step) = 0;
    // `window` was written to `path` through its save question on closing;
    // the file joins the recent files as any save's does.
    virtual void projectSavedOnClose(ProjectWindow* window, const QString& path) = 0;
    // The window is going away; the last one switches the project commands off.
    virtual void projectWindowDestroyed(ProjectWindow* window) = 0;
    // The general error report.
    virtual void reportError(const QString& text) = 0;
};

}  // namespace bidsim::project
