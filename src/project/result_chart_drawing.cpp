/*
 * Lays out and draws the three chart presentations in 96-dpi layout units. For bars and the line,
 * CartesianFrame derives a rounded value axis that always includes zero and gives each sheet row a
 * slot. barLayout and pieLayout compute geometry and price marks once; both the drawing functions
 * and chartLabelBoxes call them, so the reported boxes match what is drawn. Marks start as
 * candidates and withoutOverlaps keeps them in priority order. A 3D look comes from copying each
 * shape onto a back plane shifted up and to the right.
 */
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
#include <limits>
#include <numeric>
#include <numbers>

namespace bidsim::project {

namespace {

// The oblique 3D view: the back plane lies up and to the right of the front.
constexpr double kDepthX = 12.0;
// The value is negative because screen y grows downward, so the back plane lies above the front.
constexpr double kDepthY = -9.0;

const QColor kMarkFill(0xFF, 0xFF, 0xE6);
const QColor kMarkBorder(0x80, 0x80, 0x80);

// The title band is the height of the 16-point bold font plus 12 units.
double titleHeight(const QPainter& painter) { return QFontMetricsF(chartFont(painter, 16, true)).height() + 12; }

// The room left below the title.
QRectF roomBelowTitle(const QPainter& painter, const QRectF& area) {
    // The extra 4 units match the title's offset from the top in drawBackdrop.
    return area.adjusted(0, titleHeight(painter) + 4, 0, 0);
}

// Background, frame and title.
void drawBackdrop(QPainter& painter, const QRectF& area, const QString& title) {
    painter.setPen(QPen(kChartFrameColor, 1.0));
    painter.setBrush(Qt::white);
    // The half-unit inset keeps the 1-unit frame pen inside the area.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    const double height = titleHeight(painter);
    painter.setFont(chartFont(painter, 16, true));
    painter.setPen(kChartTextColor);
    painter.drawText(QRectF(area.left(), area.top() + 4, area.width(), height), Qt::AlignCenter, title);
}

QFont labelFont(const QPainter& painter) { return chartFont(painter, 11); }

// The size of the box of a mark reading across.
QSizeF markSize(const QFontMetricsF& metrics, const QString& text) {
    // The box adds 8 units to the text width and 4 to its height.
    return {metrics.horizontalAdvance(text) + 8, metrics.height() + 4};
}

// A box moved inside `bounds` where it sticks out.
QRectF keptInside(QRectF box, const QRectF& bounds) {
    // The std::max keeps clamp's upper bound at least its lower bound when the box is larger than
    // the bounds, pinning the box to the left or top edge. For example, bounds from 0 to 100 and a
    // width of 120 give an upper bound of max(2, -22) = 2, so left becomes 2.
    box.moveLeft(std::clamp(box.left(), bounds.left() + 2, std::max(bounds.left() + 2, bounds.right() - 2 - box.width())));
    box.moveTop(std::clamp(box.top(), bounds.top() + 2, std::max(bounds.top() + 2, bounds.bottom() - 2 - box.height())));
    return box;
}

// One price mark: the point it names, where it points to, its box and whether
// its text reads upwards (turned a quarter to the left, in a tall box).
struct Mark {
    std::size_t point = 0;
    QPointF anchor;
    QRectF box;
    bool upright = false;
};

// A text of an axis in its box.
struct AxisText {
    QRectF box;
    QString text;
    Qt::Alignment alignment;
};

// Keeps, in the order given, each candidate that overlaps nothing kept before
// it nor any of `taken`; returns the kept ones in point order.
std::vector<Mark> withoutOverlaps(const std::vector<Mark>& candidates, const std::vector<std::size_t>& order,
                                  std::vector<QRectF> taken) {
    std::vector<Mark> kept;
    // This is greedy: a candidate that comes earlier in order wins, and each kept box joins taken,
    // so later candidates are tested against it.
    for (std::size_t i : order) {
        const QRectF& box = candidates[i].box;
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(box); })) continue;
        taken.push_back(box);
        kept.push_back(candidates[i]);
    }
    // The kept marks are returned in point order, whatever the priority was.
    std::sort(kept.begin(), kept.end(), [](const Mark& a, const Mark& b) { return a.point < b.point; });
    return kept;
}

void drawMark(QPainter& painter, const Mark& mark, const QString& text) {
    painter.setPen(QPen(kMarkBorder, 0.8));
    // The leader line ends at the bottom middle of an upright box, which stands above its anchor,
    // and at the centre of a box that reads across. The box is filled afterwards, so it hides the
    // rest of the line.
    painter.drawLine(mark.anchor, mark.upright ? QPointF(mark.box.center().x(), mark.box.bottom()) : mark.box.center());
    painter.setBrush(kMarkFill);
    painter.drawRect(mark.box);
    painter.setFont(labelFont(painter));
    painter.setPen(kChartTextColor);
    if (!mark.upright) {
        painter.drawText(mark.box, Qt::AlignCenter, text);
        return;
    }
    painter.save();
    painter.translate(mark.box.center());
    // Turning by -90 degrees makes the text read upwards. Width and height are swapped because the
    // box is tall.
    painter.rotate(-90);
    painter.drawText(QRectF(-mark.box.height() / 2, -mark.box.width() / 2, mark.box.height(), mark.box.width()),
                     Qt::AlignCenter, text);
    painter.restore();
}

struct ValueAxis {
    double low = 0;
    double high = 1;
    double step = 0.2;
    int decimals = 1;
};

// Round tick steps of 1, 2 or 5 times a power of ten, about five of them.
ValueAxis valueAxisFor(const std::vector<ChartPoint>& points) {
    // Both ends start at 0, so the axis always takes in zero. Scores from 80 to 95 give a range of
    // 0 to 95.
    double low = 0;
    double high = 0;
    for (const ChartPoint& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // No points, or scores that are all zero, give the range 0 to 1.
    if (high - low <= 0) high = low + 1;
    // For 0 to 95: raw is 19, magnitude 10 and fraction 1.9, so the step is 20, the top is
    // ceil(95/20)*20 = 100 and there are 0 decimals. For 0 to 1: raw 0.2 gives magnitude 0.1 and
    // fraction 2, so the step is 0.2 with 1 decimal.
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
    // Adding steps in floating point can leave a tiny residue near zero that would print as
    // "-0.0", so it is snapped to 0.
    if (std::abs(value) < 1e-12) value = 0;
    return QString::number(value, 'f', decimals);
}

// The frame of the bar and line presentations: walls, floor, value axis and
// category labels. Maps X values (sheet rows) and scores to the front plane.
class CartesianFrame {
public:
    static constexpr double kMarkHeadroom = 30;

    // `headroom`: the room above the plot for the marks over the highest bars.
    CartesianFrame(const QRectF& room, const std::vector<ChartPoint>& points, double headroom = kMarkHeadroom)
        : axis_(valueAxisFor(points)) {
        // The left margin leaves 58 units for the value numbers, whose boxes are 56 wide. The
        // right margin leaves the depth plus 24, and the bottom 36 for the row numbers. The top
        // leaves room for the back plane and the marks' headroom.
        plot_ = room.adjusted(58, -kDepthY + headroom, -(kDepthX + 24), -36);
        // With no points there is a single slot.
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
    // There is one slot for every row number between the lowest and highest, including rows
    // without a point. Rows 3 to 7 give 5 slots, and each point sits in the middle of its slot.
    double slotWidth() const { return plot_.width() / (maxX_ - minX_ + 1); }
    double mapX(double x) const { return plot_.left() + (x - minX_ + 0.5) * slotWidth(); }
    double mapY(double y) const {
        return plot_.bottom() - (y - axis_.low) / (axis_.high - axis_.low) * plot_.height();
    }
    // valueAxisFor always includes zero, so this is the zero line. Bars grow from it, and negative
    // scores hang below it.
    double baseY() const { return mapY(std::clamp(0.0, axis_.low, axis_.high)); }

    // The numbers of the value axis and the rows under the slots; where rows
    // are too close for their numbers, every so many is left out.
    std::vector<AxisText> axisTexts(const QPainter& painter, const std::vector<ChartPoint>& points) const {
        const QFontMetricsF metrics(labelFont(painter));
        std::vector<AxisText> texts;
        double lastTop = std::numeric_limits<double>::infinity();
        // The half-step tolerance keeps floating-point error in the sum from dropping the top
        // tick.
        for (double v = axis_.low; v <= axis_.high + axis_.step / 2; v += axis_.step) {
            const QRectF box(plot_.left() - 56, mapY(v) - metrics.height() / 2, 50, metrics.height());
            // Ticks are placed from the bottom up. A label whose bottom would overlap the last
            // kept one is skipped.
            if (box.bottom() > lastTop) continue;
            lastTop = box.top();
            texts.push_back({box, axisNumber(v, axis_.decimals), Qt::AlignRight | Qt::AlignVCenter});
        }
        // Every n-th row number, n the same for all, so the numbers left read as a scale.
        double widest = 0;
        for (const ChartPoint& p : points)
            widest = std::max(widest, metrics.horizontalAdvance(QString::number(p.x, 'g', 15)) + 6);
        // For example, row numbers 26 units wide in 10-unit slots give every = 3, so rows minX,
        // minX+3 and so on are numbered.
        const double every = std::max(1.0, std::ceil(widest / slotWidth()));
        double lastRight = -std::numeric_limits<double>::infinity();
        for (const ChartPoint& p : points) {
            if (std::fmod(p.x - minX_, every) != 0) continue;
            const QString text = QString::number(p.x, 'g', 15);
            const double width = metrics.horizontalAdvance(text) + 6;
            const QRectF box(mapX(p.x) - width / 2, plot_.bottom() + 6, width, metrics.height());
            // A second guard skips any number that would still touch the one before it.
            if (box.left() < lastRight) continue;
            lastRight = box.right();
            texts.push_back({box, text, Qt::AlignCenter});
        }
        return texts;
    }

    void draw(QPainter& painter, const std::vector<ChartPoint>& points, const std::vector<AxisText>& texts) const {
        const QPointF d(kDepthX, kDepthY);
        const QPointF tl = plot_.topLeft(), tr = plot_.topRight(), bl = plot_.bottomLeft(), br = plot_.bottomRight();

        // The back wall, the left wall and then the floor are painted back to front, so each
        // covers the edges of the one before.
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

        // Gridlines run along the left wall and the back wall only, leaving the front plane open
        // for the bars.
        for (double v = axis_.low; v <= axis_.high + axis_.step / 2; v += axis_.step) {
            const double y = mapY(v);
            painter.setPen(QPen(QColor(0xC8, 0xCC, 0xD2), 0.6));
            painter.drawLine(QPointF(plot_.left(), y), QPointF(plot_.left(), y) + d);
            painter.drawLine(QPointF(plot_.left(), y) + d, QPointF(plot_.right(), y) + d);
        }
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.0));
        painter.drawLine(tl, bl);
        painter.drawLine(bl, br);
        for (const ChartPoint& p : points) {
            const double x = mapX(p.x);
            // A short tick marks the slot of each point.
            painter.drawLine(QPointF(x, plot_.bottom()), QPointF(x, plot_.bottom() + 4));
        }
        painter.setFont(labelFont(painter));
        painter.setPen(kChartTextColor);
        for (const AxisText& t : texts) painter.drawText(t.box, t.alignment, t.text);
    }

private:
    ValueAxis axis_;
    QRectF plot_;
    double minX_ = 0;
    double maxX_ = 1;
};

// lighter(135) and darker(135) shade a colour by a factor of 1.35 for the top and side faces.
QColor ribbonTop(const QColor& c) { return c.lighter(135); }
QColor ribbonSide(const QColor& c) { return c.darker(135); }

std::vector<QRectF> boxesOf(const std::vector<AxisText>& texts) {
    std::vector<QRectF> boxes;
    for (const AxisText& t : texts) boxes.push_back(t.box);
    return boxes;
}

// The indices of the points, the highest score first and then in sheet order:
// when marks must be left out, the best bid keeps its own.
std::vector<std::size_t> highestFirst(const std::vector<ChartPoint>& points) {
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto highest = std::max_element(order.begin(), order.end(),
                                          [&](std::size_t a, std::size_t b) { return points[a].y < points[b].y; });
    // Rotating moves the highest score to the front and keeps the others in order. Scores [70, 90,
    // 80] give [1, 0, 2]. With a tie, the first highest wins.
    if (highest != order.end()) std::rotate(order.begin(), highest, highest + 1);
    return order;
}

struct BarLayout {
    CartesianFrame frame;
    std::vector<AxisText> axisTexts;
    std::vector<Mark> marks;
};

// Marks read across while they fit beside each other; where they would not,
// they stand upright over their bars with the room above the plot made for
// them, and those that still touch another are left out.
BarLayout barLayout(const QPainter& painter, const QRectF& room, const std::vector<ChartPoint>& points) {
    const QFontMetricsF metrics(labelFont(painter));
    double widest = 0;
    for (const ChartPoint& p : points) widest = std::max(widest, markSize(metrics, p.label).width());
    // This frame exists only to measure the slot width, which does not depend on the headroom.
    // Marks stand upright when the widest one plus 2 units does not fit in a slot.
    const bool upright = !points.empty() && widest + 2 > CartesianFrame(room, points).slotWidth();
    // Upright marks get headroom of their width plus 10, capped at 40% of the room's height and
    // never less than 30. A widest mark of 90 in a room 300 high gives min(100, 120) = 100.
    const double headroom = upright ? std::max(CartesianFrame::kMarkHeadroom, std::min(widest + 10, room.height() * 0.4))
                                    : CartesianFrame::kMarkHeadroom;
    BarLayout layout{CartesianFrame(room, points, headroom), {}, {}};
    layout.axisTexts = layout.frame.axisTexts(painter, points);

    const auto topOf = [&](const ChartPoint& p) {
        // This is the top of the bar, or the zero line for a negative score, raised by half the
        // depth, which is the middle of the bar's top face.
        return std::min(layout.frame.mapY(p.y), layout.frame.baseY()) + kDepthY / 2;
    };
    // Upright marks stand in one row above the highest bar, so none hides a bar.
    double rowBottom = std::numeric_limits<double>::infinity();
    // All upright marks share one baseline, 6 units above the highest bar top.
    for (const ChartPoint& p : points) rowBottom = std::min(rowBottom, topOf(p) - 6);
    std::vector<Mark> candidates;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& p = points[i];
        const double x = layout.frame.mapX(p.x) + kDepthX / 2;
        const double top = topOf(p);
        const QSizeF size = markSize(metrics, p.label);
        const QRectF box = upright ? QRectF(x - size.height() / 2, rowBottom - size.width(), size.height(), size.width())
                                   : QRectF(x - size.width() / 2, top - 16 - size.height() / 2, size.width(), size.height());
        // keptInside may push a box back over a bar. withoutOverlaps tests only against other
        // marks and the axis texts.
        candidates.push_back({i, QPointF(x, top), keptInside(box, room), upright});
    }
    // The axis texts count as taken, so marks never cover axis numbers.
    layout.marks = withoutOverlaps(candidates, highestFirst(points), boxesOf(layout.axisTexts));
    return layout;
}

// Slices run clockwise from twelve o'clock; angles in degrees, counter-clockwise from three o'clock.
struct Slice {
    double start;
    double span;
    QColor colour;
};

struct PieLayout {
    QRectF legend;  // empty without points
    double legendLineHeight = 0;
    QPointF centre;
    double rx = 0, ry = 0, thickness = 0;
    std::vector<Slice> slices;  // none when the scores add up to nothing
    std::vector<Mark> marks;

    QRectF ellipse() const { return {centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry}; }
    QPointF onEdge(double degrees, double drop) const {
        const double a = degrees * std::numbers::pi / 180.0;
        return {centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a) + drop};
    }
};

PieLayout pieLayout(const QPainter& painter, const QRectF& room, const std::vector<ChartPoint>& points) {
    PieLayout layout;
    double total = 0;
    // Scores count by magnitude, so a negative score still gets a slice.
    for (const ChartPoint& p : points) total += std::abs(p.y);

    // Legend on the right: a swatch and the price text of every slice.
    const QFontMetricsF metrics(labelFont(painter));
    double legendWidth = 0;
    for (const ChartPoint& p : points) legendWidth = std::max(legendWidth, metrics.horizontalAdvance(p.label));
    // 34 units cover the swatch, the gaps and the margin around the widest label. The legend never
    // takes more than 35% of the room's width.
    legendWidth = points.empty() ? 0 : std::min(legendWidth + 34, room.width() * 0.35);
    layout.legendLineHeight = metrics.height() + 4;
    if (legendWidth > 0) {
        // The legend's height is capped at the room's height less 16. Rows beyond it are hidden by
        // the clip when drawing.
        layout.legend = QRectF(room.right() - legendWidth - 12, room.top() + 8, legendWidth,
                               std::min(layout.legendLineHeight * static_cast<double>(points.size()) + 8,
                                        room.height() - 16));
    }

    const QRectF pieRoom = room.adjusted(16, 16, -(legendWidth + 28), -16);
    // The marks sit beyond the rim: above and below the pie they need ry * 1.35
    // plus the rim's thickness and half a mark.
    const double markHeight = metrics.height() + 4;
    // Per unit of rx, the vertical need on each side is ry*1.35 plus the rim, that is 0.55*1.35 +
    // 0.12 = 0.8625, plus half a mark. A pie room 300 high with marks 20 high gives
    // (150-10)/0.8625 ≈ 162.3.
    const double byHeight = (pieRoom.height() / 2 - markHeight / 2) / (0.55 * 1.35 + 0.12 / 2 + 0.12 / 2);
    // rx also stays within 78% of half the room's width and is never below 10.
    layout.rx = std::max(10.0, std::min(pieRoom.width() / 2 * 0.78, byHeight));
    layout.ry = layout.rx * 0.55;
    layout.thickness = layout.rx * 0.12;
    // The centre is raised by half the rim, so the disc and its rim are centred together.
    layout.centre = QPointF(pieRoom.center().x(), pieRoom.center().y() - layout.thickness / 2);
    // Scores that add up to nothing leave no slices, and the drawing shows a grey disc instead.
    if (total <= 0) return layout;

    double used = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double span = std::abs(points[i].y) / total * 360.0;
        // Slices start at 90 degrees (twelve o'clock) and subtract their spans, so they run
        // clockwise. Scores 60 and 40 give spans of 216 and 144: the first covers -126 to 90
        // degrees and the second -270 to -126.
        layout.slices.push_back({90.0 - used - span, span, ResultChart::pieColor(static_cast<int>(i))});
        used += span;
    }
    std::vector<Mark> candidates;
    for (std::size_t i = 0; i < layout.slices.size(); ++i) {
        const double middle = layout.slices[i].start + layout.slices[i].span / 2;
        const double a = middle * std::numbers::pi / 180.0;
        // A mark on the lower half drops by the rim's thickness, because the rim shows there.
        const double drop = std::sin(a) < 0 ? layout.thickness : 0;
        // Placing the centre at 1.22 times rx and 1.35 times ry puts the mark outside the rim.
        const QPointF centre(layout.centre.x() + layout.rx * 1.22 * std::cos(a),
                             layout.centre.y() - layout.ry * 1.35 * std::sin(a) + drop);
        const QSizeF size = markSize(metrics, points[i].label);
        const QRectF box(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
        // On the lower half, the anchor lies halfway down the rim.
        candidates.push_back({i, layout.onEdge(middle, drop / 2), keptInside(box, room), false});
    }
    // The largest slices keep their marks first; the legend names every slice.
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps slices of equal size in sheet order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return layout.slices[a].span > layout.slices[b].span; });
    std::vector<QRectF> taken;
    // The legend counts as taken, so no mark covers it.
    if (!layout.legend.isEmpty()) taken.push_back(layout.legend);
    layout.marks = withoutOverlaps(candidates, order, taken);
    return layout;
}

}  // namespace

// The layouts are built exactly as the drawing functions build them, so the boxes match what is
// drawn for the same painter and area.
ChartLabelBoxes chartLabelBoxes(const QPainter& painter, ChartKind kind, const QRectF& area,
                                const std::vector<ChartPoint>& points) {
    const QRectF room = roomBelowTitle(painter, area);
    ChartLabelBoxes boxes;
    switch (kind) {
    case ChartKind::Bar: {
        const BarLayout layout = barLayout(painter, room, points);
        boxes.others = boxesOf(layout.axisTexts);
        for (const Mark& m : layout.marks) boxes.marks.push_back(m.box);
        break;
    }
    // The line presentation has no price marks; only its axis texts are reported.
    case ChartKind::Line: boxes.others = boxesOf(CartesianFrame(room, points).axisTexts(painter, points)); break;
    case ChartKind::Pie: {
        const PieLayout layout = pieLayout(painter, room, points);
        if (!layout.legend.isEmpty()) boxes.others.push_back(layout.legend);
        for (const Mark& m : layout.marks) boxes.marks.push_back(m.box);
        break;
    }
    }
    return boxes;
}

void drawBarChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points) {
    drawBackdrop(painter, area, title);
    const BarLayout layout = barLayout(painter, roomBelowTitle(painter, area), points);
    const CartesianFrame& frame = layout.frame;
    frame.draw(painter, points, layout.axisTexts);

    const QColor colour = ResultChart::seriesColor();
    const QPointF d(kDepthX, kDepthY);
    // A bar is 55% of its slot wide, but never more than 80 units.
    const double width = std::min(frame.slotWidth() * 0.55, 80.0);
    painter.setPen(QPen(colour.darker(160), 0.8));
    for (const ChartPoint& p : points) {
        const double x = frame.mapX(p.x);
        // The bar spans from its score to the zero line, so a negative bar hangs below the line.
        const double top = std::min(frame.mapY(p.y), frame.baseY());
        const double bottom = std::max(frame.mapY(p.y), frame.baseY());
        const QRectF front(x - width / 2, top, width, bottom - top);
        // The side face and top face are painted first and the front face last, so the front
        // covers their inner edges.
        painter.setBrush(ribbonSide(colour));
        painter.drawPolygon(QPolygonF({front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()}));
        painter.setBrush(ribbonTop(colour));
        painter.drawPolygon(QPolygonF({front.topLeft(), front.topRight(), front.topRight() + d, front.topLeft() + d}));
        painter.setBrush(colour);
        painter.drawRect(front);
    }
    // The marks are drawn last so that they sit over the bars.
    for (const Mark& mark : layout.marks) drawMark(painter, mark, points[mark.point].label);
}

void drawLineChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points) {
    drawBackdrop(painter, area, title);
    const QRectF room = roomBelowTitle(painter, area);
    const CartesianFrame frame(room, points);
    frame.draw(painter, points, frame.axisTexts(painter, points));
    if (points.empty()) return;
    const QColor colour = ResultChart::seriesColor();
    const QPointF d(kDepthX, kDepthY);
    QPolygonF line;
    for (const ChartPoint& p : points) line << QPointF(frame.mapX(p.x), frame.mapY(p.y));
    // With a single point, the short level stroke stands in for the line.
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
        // Segments that rise or stay level to the right take the darker side shade; falling ones
        // take the lighter top shade.
        painter.setBrush(b.y() <= a.y() ? ribbonSide(colour) : ribbonTop(colour));
        painter.drawPolygon(QPolygonF({a, b, b + d, a + d}));
    }
    painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The solid line is drawn on the front plane, over the ribbon.
    painter.drawPolyline(line);
}

void drawPieChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points) {
    drawBackdrop(painter, area, title);
    const PieLayout layout = pieLayout(painter, roomBelowTitle(painter, area), points);

    if (!layout.legend.isEmpty()) {
        const QRectF& legend = layout.legend;
        const double lineHeight = layout.legendLineHeight;
        painter.setPen(QPen(kChartFrameColor, 0.8));
        painter.setBrush(Qt::white);
        painter.drawRect(legend);
        painter.save();
        // The clip keeps legend rows beyond the legend's height from spilling out.
        painter.setClipRect(legend);
        painter.setFont(labelFont(painter));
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

    if (layout.slices.empty()) {
        painter.setPen(QPen(kChartFrameColor, 1.0));
        painter.setBrush(QColor(0xF0, 0xF1, 0xF3));
        painter.drawEllipse(layout.ellipse());
        return;
    }

    // The visible rim: the part of each slice on the lower half of the ellipse.
    for (const Slice& s : layout.slices) {
        // The visible rim is the lower half of the ellipse, from 180 to 360 degrees, but slice
        // angles run from -270 to 90. Each slice is therefore also tried shifted by ±360. The
        // slice from -126 to 90, shifted by 360, becomes 234 to 450 and gives a rim from 234 to
        // 360.
        for (double shift : {-360.0, 0.0, 360.0}) {
            const double from = std::max(s.start + shift, 180.0);
            const double to = std::min(s.start + s.span + shift, 360.0);
            if (to <= from) continue;
            QPolygonF rim;
            // There is about one step per 4 degrees, and at least 2.
            const int steps = std::max(2, static_cast<int>((to - from) / 4));
            for (int k = 0; k <= steps; ++k) rim << layout.onEdge(from + (to - from) * k / steps, 0);
            // The top edge is added forward and the bottom edge backward, closing the band into
            // one polygon.
            for (int k = steps; k >= 0; --k) rim << layout.onEdge(from + (to - from) * k / steps, layout.thickness);
            painter.setPen(QPen(s.colour.darker(170), 0.6));
            painter.setBrush(ribbonSide(s.colour));
            painter.drawPolygon(rim);
        }
    }
    for (const Slice& s : layout.slices) {
        painter.setPen(QPen(Qt::white, 0.8));
        painter.setBrush(s.colour);
        // A slice covering the whole pie is drawn as a full ellipse.
        if (s.span >= 359.999) {
            painter.drawEllipse(layout.ellipse());
        } else {
            // drawPie takes angles in sixteenths of a degree, so -126 degrees becomes -2016.
            painter.drawPie(layout.ellipse(), static_cast<int>(std::lround(s.start * 16)),
                            static_cast<int>(std::lround(s.span * 16)));
        }
    }
    for (const Mark& mark : layout.marks) drawMark(painter, mark, points[mark.point].label);
}

}  // namespace bidsim::project
