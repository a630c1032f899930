#pragma once

class QApplication;
class QRect;
class QWidget;

namespace bidsim::app {

// Every window the program opens (its dialogs, Qt's own) fits the available
// area of its screen: one asking for more (a dialog laid out for 100 % shown
// at 200 % on a laptop) shrinks to it and is moved inside it, so that its
// buttons stay in reach; its contents scroll or give way.
void keepWindowsOnScreen(QApplication& app);

// What keepWindowsOnScreen does to one window about to show.
void fitIntoScreen(QWidget& window);

}  // namespace bidsim::app
