#pragma once

#include <QString>

#include "app/build_info.h"

namespace bidsim::app {

// The application's title: task bar, error reports, the splash.
inline QString applicationTitle() { return QStringLiteral("汀朔模拟评标系统"); }
// The caption of the main window.
inline QString mainWindowCaption() { return QStringLiteral("汀朔模拟评标系统 V1.5"); }
inline QString versionText() { return QStringLiteral("版本：V1.5"); }
// The product's home page, opened by 帮助 > 软件主页.
inline QString homePageAddress() { return QStringLiteral("https://bidsim.example.org/"); }
// The name of the installed desktop entry (without ".desktop"), which also
// names the icon and tells the desktop which entry a window belongs to.
inline QString desktopEntryName() { return QStringLiteral(BIDSIM_APP_ID); }

}  // namespace bidsim::app
