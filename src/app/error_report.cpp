/*
 * Shows a modal box with the critical icon, titled with the application title, and waits for OK.
 */
#include "app/error_report.h"

#include <QMessageBox>

#include "app/app_info.h"

namespace bidsim::app {

void showErrorReport(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace bidsim::app
