#include "app/application_setup.h"

#include <QApplication>

#include "app/app_info.h"
#include "app/command_icons.h"
#include "app/locale_setup.h"

namespace bidsim::app {

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(applicationTitle());
    QApplication::setWindowIcon(applicationIcon());
    installChineseFonts();
    installQtTranslations(app);
}

}  // namespace bidsim::app
