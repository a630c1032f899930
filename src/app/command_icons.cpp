/*
 * Draws the main window's command pictures with QPainter on a 32-unit square and turns them into
 * icons at several pixel sizes. commandIcon hands render a lambda that calls draw for one image,
 * once for each of the sizes 16, 24, 32 and 48. render prepares a transparent pixmap and scales
 * the painter so the 32 units fill it. draw sets a default outline pen, then builds each picture
 * from lines, ellipses and paths, some from the shared helpers page, printer, person and badge.
 * applicationIcon renders an SVG resource through the same render, after registering that resource
 * once.
 */
#include "app/command_icons.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

// The icon's resource lives in a static library: registered by hand, outside any namespace.
static void registerIconResource() { Q_INIT_RESOURCE(app_icon); }

namespace bidsim::app {

namespace {

// The shared palette, so every picture uses the same outline and fill colours.
const QColor kOutline(52, 73, 94);
const QColor kPaper(250, 250, 245);
const QColor kBlue(41, 128, 185);
const QColor kGreen(39, 174, 96);
const QColor kRed(192, 57, 43);
const QColor kAmber(230, 160, 40);

// A sheet with a folded top-right corner. The outline cuts from (20,3) diagonally to (26,9), and
// the two lines draw the fold's inner edges. It keeps the caller's pen, so its outline takes the
// colour set in draw.
void page(QPainter& p) {
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

// The paper above is drawn first, then the body over its lower part, then the paper coming out,
// which overlaps the body's bottom edge. A green light sits at (25,15).
void printer(QPainter& p) {
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 3, 14, 9));
    p.setBrush(QColor(149, 165, 166));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

// A head of radius 5 at (12,10) above a body closed from (3,28) to (21,28), which bulges up to
// about y=17. It stays left of centre so the badge at the lower right covers little of it.
void person(QPainter& p, const QColor& colour) {
    p.setBrush(colour);
    p.drawEllipse(QPointF(12, 10), 5, 5);
    QPainterPath body;
    body.moveTo(3, 28);
    body.cubicTo(3, 17, 21, 17, 21, 28);
    body.closeSubpath();
    p.drawPath(body);
}

// A disc of radius 7 centred at (24,22) with a white bar across it, which reads as a minus; with
// plus set, a vertical bar from 18 to 26 crosses it. It leaves the painter's pen white.
void badge(QPainter& p, const QColor& colour, bool plus) {
    p.setBrush(colour);
    p.drawEllipse(QPointF(24, 22), 7, 7);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 22), QPointF(28, 22));
    if (plus) p.drawLine(QPointF(24, 18), QPointF(24, 26));
}

// Every case starts from the outline pen set here. A pen or brush a case changes holds for its
// later shapes only, because render makes a new painter for each pixmap. The switch has no
// default, so an image not listed draws nothing and the pixmap stays transparent.
void draw(QPainter& p, CommandImage image) {
    p.setPen(QPen(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (image) {
    case CommandImage::New:
        page(p);
        // An amber plus over the page's lower right, centred at (26,23) with arms 5 units long.
        p.setPen(QPen(kAmber, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 18), QPointF(26, 28));
        p.drawLine(QPointF(21, 23), QPointF(31, 23));
        break;
    case CommandImage::Open: {
        p.setBrush(QColor(241, 196, 15));
        p.drawRoundedRect(QRectF(2, 8, 24, 19), 2, 2);
        // The lighter front flap is drawn after the folder body so it overlaps it. Its top edge (6
        // to 30) is shifted right of its bottom edge (2 to 26), which slants it.
        QPainterPath flap;
        flap.moveTo(6, 14);
        flap.lineTo(30, 14);
        flap.lineTo(26, 27);
        flap.lineTo(2, 27);
        flap.closeSubpath();
        p.setBrush(QColor(247, 220, 111));
        p.drawPath(flap);
        break;
    }
    case CommandImage::Save:
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 3, 3);
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 3, 16, 10));
        p.setBrush(QColor(236, 240, 241));
        p.drawRect(QRectF(8, 18, 16, 11));
        break;
    case CommandImage::Preview:
        page(p);
        p.setBrush(QColor(174, 214, 241));
        p.drawEllipse(QPointF(15, 16), 6, 6);
        // The thick handle starts at (19.5,20.5), 4.5 units across and down from the lens centre
        // (15,16). That is about 6.4 units away, just outside the lens radius of 6.
        p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19.5, 20.5), QPointF(27, 28));
        break;
    case CommandImage::Print:
        printer(p);
        break;
    case CommandImage::Exit: {
        p.setBrush(QColor(236, 240, 241));
        p.drawRect(QRectF(4, 3, 14, 26));
        // A door, then a red arrow leaving it: the shaft runs from x 13 to 29 at y 16, and both
        // heads meet at (29,16).
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(13, 16), QPointF(29, 16));
        p.drawLine(QPointF(23, 10), QPointF(29, 16));
        p.drawLine(QPointF(23, 22), QPointF(29, 16));
        break;
    }
    case CommandImage::Help: {
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        // The pixel size of 20 is in the 32-unit space, so scaling shrinks the "?" along with the
        // icon.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case CommandImage::Analyse:
        page(p);
        // A green check mark: down from (10,17) to (14,22), then up to (22,12).
        p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(10, 17), QPointF(14, 22));
        p.drawLine(QPointF(14, 22), QPointF(22, 12));
        break;
    case CommandImage::Invalidate:
        page(p);
        p.setPen(QPen(kRed, 2.8, Qt::SolidLine, Qt::RoundCap));
        // A red cross of two diagonals over the page, each 11 units long in x and y.
        p.drawLine(QPointF(11, 13), QPointF(22, 24));
        p.drawLine(QPointF(22, 13), QPointF(11, 24));
        break;
    case CommandImage::Chart: {
        // 中标曲线: a curve through marked points over two axes.
        p.drawLine(QPointF(4, 4), QPointF(4, 28));
        p.drawLine(QPointF(4, 28), QPointF(29, 28));
        QPainterPath curve;
        curve.moveTo(6, 24);
        curve.cubicTo(12, 6, 18, 6, 28, 14);
        p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
        // NoBrush keeps the open curve from being filled back to its start. The first and last
        // dots are the curve's end points.
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(kAmber);
        for (const QPointF& point : {QPointF(6, 24), QPointF(13.5, 12), QPointF(21, 10), QPointF(28, 14)})
            p.drawEllipse(point, 2.2, 2.2);
        break;
    }
    case CommandImage::Strategy:
        // 报价策略: a target with an arrow in its centre.
        p.setBrush(QColor(236, 240, 241));
        // Three discs share the centre (14,18), with radii 12, 7.5 and 3. They are drawn largest
        // first so each smaller one covers the middle of the one before it.
        p.drawEllipse(QPointF(14, 18), 12, 12);
        p.setBrush(kRed);
        p.drawEllipse(QPointF(14, 18), 7.5, 7.5);
        p.setBrush(QColor(236, 240, 241));
        p.drawEllipse(QPointF(14, 18), 3, 3);
        p.setPen(QPen(kOutline, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 18), QPointF(28, 4));
        p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap));
        // The arrow head: two short green strokes back from the tip at (28,4), one along x and one
        // along y.
        p.drawLine(QPointF(28, 4), QPointF(23, 4.5));
        p.drawLine(QPointF(28, 4), QPointF(27.5, 9));
        break;
    case CommandImage::PriceCheck:
        // 报价分析: a list of prices under a magnifying glass.
        page(p);
        p.setPen(QPen(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Four short lines, at y 9, 14, 19 and 24 between x 10 and 18, stand for rows of prices.
        for (double y : {9.0, 14.0, 19.0, 24.0}) p.drawLine(QPointF(10, y), QPointF(18, y));
        p.setPen(QPen(kOutline, 1.8));
        // The alpha of 220 leaves the lens slightly see-through, so the lines under it still show.
        p.setBrush(QColor(255, 235, 160, 220));
        p.drawEllipse(QPointF(20, 18), 6, 6);
        p.setPen(QPen(kAmber, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24.5, 22.5), QPointF(30, 28));
        break;
    case CommandImage::AddBidder:
        person(p, QColor(133, 193, 233));
        badge(p, kGreen, true);
        break;
    case CommandImage::DeleteBidder:
        person(p, QColor(133, 193, 233));
        badge(p, kRed, false);
        break;
    }
}

// The fill comes first because a new QPixmap's contents are undefined. The scale maps 32 units
// onto size pixels: 16 gives 0.5, 48 gives 1.5.
QPixmap render(int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    paint(painter);
    return pixmap;
}

}  // namespace

QIcon commandIcon(CommandImage image) {
    QIcon icon;
    // One pixmap per size, so QIcon can choose the nearest one wherever the icon is shown.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(render(size, [image](QPainter& p) { draw(p, image); }));
    return icon;
}

QIcon applicationIcon() {
    // The same picture as the installed icon, drawn at each size from its SVG.
    static const bool registered = (registerIconResource(), true);
    Q_UNUSED(registered);
    QSvgRenderer svg(QStringLiteral(":/icons/bidsim.svg"));
    QIcon icon;
    // The SVG is drawn into the 32-unit square, so it fills each pixmap whatever size the SVG
    // itself declares.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(render(size, [&svg](QPainter& p) {
        svg.render(&p, QRectF(0, 0, 32, 32));
    }));
    return icon;
}

}  // namespace bidsim::app
