// Start-up: application name, fonts and Qt's Chinese texts, the splash for at
// least 2500 ms, then the maximised main window and the event loop.
#include <QApplication>
#include <QScreen>
#include <memory>

#include "app/application_setup.h"
#include "app/main_window.h"
#include "app/splash_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    bidsim::app::setUpApplication(app);

    auto splash = std::make_unique<bidsim::app::SplashWindow>();
    splash->showAndWait();
    bidsim::app::MainWindow mainWindow;
    splash.reset();
    // Without a window manager a maximised window keeps its own size: start at the full screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return QApplication::exec();
}
