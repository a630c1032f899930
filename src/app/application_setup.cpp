#include "app/application_setup.h"

#include <QApplication>

#include "app/command_icons.h"
#include "app/locale_setup.h"

namespace bidsim::app {

void setUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("bidsim"));
    QApplication::setWindowIcon(applicationIcon());
    installChineseFonts();
    installQtTranslations(app);
}

}  // namespace bidsim::app
