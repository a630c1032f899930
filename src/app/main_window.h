#pragma once

#include <QList>
#include <QMainWindow>

#include "app/command_set.h"
#include "evaluation/sheet.h"
#include "project/command_guard.h"
#include "project/project_host.h"

class QAction;
class QFileDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace bidsim::project {
class ProjectWindow;
}

namespace bidsim::app {

class EditCommands;
class ExchangeCommands;
class RecentFilesMenu;

// The main window (TFrmMain): a multiple-document frame for project windows
// with the menu bar, toolbar, status bar, the sheet's popup items and the two
// file dialogs. Commands that concern a project act on the active project window.
class MainWindow : public QMainWindow, public project::ProjectHost {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- services ----------------------------------------------------------------------
    // Switches the commands that need a project window on or off.
    void setProjectCommandsEnabled(bool on);
    // The command's one action, wherever it is placed.
    QAction* commandAction(CommandId id) const { return commands_.action(id); }
    // What a command does: every command's action runs this with its id.
    void runCommand(CommandId id);
    // The transient progress strip over status panel 0.
    void runProgressStrip(int maximum, int step) override;
    // Hands unused heap memory back to the system.
    void trimWorkingSet();

    project::ProjectWindow* activeProjectWindow() const;
    QList<project::ProjectWindow*> projectWindows() const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    const evaluation::SheetSettings& sheetSettings() const { return settings_; }
    QMenu* sheetPopupMenu() const { return sheetPopup_; }
    EditCommands* editCommands() const { return editCommands_; }
    QFileDialog* openDialog() const { return openDialog_; }
    QFileDialog* saveDialog() const { return saveDialog_; }
    ExchangeCommands* exchangeCommands() const { return exchange_; }
    RecentFilesMenu* recentFilesMenu() const { return recentFiles_; }

    // --- project host --------------------------------------------------------------------
    void showCurrentFirm(const QString& firm) override;
    void showSheetPopup(const QPoint& globalPos) override;
    QString askSavePath(project::ProjectWindow* window) override;
    void projectSavedOnClose(project::ProjectWindow* window, const QString& path) override;
    void projectWindowDestroyed(project::ProjectWindow* window) override;
    void reportError(const QString& text) override;

public slots:
    // Document commands.
    void newProject();
    void openProject();
    void openProjectFile(const QString& path);
    void saveProject();
    void saveProjectAs();
    void closeProject();
    void previewProject();
    void printProject();
    // Dialogs.
    void showBidderRegistry();
    void showMethodLibrary();
    void showOptions();
    void showHelp();
    void showAbout();
    void openHomePage();
    // The installed sample project (the six-bid worked example), opened as an untitled project.
    void openSampleProject();
    // Routed to the active project window.
    void analyse();
    void invalidateBids();
    void restoreBids();
    void addBidder();
    void deleteBids();
    void sortAscending();
    void sortDescending();
    void showChart();
    void showStrategy();
    void showPriceCheck();
    // Window arrangement.
    void tileHorizontally();
    void tileVertically();
    void cascade();
    void minimizeAll();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createCommands();
    void createMenus();
    void createToolBar();
    void createSheetPopup();
    void createStatusBar();
    void createFileDialogs();
    void readSettings();
    // A project window joins the frame only once it is whole: one that fails
    // to load never changes the window in view or the order of activation.
    project::ProjectWindow* createProjectWindow();
    void showProjectWindow(project::ProjectWindow* window);
    // The open project window other than `except` whose file is `path`, if any.
    project::ProjectWindow* windowHoldingFile(const QString& path, const project::ProjectWindow* except) const;
    QMdiSubWindow* frameOf(project::ProjectWindow* window) const;
    QString runFileDialog(QFileDialog* dialog);
    void tile(Qt::Orientation orientation);
    // Runs a command; what it does not handle goes to the general error report.
    template <typename Command>
    void command(Command&& run) {
        project::runGuarded(std::forward<Command>(run), [this](const QString& text) { reportError(text); });
    }
    template <typename Operation>
    void routed(Operation operation);

    CommandSet commands_;
    QMdiArea* mdiArea_ = nullptr;
    EditCommands* editCommands_ = nullptr;
    QMenu* sheetPopup_ = nullptr;
    ExchangeCommands* exchange_ = nullptr;  // import and export
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    RecentFilesMenu* recentFiles_ = nullptr;
    QLabel* statusPanels_[4] = {};
    QList<project::ProjectWindow*> windows_;  // in order of creation
    evaluation::SheetSettings settings_;
    int untitledCount_ = 0;  // never lowered: untitled numbers do not repeat in a run
    QString startupNotice_;    // said once the window shows (an unreadable settings file)
    bool destroying_ = false;
};

}  // namespace bidsim::app
