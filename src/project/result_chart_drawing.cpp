#include "project/result_chart_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "project/chart_style.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bidsim::project {

namespace {

// The oblique 3D view: the back plane lies up and to the right of the front.
constexpr double kDepthX = 12.0;
constexpr double kDepthY = -9.0;

const QColor kMarkFill(0xFF, 0xFF, 0xE6);
const QColor kMarkBorder(0x80, 0x80, 0x80);

// Background, frame and title; returns the room left below the title.
QRectF drawBackdrop(QPainter& painter, const QRectF& area, const QString& title) {
    painter.setPen(QPen(kChartFrameColor, 1.0));
    painter.setBrush(Qt::white);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    const QFont titleFont = chartFont(painter, 16, true);
    const double titleHeight = QFontMetricsF(titleFont).height() + 12;
    painter.setFont(titleFont);
    painter.setPen(kChartTextColor);
    painter.drawText(QRectF(area.left(), area.top() + 4, area.width(), titleHeight), Qt::AlignCenter, title);
    return area.adjusted(0, titleHeight + 4, 0, 0);
}

// A small boxed caption at a point, as marks are shown beside bars and slices.
void drawMark(QPainter& painter, const QPointF& anchor, const QPointF& boxCentre, const QString& text,
              const QRectF& bounds) {
    const QFont font = chartFont(painter, 11);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    QRectF box(boxCentre.x() - size.width() / 2, boxCentre.y() - size.height() / 2, size.width(), size.height());
    box.moveLeft(std::clamp(box.left(), bounds.left() + 2, std::max(bounds.left() + 2, bounds.right() - 2 - box.width())));
    box.moveTop(std::clamp(box.top(), bounds.top() + 2, std::max(bounds.top() + 2, bounds.bottom() - 2 - box.height())));
    painter.setPen(QPen(kMarkBorder, 0.8));
    painter.drawLine(anchor, box.center());
    painter.setBrush(kMarkFill);
    painter.drawRect(box);
    painter.setFont(font);
    painter.setPen(kChartTextColor);
    painter.drawText(box, Qt::AlignCenter, text);
}

struct ValueAxis {
    double low = 0;
    double high = 1;
    double step = 0.2;
    int decimals = 1;
};

// Round tick steps of 1, 2 or 5 times a power of ten, about five of them.
ValueAxis valueAxisFor(const std::vector<ChartPoint>& points) {
    double low = 0;
    double high = 0;
    for (const ChartPoint& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    if (high - low <= 0) high = low + 1;
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    ValueAxis axis;
    axis.step = nice * magnitude;
    axis.low = std::floor(low / axis.step) * axis.step;
    axis.high = std::ceil(high / axis.step) * axis.step;
    if (axis.high <= axis.low) axis.high = axis.low + axis.step;
    axis.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(axis.step))));
    return axis;
}

QString axisNumber(double value, int decimals) {
    if (std::abs(value) < 1e-12) value = 0;
    return QString::number(value, 'f', decimals);
}

// The frame of the bar and line presentations: walls, floor, value axis and
// category labels. Maps X values (sheet rows) and scores to the front plane.
class CartesianFrame {
public:
    CartesianFrame(const QRectF& room, const std::vector<ChartPoint>& points) : axis_(valueAxisFor(points)) {
        // Room above the plot for the marks over the highest bars.
        plot_ = room.adjusted(58, -kDepthY + 30, -(kDepthX + 24), -36);
        if (points.empty()) {
            minX_ = 0;
            maxX_ = 1;
        } else {
            minX_ = points.front().x;
            maxX_ = points.front().x;
            for (const ChartPoint& p : points) {
                minX_ = std::min(minX_, p.x);
                maxX_ = std::max(maxX_, p.x);
            }
        }
    }

    const QRectF& plot() const { return plot_; }
    double slotWidth() const { return plot_.width() / (maxX_ - minX_ + 1); }
    double mapX(double x) const { return plot_.left() + (x - minX_ + 0.5) * slotWidth(); }
    double mapY(double y) const {
        return plot_.bottom() - (y - axis_.low) / (axis_.high - axis_.low) * plot_.height();
    }
    double baseY() const { return mapY(std::clamp(0.0, axis_.low, axis_.high)); }

    void draw(QPainter& painter, const std::vector<ChartPoint>& points) const {
        const QPointF d(kDepthX, kDepthY);
        const QPointF tl = plot_.topLeft(), tr = plot_.topRight(), bl = plot_.bottomLeft(), br = plot_.bottomRight();

        QLinearGradient wall(tl + d, bl + d);
        wall.setColorAt(0, QColor(0xF7, 0xF8, 0xFA));
        wall.setColorAt(1, QColor(0xE6, 0xE9, 0xEE));
        painter.setPen(QPen(kChartFrameColor, 0.8));
        painter.setBrush(wall);
        painter.drawPolygon(QPolygonF({tl + d, tr + d, br + d, bl + d}));
        painter.setBrush(QColor(0xEC, 0xEE, 0xF2));
        painter.drawPolygon(QPolygonF({tl, tl + d, bl + d, bl}));
        painter.setBrush(QColor(0xD8, 0xDC, 0xE3));
        painter.drawPolygon(QPolygonF({bl, br, br + d, bl + d}));

        const QFont font = chartFont(painter, 11);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        for (double v = axis_.low; v <= axis_.high + axis_.step / 2; v += axis_.step) {
            const double y = mapY(v);
            painter.setPen(QPen(QColor(0xC8, 0xCC, 0xD2), 0.6));
            painter.drawLine(QPointF(plot_.left(), y), QPointF(plot_.left(), y) + d);
            painter.drawLine(QPointF(plot_.left(), y) + d, QPointF(plot_.right(), y) + d);
            painter.setPen(kChartTextColor);
            painter.drawText(QRectF(plot_.left() - 56, y - metrics.height() / 2, 50, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, axisNumber(v, axis_.decimals));
        }
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.0));
        painter.drawLine(tl, bl);
        painter.drawLine(bl, br);
        for (const ChartPoint& p : points) {
            const double x = mapX(p.x);
            painter.drawLine(QPointF(x, plot_.bottom()), QPointF(x, plot_.bottom() + 4));
            painter.drawText(QRectF(x - 30, plot_.bottom() + 6, 60, metrics.height()), Qt::AlignCenter,
                             QString::number(p.x, 'g', 15));
        }
    }

private:
    ValueAxis axis_;
    QRectF plot_;
    double minX_ = 0;
    double maxX_ = 1;
};

QColor ribbonTop(const QColor& c) { return c.lighter(135); }
QColor ribbonSide(const QColor& c) { return c.darker(135); }

}  // namespace

void drawBarChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points) {
    const QRectF room = drawBackdrop(painter, area, title);
    const CartesianFrame frame(room, points);
    frame.draw(painter, points);

    const QColor colour = ResultChart::seriesColor();
    const QPointF d(kDepthX, kDepthY);
    const double width = std::min(frame.slotWidth() * 0.55, 80.0);
    painter.setPen(QPen(colour.darker(160), 0.8));
    for (const ChartPoint& p : points) {
        const double x = frame.mapX(p.x);
        const double top = std::min(frame.mapY(p.y), frame.baseY());
        const double bottom = std::max(frame.mapY(p.y), frame.baseY());
        const QRectF front(x - width / 2, top, width, bottom - top);
        painter.setBrush(ribbonSide(colour));
        painter.drawPolygon(QPolygonF({front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()}));
        painter.setBrush(ribbonTop(colour));
        painter.drawPolygon(QPolygonF({front.topLeft(), front.topRight(), front.topRight() + d, front.topLeft() + d}));
        painter.setBrush(colour);
        painter.drawRect(front);
    }
    for (const ChartPoint& p : points) {
        const double x = frame.mapX(p.x) + kDepthX / 2;
        const double top = std::min(frame.mapY(p.y), frame.baseY()) + kDepthY / 2;
        drawMark(painter, QPointF(x, top), QPointF(x, top - 16), p.label, room);
    }
}

void drawLineChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points) {
    const QRectF room = drawBackdrop(painter, area, title);
    const CartesianFrame frame(room, points);
    frame.draw(painter, points);
    if (points.empty()) return;

    const QColor colour = ResultChart::seriesColor();
    const QPointF d(kDepthX, kDepthY);
    QPolygonF line;
    for (const ChartPoint& p : points) line << QPointF(frame.mapX(p.x), frame.mapY(p.y));
    if (line.size() == 1) {
        // A lone bid has no segment to draw: a short level stroke across its slot shows it.
        const QPointF at = line.front();
        const double half = std::min(frame.slotWidth() * 0.3, 60.0);
        line = QPolygonF({at - QPointF(half, 0), at + QPointF(half, 0)});
    }

    // A ribbon: each segment with its copy on the back plane.
    painter.setPen(QPen(colour.darker(160), 0.8));
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1];
        painter.setBrush(b.y() <= a.y() ? ribbonSide(colour) : ribbonTop(colour));
        painter.drawPolygon(QPolygonF({a, b, b + d, a + d}));
    }
    painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
}

void drawPieChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points) {
    const QRectF room = drawBackdrop(painter, area, title);

    double total = 0;
    for (const ChartPoint& p : points) total += std::abs(p.y);

    // Legend on the right: a swatch and the price text of every slice.
    const QFont font = chartFont(painter, 11);
    const QFontMetricsF metrics(font);
    double legendWidth = 0;
    for (const ChartPoint& p : points) legendWidth = std::max(legendWidth, metrics.horizontalAdvance(p.label));
    legendWidth = points.empty() ? 0 : std::min(legendWidth + 34, room.width() * 0.35);
    if (legendWidth > 0) {
        const double lineHeight = metrics.height() + 4;
        const QRectF legend(room.right() - legendWidth - 12, room.top() + 8, legendWidth,
                            std::min(lineHeight * static_cast<double>(points.size()) + 8, room.height() - 16));
        painter.setPen(QPen(kChartFrameColor, 0.8));
        painter.setBrush(Qt::white);
        painter.drawRect(legend);
        painter.save();
        painter.setClipRect(legend);
        painter.setFont(font);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double y = legend.top() + 4 + lineHeight * static_cast<double>(i);
            painter.setPen(QPen(kMarkBorder, 0.6));
            painter.setBrush(ResultChart::pieColor(static_cast<int>(i)));
            painter.drawRect(QRectF(legend.left() + 6, y + (lineHeight - 10) / 2, 14, 10));
            painter.setPen(kChartTextColor);
            painter.drawText(QRectF(legend.left() + 26, y, legend.width() - 30, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, points[i].label);
        }
        painter.restore();
    }

    const QRectF pieRoom = room.adjusted(16, 16, -(legendWidth + 28), -16);
    // The marks sit beyond the rim (see the mark boxes below): above and below
    // the pie they need ry * 1.35 plus the rim's thickness and half a mark.
    const double markHeight = QFontMetricsF(chartFont(painter, 11)).height() + 4;
    const double byHeight = (pieRoom.height() / 2 - markHeight / 2) / (0.55 * 1.35 + 0.12 / 2 + 0.12 / 2);
    const double rx = std::max(10.0, std::min(pieRoom.width() / 2 * 0.78, byHeight));
    const double ry = rx * 0.55;
    const double thickness = rx * 0.12;
    const QPointF centre(pieRoom.center().x(), pieRoom.center().y() - thickness / 2);
    const QRectF ellipse(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    auto onEdge = [&](double degrees, double drop) {
        const double a = degrees * std::numbers::pi / 180.0;
        return QPointF(centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a) + drop);
    };

    if (total <= 0) {
        painter.setPen(QPen(kChartFrameColor, 1.0));
        painter.setBrush(QColor(0xF0, 0xF1, 0xF3));
        painter.drawEllipse(ellipse);
        return;
    }

    // Slices run clockwise from twelve o'clock; angles in degrees, counter-clockwise from three o'clock.
    struct Slice {
        double start;
        double span;
        QColor colour;
    };
    std::vector<Slice> slices;
    double used = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double span = std::abs(points[i].y) / total * 360.0;
        slices.push_back({90.0 - used - span, span, ResultChart::pieColor(static_cast<int>(i))});
        used += span;
    }

    // The visible rim: the part of each slice on the lower half of the ellipse.
    for (const Slice& s : slices) {
        for (double shift : {-360.0, 0.0, 360.0}) {
            const double from = std::max(s.start + shift, 180.0);
            const double to = std::min(s.start + s.span + shift, 360.0);
            if (to <= from) continue;
            QPolygonF rim;
            const int steps = std::max(2, static_cast<int>((to - from) / 4));
            for (int k = 0; k <= steps; ++k) rim << onEdge(from + (to - from) * k / steps, 0);
            for (int k = steps; k >= 0; --k) rim << onEdge(from + (to - from) * k / steps, thickness);
            painter.setPen(QPen(s.colour.darker(170), 0.6));
            painter.setBrush(ribbonSide(s.colour));
            painter.drawPolygon(rim);
        }
    }
    for (const Slice& s : slices) {
        painter.setPen(QPen(Qt::white, 0.8));
        painter.setBrush(s.colour);
        if (s.span >= 359.999) {
            painter.drawEllipse(ellipse);
        } else {
            painter.drawPie(ellipse, static_cast<int>(std::lround(s.start * 16)), static_cast<int>(std::lround(s.span * 16)));
        }
    }
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const double middle = slices[i].start + slices[i].span / 2;
        const double a = middle * std::numbers::pi / 180.0;
        const double drop = std::sin(a) < 0 ? thickness : 0;
        const QPointF anchor = onEdge(middle, drop / 2);
        const QPointF box(centre.x() + rx * 1.22 * std::cos(a), centre.y() - ry * 1.35 * std::sin(a) + drop);
        drawMark(painter, anchor, box, points[i].label, room);
    }
}

}  // namespace bidsim::project
