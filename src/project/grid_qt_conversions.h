#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "grid/cell_style.h"
#include "grid/color.h"
#include "grid/font.h"

namespace bidsim::project {

// A grid font as a Qt font: negative heights are character heights in pixels.
QFont toQFont(const grid::Font& font);

// A grid colour as a Qt colour; system colours take the matching role of `palette`.
QColor toQColor(grid::Color color, const QPalette& palette);

// The Qt alignment of a cell's horizontal alignment, vertically centred.
Qt::Alignment toQtAlignment(grid::HorzAlign align);

}  // namespace bidsim::project
