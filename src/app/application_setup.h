#pragma once

class QApplication;

namespace bidsim::app {

// The application object's name, version, desktop entry, icon, fonts and Qt's
// Chinese texts. It sets no
// display name: the platform would append one to every caption ("提示 — ...").
void setUpApplication(QApplication& app);

}  // namespace bidsim::app
