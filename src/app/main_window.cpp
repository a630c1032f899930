/*
 * Builds the main window: the multiple-document area, menus, tool bar, sheet context menu, four
 * status panels and the open and save dialogs. All of these are built around one command set whose
 * triggers go to runCommand. ExchangeCommands and EditCommands put their own actions into the same
 * menus, so both must exist before createMenus and createSheetPopup run. Display settings are read
 * during construction. A read failure is kept as a notice and shown only once the window is
 * visible. The project windows' frames are deleted in the destructor.
 */
#include "app/main_window.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

#include "app/app_info.h"
#include "app/command_icons.h"
#include "app/command_set.h"
#include "app/edit_commands.h"
#include "app/error_report.h"
#include "app/exchange_commands.h"
#include "app/frame_area.h"
#include "app/program_files.h"
#include "app/project_file_drop.h"
#include "app/recent_files_menu.h"
#include "app/window_list.h"
#include "project/command_guard.h"
#include "project/file_dialogs.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "project/project_window.h"
#include "project/widget_names.h"
#include "storage/settings_file.h"
#include "storage/storage_error.h"

namespace bidsim::app {

namespace names = project::widget_names;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), commands_(this) {
    setObjectName(QString::fromLatin1(names::kMainWindow));
    setWindowTitle(mainWindowCaption());
    setWindowIcon(applicationIcon());
    mdiArea_ = new FrameArea(this);
    mdiArea_->setObjectName(QString::fromLatin1(names::kFrameArea));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    // Files dropped on the window open through openProjectFile, the same path the recent-files
    // menu and the command line use.
    new ProjectFileDrop(this, [this](const QString& path) { openProjectFile(path); });

    createCommands();
    // The edit commands are made here, after createCommands and before the menus, because
    // createMenus and createSheetPopup take actions from them.
    editCommands_ = new EditCommands([this] { return activeProjectWindow(); }, this);
    // On each activation the edit commands get the new project window, or null when there is none.
    // The firm panel is cleared, and the new window, if any, fills it again.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        editCommands_->windowActivated(activeProjectWindow());
        // The status bar names the firm of the active window only: none once its window is closed.
        showCurrentFirm(QString());
        if (project::ProjectWindow* window = activeProjectWindow()) window->reportCurrentFirm();
    });
    createMenus();
    createToolBar();
    createSheetPopup();
    createStatusBar();
    createFileDialogs();

    // Panel 3 shows today's date and panel 0 shows the ready text, replacing the texts set in
    // createStatusBar.
    statusPanels_[3]->setText(QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    statusPanels_[0]->setText(QStringLiteral("就绪"));
    // Project commands start disabled, since no project window exists yet.
    setProjectCommandsEnabled(false);
    // readSettings runs last; if it fails, it only stores startupNotice_ for showEvent.
    readSettings();
}

MainWindow::~MainWindow() {
    // Project windows report their end to this window: they go while it is whole.
    destroying_ = true;
    // The frames are collected into a list first, so deleting them does not disturb the search
    // over the area's children.
    const auto frames = mdiArea_->findChildren<QMdiSubWindow*>();
    for (QMdiSubWindow* frame : frames) delete frame;
}

void MainWindow::readSettings() {
    const QString path = programFilePath(QString::fromLatin1(kSettingsFileName));
    // A missing settings file is not an error; settings_ keeps its defaults.
    if (!QFileInfo::exists(path)) return;
    try {
        const storage::DisplaySettings read = storage::readDisplaySettings(project::nativePath(path));
        // Only three fields are taken from the file: row height, font name and font size.
        settings_ = evaluation::SheetSettings{read.rowHeight, read.fontName, read.fontSize};
    } catch (const std::exception& error) {
        // Said once the window is in view, not under the splash; the defaults stay.
        const auto* access = dynamic_cast<const storage::FileAccessError*>(&error);
        // A FileAccessError supplies its own reason text; any other exception supplies what().
        const QString reason = QString::fromUtf8(access ? access->reason().c_str() : error.what());
        startupNotice_ = QStringLiteral("无法读取设置文件\"%1\"（%2），将使用默认设置：行高 19，宋体，9 号字。")
                             .arg(QDir::toNativeSeparators(path), reason);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startupNotice_.isEmpty()) return;
    // A zero timer opens the notice after the show has finished. The notice is emptied by
    // std::exchange before it is shown. If showEvent comes twice before the timer fires, two
    // timers run, but the second finds the notice empty and shows nothing.
    QTimer::singleShot(0, this, [this] {
        const QString notice = std::exchange(startupNotice_, QString());
        if (!notice.isEmpty())
            project::askUser(this, project::promptCaption(), notice, QMessageBox::Warning, QMessageBox::Ok);
    });
}

// --- command items -------------------------------------------------------------------------

void MainWindow::createCommands() {
    // Each command id's action calls runCommand with that id. ExchangeCommands connects its own
    // actions in its constructor, which runs next.
    for (CommandId id : allCommandIds())
        connect(commands_.action(id), &QAction::triggered, this, [this, id] { runCommand(id); });
    exchange_ = new ExchangeCommands(*this);
}

void MainWindow::runCommand(CommandId id) {
    using enum CommandId;
    // Each case returns at once; an id with no case leaves the switch and does nothing.
    switch (id) {
    case NewProject: newProject(); return;
    case OpenProject: openProject(); return;
    case CloseProject: closeProject(); return;
    case SaveProject: saveProject(); return;
    case SaveProjectAs: saveProjectAs(); return;
    case PreviewProject: previewProject(); return;
    case PrintProject: printProject(); return;
    case Exit: close(); return;
    case BidderRegistry: showBidderRegistry(); return;
    case MethodLibrary: showMethodLibrary(); return;
    case Options: showOptions(); return;
    case TileHorizontally: tileHorizontally(); return;
    case TileVertically: tileVertically(); return;
    case Cascade: cascade(); return;
    case MinimizeAll: minimizeAll(); return;
    case Help: showHelp(); return;
    case HomePage: openHomePage(); return;
    case OpenSample: openSampleProject(); return;
    case About: showAbout(); return;
    case Analyse: analyse(); return;
    case ShowChart: showChart(); return;
    case ShowStrategy: showStrategy(); return;
    case ShowPriceCheck: showPriceCheck(); return;
    case InvalidateBids: invalidateBids(); return;
    case RestoreBids: restoreBids(); return;
    case AddBidder: addBidder(); return;
    case DeleteBids: deleteBids(); return;
    case SortAscending: sortAscending(); return;
    case SortDescending: sortDescending(); return;
    }
}

void MainWindow::createMenus() {
    using enum CommandId;
    menuBar()->setObjectName(QString::fromLatin1(names::kMenuBar));
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addActions(commands_.actions({NewProject, OpenProject, CloseProject}));
    file->addSeparator();
    file->addActions(commands_.actions({SaveProject, SaveProjectAs}));
    file->addSeparator();
    file->addAction(exchange_->importAction());
    file->addMenu(exchange_->exportMenu());
    file->addSeparator();
    file->addActions(commands_.actions({PreviewProject, PrintProject}));
    file->addSeparator();
    // The recent-files menu uses the same settings file that readSettings reads.
    recentFiles_ = new RecentFilesMenu(programFilePath(QString::fromLatin1(kSettingsFileName)),
                                       [this](const QString& path) { openProjectFile(path); }, this);
    file->addMenu(recentFiles_);
    file->addSeparator();
    file->addAction(commandAction(Exit));
    // The edit menu is placed between the file menu and the data menu.
    menuBar()->addMenu(editCommands_->createMenu(this));
    QMenu* data = menuBar()->addMenu(QStringLiteral("数据维护(&D)"));
    data->addActions(commands_.actions({BidderRegistry, MethodLibrary, Options}));
    QMenu* window = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    window->addActions(commands_.actions({TileHorizontally, TileVertically, Cascade, MinimizeAll}));
    new WindowList(window, mdiArea_);
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addActions(commands_.actions({Help, OpenSample, HomePage, About}));
}

void MainWindow::createToolBar() {
    using enum CommandId;
    QToolBar* bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QString::fromLatin1(names::kToolBar));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(24, 24));
    bar->addActions(commands_.actions({NewProject, OpenProject, SaveProject}));
    bar->addSeparator();
    bar->addActions(commands_.actions({PreviewProject, PrintProject}));
    bar->addSeparator();
    bar->addActions(commands_.actions({Analyse, ShowChart, ShowStrategy, ShowPriceCheck}));
    bar->addSeparator();
    bar->addAction(commandAction(Exit));
}

void MainWindow::createSheetPopup() {
    using enum CommandId;
    sheetPopup_ = new QMenu(this);
    sheetPopup_->setObjectName(QString::fromLatin1(names::kSheetPopup));
    sheetPopup_->addAction(commandAction(Analyse));
    sheetPopup_->addSeparator();
    sheetPopup_->addActions(commands_.actions({InvalidateBids, RestoreBids}));
    sheetPopup_->addSeparator();
    sheetPopup_->addActions(commands_.actions({AddBidder, DeleteBids}));
    sheetPopup_->addSeparator();
    sheetPopup_->addActions(commands_.actions({SortAscending, SortDescending}));
    sheetPopup_->addSeparator();
    // Copy and paste are the same action objects as in the edit menu, so their enabled state is
    // the same in both places.
    sheetPopup_->addActions({editCommands_->copyAction(), editCommands_->pasteAction()});
}

void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::fromLatin1(names::kStatusBar));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    bar->setFont(font);
    // The first three panels are 200 pixels wide and the date panel is 300; only panel 3 is
    // right-aligned.
    const int widths[4] = {200, 200, 200, 300};
    const char* const texts[4] = {"就绪...", "操作提示....", "", ""};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(QString::fromUtf8(texts[i]), bar);
        panel->setObjectName(QString::fromLatin1(names::kStatusPanelPrefix) + QString::number(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setIndent(4);
        if (i == 3) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar->addWidget(panel);
        statusPanels_[i] = panel;
    }
}

void MainWindow::createFileDialogs() {
    // The open dialog accepts project files and table files, while the save dialog accepts only
    // project files.
    const QString filter = QStringLiteral("汀朔模似投标文件(*.qtd)");
    openDialog_ = new QFileDialog(this, QStringLiteral("打开"));
    openDialog_->setObjectName(QString::fromLatin1(names::kOpenDialog));
    project::prepareFileDialog(*openDialog_);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile, not ExistingFile, so the open dialog also accepts a typed name of a file that does
    // not exist.
    openDialog_->setFileMode(QFileDialog::AnyFile);
    openDialog_->setNameFilters({filter, ExchangeCommands::tableFileFilter()});
    openDialog_->setDefaultSuffix(QStringLiteral("qtd"));
    saveDialog_ = new QFileDialog(this, QStringLiteral("保存"));
    saveDialog_->setObjectName(QString::fromLatin1(names::kSaveDialog));
    project::prepareFileDialog(*saveDialog_);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    saveDialog_->setNameFilter(filter);
    saveDialog_->setDefaultSuffix(QStringLiteral("qtd"));
}

// --- services -----------------------------------------------------------------------------------

void MainWindow::setProjectCommandsEnabled(bool on) {
    // The exchange actions are not in commands_, so their enabled state is set here separately.
    commands_.setProjectCommandsEnabled(on);
    for (QAction* action : exchange_->projectActions()) action->setEnabled(on);
}

void MainWindow::showCurrentFirm(const QString& firm) {
    // A name longer than the panel is cut with "…" and shows whole as its tooltip.
    QLabel* panel = statusPanels_[1];
    // The room is the content width minus the indent on both sides. For example, a content width
    // of 198 with an indent of 4 leaves 190 pixels for the name.
    const int room = panel->contentsRect().width() - 2 * panel->indent();
    const QString shown = panel->fontMetrics().elidedText(firm, Qt::ElideRight, room);
    panel->setText(shown);
    // The tooltip is set only when the name was cut; otherwise it is cleared.
    panel->setToolTip(shown == firm ? QString() : firm);
}

// popup returns at once instead of waiting for a choice, and the menu appears at the given screen
// position.
void MainWindow::showSheetPopup(const QPoint& globalPos) { sheetPopup_->popup(globalPos); }

void MainWindow::reportError(const QString& text) { showErrorReport(this, text); }

}  // namespace bidsim::app
