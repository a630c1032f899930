#pragma once

// What the main window's tests share: a program data folder of their own, the
// command items by name, the deferred deletes, a bidder registry and a saved
// project to open.

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "grid/grid.h"
#include "project/project_window.h"
#include "storage/grid_stream.h"

namespace bidsim::testing {

// An empty folder where the program keeps its settings, registry and recent
// files from now on, so no test sees another's files. (The name is not taken
// back when it goes: the next test's folder is made before this one goes.)
class ProgramDataFolder : public QTemporaryDir {
public:
    ProgramDataFolder() { qputenv("BIDSIM_DATA_DIR", path().toUtf8()); }
};

// Windows closed by a test go at once, not at the next turn of an event loop.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A menu item of the main window by its object name (the edit and exchange commands).
inline QAction* commandItem(const app::MainWindow& window, const QString& name) {
    QAction* found = window.findChild<QAction*>(name);
    if (!found) qFatal("no command item %s", qPrintable(name));
    return found;
}

inline void trigger(const app::MainWindow& window, const char* name) {
    commandItem(window, QString::fromLatin1(name))->trigger();
}

// The main window's own commands go by their id.
inline QAction* commandItem(const app::MainWindow& window, app::CommandId id) { return window.commandAction(id); }
inline void trigger(const app::MainWindow& window, app::CommandId id) { window.commandAction(id)->trigger(); }

// The bidder registry of `folder` holding these firms, as the program stores it.
inline void writeRegistry(const QString& folder, const QStringList& firms) {
    grid::Grid registry(2, 1 + static_cast<int>(firms.size()), 1, 1);
    for (int i = 0; i < firms.size(); ++i) registry.setText(1, i + 1, firms[i].toStdString());
    storage::saveGridToFile(registry, QFile::encodeName(folder + QStringLiteral("/BidUnit.but")).toStdString());
}

// A new project saved at `path` by a main window of its own.
inline QString makeProjectFile(const QString& path) {
    app::MainWindow maker;
    maker.newProject();
    maker.activeProjectWindow()->saveTo(path);
    return path;
}

}  // namespace bidsim::testing
