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
#include "app/edit_commands.h"
#include "app/error_report.h"
#include "app/exchange_commands.h"
#include "app/frame_area.h"
#include "app/program_files.h"
#include "app/project_file_drop.h"
#include "app/recent_files_menu.h"
#include "app/window_list.h"
#include "project/command_guard.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "project/project_window.h"
#include "storage/settings_file.h"
#include "storage/storage_error.h"

namespace bidsim::app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(mainWindowCaption());
    setWindowIcon(applicationIcon());
    mdiArea_ = new FrameArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    new ProjectFileDrop(this, [this](const QString& path) { openProjectFile(path); });

    createCommands();
    editCommands_ = new EditCommands([this] { return activeProjectWindow(); }, this);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this,
            [this] { editCommands_->windowActivated(activeProjectWindow()); });
    createMenus();
    createToolBar();
    createSheetPopup();
    createStatusBar();
    createFileDialogs();

    statusPanels_[3]->setText(QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    statusPanels_[0]->setText(QStringLiteral("就绪"));
    setProjectCommandsEnabled(false);
    readSettings();
}

MainWindow::~MainWindow() {
    // Project windows report their end to this window: they go while it is whole.
    destroying_ = true;
    const auto frames = mdiArea_->findChildren<QMdiSubWindow*>();
    for (QMdiSubWindow* frame : frames) delete frame;
}

void MainWindow::readSettings() {
    const QString path = programFilePath(QString::fromLatin1(kSettingsFileName));
    if (!QFileInfo::exists(path)) return;
    try {
        const storage::DisplaySettings read = storage::readDisplaySettings(project::nativePath(path));
        settings_ = evaluation::SheetSettings{read.rowHeight, read.fontName, read.fontSize};
    } catch (const std::exception& error) {
        // Said once the window is in view, not under the splash; the defaults stay.
        const auto* access = dynamic_cast<const storage::FileAccessError*>(&error);
        const QString reason = QString::fromUtf8(access ? access->reason().c_str() : error.what());
        startupNotice_ = QStringLiteral("无法读取设置文件\"%1\"（%2），将使用默认设置：行高 19，宋体，9 号字。")
                             .arg(QDir::toNativeSeparators(path), reason);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startupNotice_.isEmpty()) return;
    QTimer::singleShot(0, this, [this] {
        const QString notice = std::exchange(startupNotice_, QString());
        if (!notice.isEmpty())
            project::askUser(this, project::promptCaption(), notice, QMessageBox::Warning, QMessageBox::Ok);
    });
}

// --- command items -------------------------------------------------------------------------

QAction* MainWindow::makeAction(const char* name, const char* caption, const char* hint, int image) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromUtf8(hint));
    if (image >= 0) action->setIcon(commandIcon(static_cast<CommandImage>(image)));
    return action;
}

void MainWindow::createCommands() {
    Commands& c = commands_;
    // Menu bar items.
    c.menNew = makeAction("MenNew", "新建(&N)", "新建(N)", 0);
    c.menNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    c.menOpen = makeAction("MenOpen", "打开(&O)", "打开(O)", 1);
    c.menOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    c.menClose = makeAction("MenClose", "关闭(&C)", "关闭(C)");
    c.menSave = makeAction("MenSave", "保存(&S)", "保存(S)", 2);
    c.menSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    c.menAsSave = makeAction("MenAsSave", "另存为(&A)...", "另存为(A)");
    c.menPreview = makeAction("MenPreview", "打印预览(&P)", "打印预览(P)", 3);
    c.menPrint = makeAction("MenPrint", "打印(&P)", "打印(P)", 4);
    c.menExit = makeAction("MenExit", "退出(&X)", "退出(X)");
    c.menBidUnit = makeAction("MenBidUnit", "投标单位(&T)", "投标单位(T)");
    c.menMethods = makeAction("MenMethods", "评标办法(&M)...", "评标办法(M)");
    c.menOption = makeAction("MenOption", "设置(&S)", "设置(S)");
    c.menHorizontal = makeAction("MenHorizontal", "水平平铺(&H)", "水平平铺(H)");
    c.menVertical = makeAction("MenVertical", "垂直平铺(&V)", "垂直平铺(V)");
    c.menCascade = makeAction("MenCascade", "窗口层叠(&C)", "窗口层叠(C)");
    c.menMinimizeAll = makeAction("MenMinimizeAll", "全部最小化(&I)", "全部最小化(I)");
    c.menHelp = makeAction("MenHelp", "帮助(&H)", "帮助(H)", 7);
    c.menWeb = makeAction("MenWeb", "软件主页(&W)", "软件主页(W)");
    c.menAbout = makeAction("MenAbout", "关于(&A)", "关于(A)");
    // Toolbar buttons: the caption is the hint and the tooltip.
    c.barNew = makeAction("BarNew", "新建", "新建", 0);
    c.barOpen = makeAction("BarOpen", "打开", "打开", 1);
    c.barSave = makeAction("BarSave", "保存", "保存", 2);
    c.barPreview = makeAction("BarPreview", "打印预览", "打印预览", 3);
    c.barPrint = makeAction("BarPrint", "打印", "打印", 4);
    c.barSum = makeAction("BarSum", "中标分析", "中标分析", 8);
    c.barChart = makeAction("BarChart", "中标曲线分析", "中标曲线分析", 10);
    c.barStrategy = makeAction("BarStrategy", "报价策略分析", "报价策略分析", 10);
    c.barPriceCheck = makeAction("BarPriceCheck", "报价分析", "报价分析", 10);
    c.barExit = makeAction("Barexit", "退出", "退出", 6);
    // The sheet's popup items.
    c.pmenSum = makeAction("PmenSum", "分析(&A)", "分析(A)", 8);
    c.pmenDepose = makeAction("PMenDepose", "设为废标(&F)", "设为废标(F)", 9);
    c.dmenDeposeCancel = makeAction("DMenDeposecancle", "取消废标(&C)", "取消废标(C)");
    c.pmenAdd = makeAction("PmenAdd", "增加投标单位(&N)", "增加投标单位(N)", 11);
    c.pmenDelete = makeAction("PmenDelete", "删除投标单位(&D)", "删除投标单位(D)", 12);
    c.pmenUpSort = makeAction("PmenUPsort", "升序", "升序");
    c.pmenDownSort = makeAction("PmenDownsort", "降序", "降序");

    for (QAction* a : {c.menNew, c.barNew}) connect(a, &QAction::triggered, this, &MainWindow::newProject);
    for (QAction* a : {c.menOpen, c.barOpen}) connect(a, &QAction::triggered, this, &MainWindow::openProject);
    for (QAction* a : {c.menSave, c.barSave}) connect(a, &QAction::triggered, this, &MainWindow::saveProject);
    for (QAction* a : {c.menPreview, c.barPreview}) connect(a, &QAction::triggered, this, &MainWindow::previewProject);
    for (QAction* a : {c.menPrint, c.barPrint}) connect(a, &QAction::triggered, this, &MainWindow::printProject);
    for (QAction* a : {c.menExit, c.barExit}) connect(a, &QAction::triggered, this, &QWidget::close);
    for (QAction* a : {c.pmenSum, c.barSum}) connect(a, &QAction::triggered, this, &MainWindow::analyse);
    connect(c.menClose, &QAction::triggered, this, &MainWindow::closeProject);
    connect(c.menAsSave, &QAction::triggered, this, &MainWindow::saveProjectAs);
    connect(c.menBidUnit, &QAction::triggered, this, &MainWindow::showBidderRegistry);
    connect(c.menMethods, &QAction::triggered, this, &MainWindow::showMethodLibrary);
    connect(c.menOption, &QAction::triggered, this, &MainWindow::showOptions);
    connect(c.menHorizontal, &QAction::triggered, this, &MainWindow::tileHorizontally);
    connect(c.menVertical, &QAction::triggered, this, &MainWindow::tileVertically);
    connect(c.menCascade, &QAction::triggered, this, &MainWindow::cascade);
    connect(c.menMinimizeAll, &QAction::triggered, this, &MainWindow::minimizeAll);
    connect(c.menHelp, &QAction::triggered, this, &MainWindow::showHelp);
    connect(c.menWeb, &QAction::triggered, this, &MainWindow::openHomePage);
    connect(c.menAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(c.barChart, &QAction::triggered, this, &MainWindow::showChart);
    connect(c.barStrategy, &QAction::triggered, this, &MainWindow::showStrategy);
    connect(c.barPriceCheck, &QAction::triggered, this, &MainWindow::showPriceCheck);
    connect(c.pmenDepose, &QAction::triggered, this, &MainWindow::invalidateBids);
    connect(c.dmenDeposeCancel, &QAction::triggered, this, &MainWindow::restoreBids);
    connect(c.pmenAdd, &QAction::triggered, this, &MainWindow::addBidder);
    connect(c.pmenDelete, &QAction::triggered, this, &MainWindow::deleteBids);
    connect(c.pmenUpSort, &QAction::triggered, this, &MainWindow::sortAscending);
    connect(c.pmenDownSort, &QAction::triggered, this, &MainWindow::sortDescending);

    projectCommands_ = {c.menClose,   c.menSave,    c.menAsSave, c.menPreview, c.menPrint,
                        c.menHorizontal, c.menVertical, c.menCascade, c.menMinimizeAll, c.barSave,
                        c.barPreview, c.barPrint,   c.barSum,    c.barChart,   c.barStrategy,
                        c.barPriceCheck};
    exchange_ = new ExchangeCommands(*this);
    projectCommands_ += exchange_->projectActions();
}

void MainWindow::createMenus() {
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addActions({commands_.menNew, commands_.menOpen, commands_.menClose});
    file->addSeparator();
    file->addActions({commands_.menSave, commands_.menAsSave});
    file->addSeparator();
    file->addAction(exchange_->importAction());
    file->addMenu(exchange_->exportMenu());
    file->addSeparator();
    file->addActions({commands_.menPreview, commands_.menPrint});
    file->addSeparator();
    recentFiles_ = new RecentFilesMenu(programFilePath(QString::fromLatin1(kSettingsFileName)),
                                       [this](const QString& path) { openProjectFile(path); }, this);
    file->addMenu(recentFiles_);
    file->addSeparator();
    file->addAction(commands_.menExit);
    menuBar()->addMenu(editCommands_->createMenu(this));
    QMenu* data = menuBar()->addMenu(QStringLiteral("数据维护(&D)"));
    data->addActions({commands_.menBidUnit, commands_.menMethods, commands_.menOption});
    QMenu* window = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    window->addActions({commands_.menHorizontal, commands_.menVertical, commands_.menCascade,
                        commands_.menMinimizeAll});
    new WindowList(window, mdiArea_);
    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addActions({commands_.menHelp, commands_.menWeb, commands_.menAbout});
}

void MainWindow::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(24, 24));
    bar->addActions({commands_.barNew, commands_.barOpen, commands_.barSave});
    bar->addSeparator();
    bar->addActions({commands_.barPreview, commands_.barPrint});
    bar->addSeparator();
    bar->addActions({commands_.barSum, commands_.barChart, commands_.barStrategy, commands_.barPriceCheck});
    bar->addSeparator();
    bar->addAction(commands_.barExit);
}

void MainWindow::createSheetPopup() {
    sheetPopup_ = new QMenu(this);
    sheetPopup_->setObjectName(QStringLiteral("dxBarPopupMenu1"));
    sheetPopup_->addAction(commands_.pmenSum);
    sheetPopup_->addSeparator();
    sheetPopup_->addActions({commands_.pmenDepose, commands_.dmenDeposeCancel});
    sheetPopup_->addSeparator();
    sheetPopup_->addActions({commands_.pmenAdd, commands_.pmenDelete});
    sheetPopup_->addSeparator();
    sheetPopup_->addActions({commands_.pmenUpSort, commands_.pmenDownSort});
    sheetPopup_->addSeparator();
    sheetPopup_->addActions({editCommands_->copyAction(), editCommands_->pasteAction()});
}

void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    bar->setFont(font);
    const int widths[4] = {200, 200, 200, 300};
    const char* const texts[4] = {"就绪...", "操作提示....", "", ""};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(QString::fromUtf8(texts[i]), bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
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
    const QString filter = QStringLiteral("汀朔模似投标文件(*.qtd)");
    openDialog_ = new QFileDialog(this, QStringLiteral("打开"));
    openDialog_->setObjectName(QStringLiteral("OpenDialog1"));
    openDialog_->setOption(QFileDialog::DontUseNativeDialog);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::AnyFile);
    openDialog_->setNameFilters({filter, ExchangeCommands::tableFileFilter()});
    openDialog_->setDefaultSuffix(QStringLiteral("qtd"));
    saveDialog_ = new QFileDialog(this, QStringLiteral("保存"));
    saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
    saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    saveDialog_->setNameFilter(filter);
    saveDialog_->setDefaultSuffix(QStringLiteral("qtd"));
}

// --- services -----------------------------------------------------------------------------------

void MainWindow::setProjectCommandsEnabled(bool on) {
    for (QAction* action : projectCommands_) action->setEnabled(on);
}

void MainWindow::showCurrentFirm(const QString& firm) {
    // A name longer than the panel is cut with "…" and shows whole as its tooltip.
    QLabel* panel = statusPanels_[1];
    const int room = panel->contentsRect().width() - 2 * panel->indent();
    const QString shown = panel->fontMetrics().elidedText(firm, Qt::ElideRight, room);
    panel->setText(shown);
    panel->setToolTip(shown == firm ? QString() : firm);
}

void MainWindow::showSheetPopup(const QPoint& globalPos) { sheetPopup_->popup(globalPos); }

void MainWindow::reportError(const QString& text) { showErrorReport(this, text); }

}  // namespace bidsim::app
