#pragma once

#include <QRectF>
#include <QString>

#include <vector>

#include "project/result_chart.h"

class QPainter;

namespace bidsim::project {

// The three presentations of the result chart. Each fills `area` (in 96-dpi
// units) with a white background, the title and its series.
void drawBarChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points);
void drawLineChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points);
void drawPieChart(QPainter& painter, const QRectF& area, const QString& title, const std::vector<ChartPoint>& points);

}  // namespace bidsim::project
