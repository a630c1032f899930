#include "project/grid_qt_conversions.h"

#include <cstdlib>

namespace bidsim::project {

QFont toQFont(const grid::Font& font) {
    QFont result(QString::fromStdString(font.face));
    // Positive heights include the internal leading; close enough as a pixel size.
    const int pixels = std::abs(font.height);
    if (pixels > 0) result.setPixelSize(pixels);
    result.setBold((font.style & grid::kFontBold) != 0);
    result.setItalic((font.style & grid::kFontItalic) != 0);
    result.setUnderline((font.style & grid::kFontUnderline) != 0);
    result.setStrikeOut((font.style & grid::kFontStrikeOut) != 0);
    if (font.pitch == grid::FontPitch::Fixed) result.setFixedPitch(true);
    return result;
}

namespace {

// System colour numbers as stored in grid files (the classic desktop colour indexes).
QPalette::ColorRole systemColorRole(unsigned number) {
    switch (number) {
    case 4: return QPalette::Window;            // menu
    case 5: return QPalette::Base;              // window background
    case 7: return QPalette::WindowText;        // menu text
    case 8: return QPalette::Text;              // window text
    case 12: return QPalette::Dark;             // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Mid;              // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    case 21: return QPalette::Shadow;           // 3D dark shadow
    case 22: return QPalette::Midlight;         // 3D light
    case 23: return QPalette::ToolTipText;      // info text
    case 24: return QPalette::ToolTipBase;      // info background
    default: return QPalette::Text;
    }
}

}  // namespace

QColor toQColor(grid::Color color, const QPalette& palette) {
    if (grid::isSystemColor(color)) return palette.color(systemColorRole(color & 0xFFu));
    return QColor(grid::redOf(color), grid::greenOf(color), grid::blueOf(color));
}

Qt::Alignment toQtAlignment(grid::HorzAlign align) {
    switch (align) {
    case grid::HorzAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case grid::HorzAlign::Center:
    case grid::HorzAlign::CenterAcrossSelection: return Qt::AlignHCenter | Qt::AlignVCenter;
    case grid::HorzAlign::Justify: return Qt::AlignJustify | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;  // texts read from the left
    }
}

}  // namespace bidsim::project
