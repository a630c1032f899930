#pragma once

#include <QList>
#include <QString>

#include <array>
#include <initializer_list>
#include <optional>

#include "app/command_icons.h"

class QAction;
class QObject;

namespace bidsim::app {

// The main window's commands. Each is one QAction, placed in the menus, the
// toolbar and the sheet's popup as it belongs there; where it is placed is
// MainWindow's business, what it runs is MainWindow::runCommand. A new id
// gets its row in the table of command_set.cpp; kCommandCount counts to the last id.
enum class CommandId {
    NewProject,
    OpenProject,
    CloseProject,
    SaveProject,
    SaveProjectAs,
    PreviewProject,
    PrintProject,
    Exit,
    BidderRegistry,
    MethodLibrary,
    Options,
    TileHorizontally,
    TileVertically,
    Cascade,
    MinimizeAll,
    Help,
    HomePage,
    OpenSample,
    About,
    Analyse,
    ShowChart,
    ShowStrategy,
    ShowPriceCheck,
    InvalidateBids,
    RestoreBids,
    AddBidder,
    DeleteBids,
    SortAscending,
    SortDescending,
};

inline constexpr int kCommandCount = static_cast<int>(CommandId::SortDescending) + 1;

// Every id, in declaration order, for loops over the commands.
std::array<CommandId, kCommandCount> allCommandIds();

// How one command looks and when it is on. The object name is the one
// scripts and tests find the item by, kept from the original program.
struct CommandDefinition {
    const char* objectName;
    const char* text;      // the menu or popup caption
    const char* iconText;  // the toolbar caption; null: the text without its accelerator
    const char* toolTip;
    std::optional<CommandImage> image;
    const char* shortcut;  // portable key text such as "Ctrl+N"; null: none
    bool iconInMenu;       // false: the picture shows on the toolbar only
    bool needsProject;     // on only while a project window is open
};

const CommandDefinition& commandDefinition(CommandId id);

// The commands' actions, made once from their definitions and owned by `owner`.
class CommandSet {
public:
    explicit CommandSet(QObject* owner);

    QAction* action(CommandId id) const { return actions_[static_cast<std::size_t>(id)]; }
    QList<QAction*> actions(std::initializer_list<CommandId> ids) const;
    // Switches the commands that need a project window on or off.
    void setProjectCommandsEnabled(bool on) const;

private:
    std::array<QAction*, kCommandCount> actions_{};
};

}  // namespace bidsim::app
