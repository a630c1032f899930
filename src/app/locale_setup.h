#pragma once

class QCoreApplication;

namespace bidsim::app {

// Maps the Windows CJK faces the program and its files name ("宋体", "黑体")
// onto the installed Noto CJK faces, and makes "宋体" 9 pt the window font.
void installChineseFonts();

// Loads Qt's own Chinese texts (standard buttons 是/否/取消 and the file
// dialogs) and supplies the few the installed translation lacks; a missing
// translation leaves English texts. (A file list's sizes and dates follow
// project::prepareFileDialog.)
void installQtTranslations(QCoreApplication& app);

}  // namespace bidsim::app
