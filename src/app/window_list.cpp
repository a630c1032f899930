/*
 * Keeps a numbered list of an MDI area's sub-windows at the end of a menu. The object is owned by
 * the menu and rebuilds the list on each aboutToShow. It removes only the actions it added last
 * time, then appends a separator and one checkable item per sub-window, in creation order. Each
 * item keeps a guarded pointer to its sub-window.
 */
#include "app/window_list.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace bidsim::app {

WindowList::WindowList(QMenu* menu, QMdiArea* area) : QObject(menu), menu_(menu), area_(area) {
    connect(menu_, &QMenu::aboutToShow, this, &WindowList::refresh);
}

void WindowList::refresh() {
    for (QAction* old : std::as_const(items_)) {
        menu_->removeAction(old);
        old->deleteLater();  // one of them may be the item being chosen
    }
    items_.clear();
    const QList<QMdiSubWindow*> frames = area_->subWindowList(QMdiArea::CreationOrder);
    // With no sub-windows, not even the separator is added, so items_ stays empty.
    if (frames.isEmpty()) return;
    items_ << menu_->addSeparator();
    const QMdiSubWindow* active = area_->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow* frame : frames) {
        // The hosted widget's title is preferred; a frame without a widget shows its own title.
        const QString caption = frame->widget() ? frame->widget()->windowTitle() : frame->windowTitle();
        // Numbers 1 to 9 are access keys; ampersands of a caption show as they are.
        const QString text = QString(caption).replace(u'&', QStringLiteral("&&"));
        ++number;
        QAction* item = menu_->addAction(number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(text)
                                                     : QStringLiteral("%1 %2").arg(number).arg(text));
        item->setCheckable(true);
        item->setChecked(frame == active);
        // A guarded pointer, so choosing an item whose window has closed since the menu opened
        // does nothing.
        QPointer<QMdiSubWindow> target(frame);
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            area_->setActiveSubWindow(target);
        });
        items_ << item;
    }
}

}  // namespace bidsim::app
