// Start-up: application name, fonts and Qt's Chinese texts, the splash for at
// least 2500 ms, then the main window where it was last time (at first
// maximised), the project files named on the command line, and the event loop.
#include <QApplication>
#include <QScreen>
#include <memory>

#include "app/application_setup.h"
#include "app/command_line.h"
#include "app/error_report.h"
#include "app/main_window.h"
#include "app/program_files.h"
#include "app/splash_window.h"
#include "app/window_placement.h"
#include "project/command_guard.h"

int main(int argc, char* argv[]) {
    using namespace bidsim::app;
    if (asksOnlyForInformation(argc, argv)) {
        // --help and --version answer without a display.
        QCoreApplication core(argc, argv);
        setProgramIdentity();
        projectFilesFromCommandLine();
        return 0;
    }
    QApplication app(argc, argv);
    setUpApplication(app);
    const QStringList files = projectFilesFromCommandLine();

    auto splash = std::make_unique<SplashWindow>();
    splash->showAndWait();
    MainWindow mainWindow;
    splash.reset();
    const QString settings = programFilePath(QString::fromLatin1(kSettingsFileName));
    const auto report = [&mainWindow](const QString& text) { showErrorReport(&mainWindow, text); };
    bool placed = false;
    bidsim::project::runGuarded([&] { placed = restoreWindowPlacement(mainWindow, settings); }, report);
    if (placed) {
        mainWindow.show();
    } else {
        // Maximised over a normal place that fits the screen with its frame.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow.setGeometry(firstNormalGeometry(screen->availableGeometry()));
        mainWindow.showMaximized();
    }
    for (const QString& file : files) mainWindow.openProjectFile(file);
    const int status = QApplication::exec();
    bidsim::project::runGuarded([&] { saveWindowPlacement(mainWindow, settings); }, report);
    return status;
}
