/*
 * A vertical splitter whose own handle paints a centred arrow zone and turns a left click released
 * inside that zone into collapsing or restoring the upper pane. The splitter remembers the upper
 * height when it collapses, so the next toggle can put it back. The handle asks the splitter
 * whether it is collapsed to pick the arrow's direction, and it passes presses outside the zone to
 * the normal drag handling.
 */
#include "project/collapsible_splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace bidsim::project {

namespace {
constexpr int kHandleHeight = 8;
constexpr int kHotZoneWidth = 60;
}  // namespace

CollapsibleSplitter::CollapsibleSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setHandleWidth(kHandleHeight);
    // Dragging cannot collapse a pane; toggleUpper makes pane 0 collapsible only when a click
    // collapses it.
    setChildrenCollapsible(false);
}

QSplitterHandle* CollapsibleSplitter::createHandle() { return new CollapsibleSplitterHandle(this); }

bool CollapsibleSplitter::upperCollapsed() const { return count() >= 2 && sizes().value(0) == 0; }

void CollapsibleSplitter::toggleUpper() {
    if (count() < 2) return;
    QList<int> current = sizes();
    // The two panes share their joint height, so collapsing gives all of it to the lower pane and
    // restoring takes the upper height back: with 200 and 500, collapsing gives 0 and 700, and
    // restoring gives 200 and 500.
    const int total = current.value(0) + current.value(1);
    if (current.value(0) > 0) {
        restoredHeight_ = current.value(0);
        setCollapsible(0, true);
        setSizes({0, total});
    } else {
        // Without a remembered height, for example when the splitter was never collapsed by a
        // click, the upper widget's size hint is used.
        const int upper = restoredHeight_ > 0 ? restoredHeight_ : widget(0)->sizeHint().height();
        setSizes({upper, std::max(0, total - upper)});
    }
}

CollapsibleSplitterHandle::CollapsibleSplitterHandle(CollapsibleSplitter* parent)
    : QSplitterHandle(Qt::Vertical, parent), owner_(parent) {}

QRect CollapsibleSplitterHandle::hotZone() const {
    return QRect((width() - kHotZoneWidth) / 2, 0, kHotZoneWidth, height());
}

void CollapsibleSplitterHandle::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    const QRect zone = hotZone().adjusted(0, 1, 0, -1);
    painter.fillRect(zone, palette().color(QPalette::Midlight));
    painter.drawRect(zone.adjusted(0, 0, -1, -1));
    // The arrow points where one click moves the border.
    const bool collapsed = owner_->upperCollapsed();
    const int cx = zone.center().x();
    const int top = zone.top() + 1;
    const int bottom = zone.bottom() - 1;
    QPolygon arrow;
    if (collapsed) arrow << QPoint(cx - 4, top) << QPoint(cx + 4, top) << QPoint(cx, bottom);
    else arrow << QPoint(cx - 4, bottom) << QPoint(cx + 4, bottom) << QPoint(cx, top);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(arrow);
}

void CollapsibleSplitterHandle::mousePressEvent(QMouseEvent* event) {
    // The press decision holds for the whole gesture, so a press in the zone never drags the
    // border, and a press outside drags normally even when the mouse moves across the zone.
    pressedInHotZone_ = event->button() == Qt::LeftButton && hotZone().contains(event->position().toPoint());
    if (!pressedInHotZone_) QSplitterHandle::mousePressEvent(event);
}

void CollapsibleSplitterHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedInHotZone_) QSplitterHandle::mouseMoveEvent(event);
}

void CollapsibleSplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (pressedInHotZone_) {
        pressedInHotZone_ = false;
        // The toggle happens only if the release is still inside the zone, so pressing there and
        // moving away does nothing.
        if (hotZone().contains(event->position().toPoint())) {
            owner_->toggleUpper();
            update();
        }
        return;
    }
    QSplitterHandle::mouseReleaseEvent(event);
}

}  // namespace bidsim::project
