// The document commands of the main window: New, Open, Save, Save As, Close,
// Preview and Print, and the project windows they create.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/command_icons.h"
#include "app/dialog_folder.h"
#include "app/edit_commands.h"
#include "app/exchange_commands.h"
#include "app/main_window.h"
#include "app/program_files.h"
#include "app/recent_files_menu.h"
#include "evaluation/sheet.h"
#include "project/command_guard.h"
#include "project/evaluation_report.h"
#include "project/message_box.h"
#include "project/price_check_page.h"
#include "project/project_info_page.h"
#include "project/project_window.h"
#include "project/strategy_page.h"
#include "storage/storage_error.h"

namespace bidsim::app {

using project::ProjectWindow;

ProjectWindow* MainWindow::createProjectWindow() {
    auto* window = new ProjectWindow(*this, programFilePath(QString::fromLatin1(kBidderRegistryFileName)));
    window->strategyPage()->setSettingsPath(programFilePath(QString::fromLatin1(kSettingsFileName)));
    window->priceCheckPage()->setSettingsPath(programFilePath(QString::fromLatin1(kSettingsFileName)));
    // The empty registry's hint leads to the registry or to importing an opening record.
    connect(window->infoPage(), &project::ProjectInfoPage::addFirmsRequested, this,
            [this] { runCommand(CommandId::BidderRegistry); });
    connect(window->infoPage(), &project::ProjectInfoPage::importBidsRequested, exchange_->importAction(),
            &QAction::trigger);
    windows_.append(window);
    return window;
}

// Places the window in an MDI frame that deletes itself on close, registers it with the edit
// commands and shows it maximized; until this runs the window has no frame, so frameOf returns
// null for it.
void MainWindow::showProjectWindow(ProjectWindow* window) {
    QMdiSubWindow* frame = mdiArea_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(applicationIcon());
    editCommands_->addWindow(window);
    frame->showMaximized();
}

// Windows with no file (untitled ones) and `except` are skipped. When both files exist, canonical
// paths are compared, so a link and its target match; otherwise the absolute paths must be equal.
ProjectWindow* MainWindow::windowHoldingFile(const QString& path, const ProjectWindow* except) const {
    const QFileInfo wanted(path);
    for (ProjectWindow* open : windows_) {
        if (open == except || open->filePath().isEmpty()) continue;
        const QFileInfo held(open->filePath());
        // The same file under another name (a link, a relative path) is the same file.
        const bool same = wanted.exists() && held.exists() ? wanted.canonicalFilePath() == held.canonicalFilePath()
                                                            : wanted.absoluteFilePath() == held.absoluteFilePath();
        if (same) return open;
    }
    return nullptr;
}

// A project window's parent is its MDI frame only after addSubWindow; a null window, or one not
// yet shown, gives null.
QMdiSubWindow* MainWindow::frameOf(ProjectWindow* window) const {
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// A cancelled dialog yields an empty string, which each caller treats as "stop without saving or
// opening".
QString MainWindow::runFileDialog(QFileDialog* dialog) {
    if (dialog->exec() != QDialog::Accepted) return {};
    return dialog->selectedFiles().value(0);
}

QString MainWindow::askSavePath(ProjectWindow* window) {
    // The dialog starts on the window's own name (an untitled one's caption) in
    // the folder last used; Qt's dialog asks before replacing a file.
    const QString ownName =
        window->filePath().isEmpty() ? window->windowTitle() : QFileInfo(window->filePath()).fileName();
    // Repeats until the user cancels or picks a file no other window holds. The asking window is
    // excluded, so saving over its own file is allowed.
    for (;;) {
        saveDialog_->setDirectory(dialogStartFolder());
        saveDialog_->selectFile(ownName);
        const QString path = runFileDialog(saveDialog_);
        if (path.isEmpty()) return path;
        ProjectWindow* holder = windowHoldingFile(path, window);
        if (!holder) return path;
        // Names the holder's file, then the loop reopens the dialog at the start folder with the
        // same name.
        project::askUser(this, project::promptCaption(),
                         QStringLiteral("文件\"%1\"已在另一个窗口中打开，不能保存到这个文件，请另选一个文件名。")
                             .arg(holder->filePath()),
                         QMessageBox::Information, QMessageBox::Ok);
    }
}

// The closing window is not needed: only the path goes to the recent list and the dialog folder.
void MainWindow::projectSavedOnClose(ProjectWindow* /*window*/, const QString& path) {
    recentFiles_->remember(path);
    rememberDialogFolderOf(path);
}

void MainWindow::newProject() {
    command([this] {
        ProjectWindow* window = createProjectWindow();
        // The counter rises before use, so the first untitled window is 1, and closing it does not
        // free its number.
        window->setUntitledCaption(QStringLiteral("未命名文件%1").arg(++untitledCount_));
        window->startNew(settings_);
        showProjectWindow(window);
        // The strip runs its 5000 steps of 1 to the end before returning, so it shows only
        // briefly.
        runProgressStrip(5000, 1);
        setProjectCommandsEnabled(true);
    });
}

void MainWindow::openProject() {
    command([this] {
        openDialog_->setDirectory(dialogStartFolder());
        openDialog_->setWindowTitle(QStringLiteral("打开"));
        const QString path = runFileDialog(openDialog_);
        if (path.isEmpty()) return;
        rememberDialogFolderOf(path);
        openProjectFile(path);
    });
}

void MainWindow::openProjectFile(const QString& path) {
    // A table file is handed to the exchange commands and never becomes a project window here.
    if (ExchangeCommands::isTableFile(path)) return exchange_->openTableFile(path);
    command([&] {
        for (ProjectWindow* open : windows_) {
            // Captions are compared exactly, letter case included.
            if (open->filePath() != path) continue;
            // An already open file is not loaded twice: its window is made active and the user is
            // told.
            mdiArea_->setActiveSubWindow(frameOf(open));
            project::askUser(this, project::promptCaption(), QStringLiteral("此文件当前已打开,已为你激活此文件的窗口"),
                             QMessageBox::Information, QMessageBox::Ok);
            return;
        }
        ProjectWindow* window = createProjectWindow();
        // The path is set before loading, so the window carries its file's name while it loads.
        window->setFilePath(path);
        try {
            // On any exception the half-built window is deleted and the error rethrown, so
            // command() reports it and no empty window is left among the windows or the frames.
            window->loadFrom(path, settings_);
        } catch (...) {
            delete window;  // a window that could not be loaded is not left behind
            throw;
        }
        showProjectWindow(window);
        runProgressStrip(5000, 1);
        setProjectCommandsEnabled(true);
        trimWorkingSet();
        recentFiles_->remember(path);
    });
}

void MainWindow::openSampleProject() {
    command([this] {
        const QString sample = sampleProjectPath();
        // A missing sample becomes a StorageError, which command() shows through the general error
        // report.
        if (sample.isEmpty())
            throw storage::StorageError("找不到示例工程文件“示例工程.qtd”：程序安装不完整，请重新安装。");
        // Untitled: the user's changes are saved where the user chooses, never over the installed sample.
        ProjectWindow* window = createProjectWindow();
        // The window gets no file path, so a later Save asks for a path instead of writing over
        // the installed file.
        window->setUntitledCaption(QStringLiteral("示例工程"));
        try {
            window->loadFrom(sample, settings_);
        } catch (...) {
            delete window;
            throw;
        }
        showProjectWindow(window);
        runProgressStrip(5000, 1);
        setProjectCommandsEnabled(true);
    });
}

void MainWindow::saveProject() {
    command([this] {
        ProjectWindow* window = activeProjectWindow();
        if (!window) return;
        saveDialog_->setWindowTitle(QStringLiteral("保存"));
        // A window whose file exists is saved in place with no dialog; an untitled window, or one
        // whose file is gone, goes through askSavePath.
        if (window->hasExistingFile()) {
            window->saveTo(window->filePath());
        } else {
            const QString path = askSavePath(window);
            if (path.isEmpty()) return;
            window->saveTo(path);
            window->setFilePath(path);  // only once the file is written
        }
        runProgressStrip(5000, 1);
        trimWorkingSet();
        // In both branches filePath() is now the file just written.
        recentFiles_->remember(window->filePath());
        rememberDialogFolderOf(window->filePath());
    });
}

void MainWindow::saveProjectAs() {
    command([this] {
        ProjectWindow* window = activeProjectWindow();
        if (!window) return;
        saveDialog_->setWindowTitle(QStringLiteral("另存为"));
        const QString path = askSavePath(window);
        if (path.isEmpty()) return;
        // The window takes the new path only after saveTo returns; if saving throws, it keeps its
        // old path.
        window->saveTo(path);
        window->setFilePath(path);
        runProgressStrip(5000, 1);
        trimWorkingSet();
        recentFiles_->remember(path);
        rememberDialogFolderOf(path);
    });
}

void MainWindow::closeProject() {
    // Not wrapped in command(): the window's own close request does any asking and saving.
    if (ProjectWindow* window = activeProjectWindow()) window->requestClose();
}

void MainWindow::previewProject() {
    command([this] {
        ProjectWindow* window = activeProjectWindow();
        if (!window) return;
        // The report is prepared from the window's current data before each preview, so it never
        // shows stale figures.
        window->prepareReport();
        runProgressStrip(5000, 1);
        window->report().preview(this);
        trimWorkingSet();
    });
}

void MainWindow::printProject() {
    command([this] {
        ProjectWindow* window = activeProjectWindow();
        if (!window) return;
        window->prepareReport();
        // Print runs no progress strip, unlike preview.
        window->report().print(this);
        trimWorkingSet();
    });
}

}  // namespace bidsim::app
