/*
 * Builds the shared chart font at a pixel size, rounded and kept at least one pixel (0.4 becomes
 * 1), before fontForPainter adapts it to the painter.
 */
#include "project/chart_style.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "project/print_fonts.h"

namespace bidsim::project {

QFont chartFont(const QPainter& painter, double pixels, bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return fontForPainter(font, painter);
}

}  // namespace bidsim::project
