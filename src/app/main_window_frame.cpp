// The frame side of the main window: the active project window and the
// commands routed to it, window arrangement, the progress strip, the
// working-set trim, the home page and the exit.
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_info.h"
#include "app/main_window.h"
#include "project/message_box.h"
#include "project/project_window.h"

namespace bidsim::app {

using project::ProjectWindow;

ProjectWindow* MainWindow::activeProjectWindow() const {
    // The current window stays known while a dialog of the program is in front.
    // Found among the live project windows, not through the frame: while a frame
    // is being destroyed the area may still name it current.
    const QWidget* frame = mdiArea_->currentSubWindow();
    if (!frame) return nullptr;
    for (ProjectWindow* window : windows_)
        if (window->parentWidget() == frame) return window;
    return nullptr;
}

QList<ProjectWindow*> MainWindow::projectWindows() const { return windows_; }

void MainWindow::projectWindowDestroyed(ProjectWindow* window) {
    if (!destroying_ && windows_.size() == 1 && windows_.first() == window) setProjectCommandsEnabled(false);
    windows_.removeAll(window);
}

// --- routed commands ------------------------------------------------------------------------

template <typename Operation>
void MainWindow::routed(Operation operation) {
    if (ProjectWindow* window = activeProjectWindow()) (window->*operation)();
}

void MainWindow::analyse() { routed(&ProjectWindow::analyse); }
void MainWindow::invalidateBids() { routed(&ProjectWindow::invalidateBids); }
void MainWindow::restoreBids() { routed(&ProjectWindow::restoreBids); }
void MainWindow::deleteBids() { routed(&ProjectWindow::deleteBids); }
void MainWindow::sortAscending() { routed(&ProjectWindow::sortAscending); }
void MainWindow::sortDescending() { routed(&ProjectWindow::sortDescending); }

void MainWindow::showChart() {
    if (ProjectWindow* window = activeProjectWindow()) window->showPage(ProjectWindow::ChartPage);
}

void MainWindow::showStrategy() {
    if (ProjectWindow* window = activeProjectWindow()) window->showPage(ProjectWindow::StrategyPageIndex);
}

void MainWindow::showPriceCheck() {
    if (ProjectWindow* window = activeProjectWindow()) window->showPage(ProjectWindow::PriceCheckPageIndex);
}

// --- window arrangement -------------------------------------------------------------------------

void MainWindow::tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (frame->isVisible() && !frame->isMinimized()) frames << frame;
    }
    if (frames.isEmpty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* frame = frames[i];
        if (frame->isMaximized()) frame->showNormal();
        // Horizontal tiling stacks full-width windows; vertical tiling sets them side by side.
        const QRect place = orientation == Qt::Horizontal
                                ? QRect(0, area.height() * i / count, area.width(),
                                        area.height() * (i + 1) / count - area.height() * i / count)
                                : QRect(area.width() * i / count, 0,
                                        area.width() * (i + 1) / count - area.width() * i / count, area.height());
        frame->setGeometry(place);
    }
}

void MainWindow::tileHorizontally() { tile(Qt::Horizontal); }
void MainWindow::tileVertically() { tile(Qt::Vertical); }
void MainWindow::cascade() { mdiArea_->cascadeSubWindows(); }

void MainWindow::minimizeAll() {
    const QList<QMdiSubWindow*> frames = mdiArea_->subWindowList();
    for (QMdiSubWindow* frame : frames) frame->showMinimized();
}

// --- services ---------------------------------------------------------------------------------

void MainWindow::runProgressStrip(int maximum, int step) {
    auto strip = std::make_unique<QProgressBar>(this);
    strip->hide();
    strip->setObjectName(QStringLiteral("ProgressStrip"));
    strip->setTextVisible(false);
    strip->setGeometry(1, statusBar()->y() + 1, 200, 20);
    strip->setRange(0, std::max(0, maximum));
    strip->show();
    int value = 0;
    for (int i = 0; i <= maximum; ++i) {
        value = std::min(std::max(0, maximum), value + step);
        strip->setValue(value);
    }
}  // the strip goes with the call

void MainWindow::trimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MainWindow::openHomePage() { QDesktopServices::openUrl(QUrl(homePageAddress())); }

// --- exit -----------------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    // Most recently active project window first; the first refusal stops the exit,
    // and the windows asked before it stay open with what their answers did.
    QList<QMdiSubWindow*> frames = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(frames.begin(), frames.end());
    for (QMdiSubWindow* frame : frames) {
        auto* window = qobject_cast<ProjectWindow*>(frame->widget());
        if (window && !window->askToClose()) {
            event->ignore();
            return;
        }
    }
    if (!frames.isEmpty()) {
        event->accept();  // the project windows end with this window
        return;
    }
    const auto answer =
        project::askUser(this, project::promptCaption(), QStringLiteral("你真的要退出\"%1\"吗?").arg(applicationTitle()),
                         QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) event->accept();
    else event->ignore();
}

}  // namespace bidsim::app
