#pragma once

class QApplication;

namespace bidsim::app {

// The application object's name, version, desktop entry, icon, fonts and Qt's
// Chinese texts. The window system takes the application's display name from
// its name, which is the title 汀朔模拟评标系统; no display name of its own is
// set, as the platform would append that to every caption ("提示 — ...").
void setUpApplication(QApplication& app);

}  // namespace bidsim::app
