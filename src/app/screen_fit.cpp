/*
 * Keeps top-level windows and dialogs inside the available area of their screen.
 * keepWindowsOnScreen installs one application-wide event filter, owned by the application, which
 * calls fitIntoScreen whenever such a window gets its Show event. fitIntoScreen first shrinks the
 * window to the area less its frame, never below its minimum size, then moves the frame's corner
 * so the frame lies inside the area.
 */
#include "app/screen_fit.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace bidsim::app {

namespace {

class ScreenFit : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            // Tool windows, popups, tooltips and child widgets are left alone.
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) fitIntoScreen(*widget);
        }
        // Always false, so the Show event still reaches the window and any other filter.
        return false;
    }
};

}  // namespace

void fitIntoScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // The frame's width on each side, from the gap between the client geometry and the frame
    // geometry.
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull()) {
        // Not shown before, so no frame yet: room for a title bar and borders.
        const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        // A guess of 4 pixels of border on each side, plus the style's title bar height at the
        // top.
        frame = QMargins(4, title + 4, 4, 4);
    }
    // The minimum size wins over the screen. A window whose minimum exceeds the area stays too
    // large, and the clamps below then pin it to the area's top left.
    const QSize size = window.size().boundedTo(available.size().shrunkBy(frame)).expandedTo(window.minimumSize());
    if (size != window.size()) window.resize(size);
    // The frame's corner (a window's position), so that the whole frame lies on the screen.
    const QSize outerSize = size.grownBy(frame);
    QPoint corner = window.pos();
    // Example: the area spans x 0 to 1919, the outer width is 800 and the window is at x 1500. The
    // upper bound is 1920 − 800 = 1120, so the window moves to 1120.
    corner.setX(std::clamp(corner.x(), available.left(), std::max(available.left(), available.right() + 1 - outerSize.width())));
    corner.setY(std::clamp(corner.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outerSize.height())));
    if (corner != window.pos()) window.move(corner);
}

void keepWindowsOnScreen(QApplication& app) { app.installEventFilter(new ScreenFit(&app)); }

}  // namespace bidsim::app
