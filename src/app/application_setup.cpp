#include "app/application_setup.h"

#include <QApplication>

#include "app/app_info.h"
#include "app/command_icons.h"
#include "app/command_line.h"
#include "app/locale_setup.h"
#include "app/screen_fit.h"

namespace bidsim::app {

void setUpApplication(QApplication& app) {
    setProgramIdentity();
    // Tells the desktop which installed entry (and icon) the windows belong to.
    QGuiApplication::setDesktopFileName(desktopEntryName());
    // The window system takes the application's display name from its name:
    // the title, while no display name of its own is set (see the header).
    QApplication::setApplicationName(applicationTitle());
    QApplication::setWindowIcon(applicationIcon());
    installChineseFonts();
    installQtTranslations(app);
    keepWindowsOnScreen(app);
}

}  // namespace bidsim::app
