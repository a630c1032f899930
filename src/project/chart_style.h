#pragma once

// What the program's charts share: the face of their texts and the colours of
// their frame and texts, so the result chart and the quote strategy chart look
// alike on screen, in images and on paper.

#include <QColor>
#include <QFont>

class QPainter;

namespace bidsim::project {

inline const QColor kChartFrameColor(0xA0, 0xA4, 0xAA);
inline const QColor kChartTextColor(0x30, 0x30, 0x30);

// The chart's font at a pixel size; on paper or in a PDF the printable face of it.
QFont chartFont(const QPainter& painter, double pixels, bool bold = false);

}  // namespace bidsim::project
