/*
 * Turns the evaluation's chart points into display points and keeps them in a widget with a title
 * and a chosen presentation. Every change of points, title or kind calls update, so the widget
 * repaints. paint is the single drawing routine: it scales layout in 96-dpi units to the painter's
 * device and hands the work to the bar, line or pie routine. paintEvent uses it for the screen,
 * and any other painter can use it too. labelBoxes builds the same layout, so the boxes it returns
 * match what paint draws.
 */
#include "project/result_chart.h"

#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>

#include <array>

#include "evaluation/chart_points.h"
#include "project/result_chart_drawing.h"

namespace bidsim::project {

namespace {

// Each point's x is widened to double and its label converted from UTF-8. The order of the points
// is kept.
std::vector<ChartPoint> shownPoints(const std::vector<evaluation::ChartPoint>& points) {
    std::vector<ChartPoint> shown;
    shown.reserve(points.size());
    for (const evaluation::ChartPoint& p : points)
        shown.push_back({static_cast<double>(p.x), p.y, QString::fromStdString(p.label)});
    return shown;
}

}  // namespace

std::vector<ChartPoint> chartPointsFromSheet(const grid::Grid& sheet) {
    return shownPoints(evaluation::chartPointsOf(sheet));
}

ResultChart::ResultChart(QWidget* parent) : QWidget(parent) {
    // The backdrop fills the whole rectangle, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void ResultChart::rebuildFromSheet(const grid::Grid& sheet) { showPoints(evaluation::chartPointsOf(sheet)); }

void ResultChart::showPoints(const std::vector<evaluation::ChartPoint>& points) {
    points_ = shownPoints(points);
    title_ = QString::fromUtf8(kResultTitle);
    update();
}

void ResultChart::clear() {
    points_.clear();
    // Goes back to the initial title as well as dropping the points, as for a project never
    // analysed.
    title_ = QString::fromUtf8(kInitialTitle);
    update();
}

void ResultChart::setKind(ChartKind kind) {
    // Choosing the kind already shown does not trigger a repaint.
    if (kind_ == kind) return;
    kind_ = kind;
    update();
}

namespace {

// Geometry is laid out in 96-dpi units and scaled to the device, so the
// printed chart looks like the one on the screen.
double unitsPerLayoutUnit(const QPainter& painter) {
    // A painter without a device is treated as 96 dpi. For example, a 300-dpi printer gives a
    // scale of 3.125, so an 80-unit bar becomes 250 device pixels wide.
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : 96.0;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

// The layout rectangle starts at the origin because paint translates to the area's top-left corner
// first. The boxes labelBoxes returns are therefore relative to that corner.
QRectF layoutArea(const QRectF& area, double scale) { return {0, 0, area.width() / scale, area.height() / scale}; }

}  // namespace

ChartLabelBoxes ResultChart::labelBoxes(const QPainter& painter, const QRectF& area) const {
    return chartLabelBoxes(painter, kind_, layoutArea(area, unitsPerLayoutUnit(painter)), points_);
}

void ResultChart::paint(QPainter& painter, const QRectF& area) const {
    const double scale = unitsPerLayoutUnit(painter);
    // Saving and restoring leaves the caller's painter as it was, which matters when printing
    // shares one painter.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF logical = layoutArea(area, scale);
    switch (kind_) {
        case ChartKind::Bar: drawBarChart(painter, logical, title_, points_); break;
        case ChartKind::Line: drawLineChart(painter, logical, title_, points_); break;
        case ChartKind::Pie: drawPieChart(painter, logical, title_, points_); break;
    }
    painter.restore();
}

QColor ResultChart::seriesColor() { return QColor(0x4F, 0x81, 0xBD); }

QColor ResultChart::pieColor(int index) {
    static const std::array<QColor, 10> palette{
        QColor(0x4F, 0x81, 0xBD), QColor(0xC0, 0x50, 0x4D), QColor(0x9B, 0xBB, 0x59), QColor(0x80, 0x64, 0xA2),
        QColor(0x4B, 0xAC, 0xC6), QColor(0xF7, 0x96, 0x46), QColor(0x2C, 0x4D, 0x75), QColor(0x77, 0x2C, 0x2A),
        QColor(0x5F, 0x75, 0x30), QColor(0x4D, 0x3B, 0x62)};
    const auto n = static_cast<int>(palette.size());
    // The double modulo keeps negative indexes in range: index -1 gives ((-1 % 10) + 10) % 10 = 9,
    // and index 12 gives 2.
    return palette[static_cast<std::size_t>(((index % n) + n) % n)];
}

void ResultChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole widget rectangle is the chart area.
    paint(painter, QRectF(rect()));
}

}  // namespace bidsim::project
