#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

namespace bidsim::app {

// The open project windows at the end of the 窗口 menu, in the order they were
// made, the active one checked; choosing one brings it to the front. The list
// is made anew each time the menu opens.
class WindowList : public QObject {
    Q_OBJECT

public:
    WindowList(QMenu* menu, QMdiArea* area);

    // The items of the list as the menu shows them now.
    QList<QAction*> items() const { return items_; }

    void refresh();

private:
    QMenu* menu_;
    QMdiArea* area_;
    QList<QAction*> items_;  // the separator first, when there are windows
};

}  // namespace bidsim::app
