#pragma once

#include <QRectF>
#include <QString>

#include <vector>

#include "project/result_chart.h"

class QPainter;

namespace bidsim::project {

// Where a presentation drawn into `area` (in 96-dpi units) writes its texts
// beside the series: the price marks it keeps and the other texts (the axis
// numbers, the legend). No box overlaps another: marks that would are left
// out, the highest score's and the largest slice's kept first; the axis
// numbers are thinned where they crowd.
struct ChartLabelBoxes {
    std::vector<QRectF> marks;
    std::vector<QRectF> others;
};
ChartLabelBoxes chartLabelBoxes(const QPainter& painter, ChartKind kind, const QRectF& area,
                                const std::vector<ChartPoint>& points);

// The three presentations of the result chart. Each fills `area` (in 96-dpi
// units) with a white background, the title and its series.
void drawBarChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points);
void drawLineChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points);
void drawPieChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points);

}  // namespace bidsim::project
