#pragma once

#include <QString>

class QWidget;

namespace bidsim::app {

// The general error report: the error text with the stop icon and an OK
// button, headed by the application title. The program carries on afterwards.
void showErrorReport(QWidget* parent, const QString& text);

}  // namespace bidsim::app
