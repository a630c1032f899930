/*
 * Paints the frame's viewport: the background colour, then the application icon faded and centred,
 * with the application title in white below it.
 */
#include "app/frame_area.h"

#include <QPainter>
#include <QPaintEvent>

#include "app/app_info.h"
#include "app/command_icons.h"

namespace bidsim::app {

FrameArea::FrameArea(QWidget* parent) : QMdiArea(parent) { setBackground(backgroundColour()); }

void FrameArea::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the picture and title are drawn over the background.
    QMdiArea::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect area = viewport()->rect();
    // The square is centred and then raised by 20 pixels. For example, a 1000×600 viewport has its
    // centre at (499, 299), which places the 128-pixel square at (435, 215).
    const QRect picture(area.center().x() - kPictureSize / 2, area.center().y() - kPictureSize / 2 - 20, kPictureSize,
                        kPictureSize);
    painter.setOpacity(0.55);
    painter.drawPixmap(picture, applicationIcon().pixmap(kPictureSize, kPictureSize));
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The title box starts 12 pixels under the picture, spans the viewport's full width and is 40
    // pixels tall.
    painter.drawText(QRect(area.left(), picture.bottom() + 12, area.width(), 40), Qt::AlignHCenter | Qt::AlignTop,
                     applicationTitle());
}

void FrameArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    viewport()->update();  // the picture stays centred
}

}  // namespace bidsim::app
