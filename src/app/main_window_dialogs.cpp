// The main window's dialogs: the bidder registry (for editing, and in select
// mode for the active project's sheet), the evaluation methods, the settings,
// help and about.
#include "app/about_box.h"
#include "app/bid_unit_dialog.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/method_library_dialog.h"
#include "app/option_dialog.h"
#include "app/program_files.h"
#include "project/command_guard.h"
#include "project/project_window.h"

namespace bidsim::app {

using project::ProjectWindow;

void MainWindow::showBidderRegistry() {
    command([this] {
        BidUnitDialog dialog(programFilePath(QString::fromLatin1(kBidderRegistryFileName)), BidUnitDialog::Mode::Edit,
                             this);
        dialog.exec();  // saves the registry as it closes
        // A window whose pick list was empty takes the firms just added.
        for (ProjectWindow* open : windows_) open->reloadBidderRegistry();
    });
}

void MainWindow::showMethodLibrary() {
    command([this] {
        // The pages that offer methods read the catalog afresh when they list them.
        MethodLibraryDialog dialog(this);
        dialog.exec();
    });
}

void MainWindow::addBidder() {
    command([this] {
        if (!activeProjectWindow()) return;
        BidUnitDialog dialog(programFilePath(QString::fromLatin1(kBidderRegistryFileName)), BidUnitDialog::Mode::Select,
                             this);
        // Each selection goes to the project window active at that moment; the dialog stays open.
        connect(&dialog, &BidUnitDialog::firmSelected, this, [this](const QString& firm) {
            command([&] {
                if (ProjectWindow* window = activeProjectWindow()) window->appendBidder(firm);
            });
        });
        dialog.exec();
    });
}

void MainWindow::showOptions() {
    command([this] {
        // Written to the file only: the values of this window stay as read at its creation.
        OptionDialog dialog(programFilePath(QString::fromLatin1(kSettingsFileName)), this);
        dialog.exec();
    });
}

void MainWindow::showHelp() { HelpWindow::showHelp(this); }

void MainWindow::showAbout() {
    AboutBox box(this);
    box.exec();
}

}  // namespace bidsim::app
