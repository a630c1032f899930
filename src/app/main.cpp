// Start-up: application title, fonts and Qt's Chinese texts, the splash for at
// least 2500 ms, then the maximised main window and the event loop.
#include <QApplication>
#include <QScreen>
#include <memory>

#include "app/app_info.h"
#include "app/command_icons.h"
#include "app/locale_setup.h"
#include "app/main_window.h"
#include "app/splash_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bidsim"));
    QApplication::setApplicationDisplayName(bidsim::app::applicationTitle());
    QApplication::setWindowIcon(bidsim::app::applicationIcon());
    bidsim::app::installChineseFonts();
    bidsim::app::installQtTranslations(app);

    auto splash = std::make_unique<bidsim::app::SplashWindow>();
    splash->showAndWait();
    bidsim::app::MainWindow mainWindow;
    splash.reset();
    // Without a window manager a maximised window keeps its own size: start at the full screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return QApplication::exec();
}
