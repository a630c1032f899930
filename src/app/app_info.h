#pragma once

#include <QString>

namespace bidsim::app {

// The application's title: task bar, error reports, the splash.
inline QString applicationTitle() { return QStringLiteral("汀朔模拟评标系统"); }
// The caption of the main window.
inline QString mainWindowCaption() { return QStringLiteral("汀朔模拟评标系统 V1.5"); }
inline QString versionText() { return QStringLiteral("版本：V1.5"); }
// The product's home page, opened by 帮助 > 软件主页.
inline QString homePageAddress() { return QStringLiteral("https://bidsim.example.org/"); }

}  // namespace bidsim::app
