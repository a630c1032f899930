/*
 * Works out, in device pixels, where a printed grid's titles, header and footer lines, columns and
 * page breaks go. layOutGridPages converts margins through a unit of device pixels per 1/96 inch.
 * It sizes header and footer lines with lineHeights, which measures wrapped entries through the
 * same entryBox that drawing uses. It then scales the grid to the zoom or the content width and
 * fills pages with body rows below the repeated title rows. deviceFont turns any font sized in
 * 1/96 inch into a device pixel size.
 */
#include "project/grid_print_layout.h"

#include <QFontMetricsF>

#include "project/grid_qt_conversions.h"
#include "project/print_fonts.h"

#include <algorithm>
#include <cmath>

namespace bidsim::project {

namespace {

// Device pixels per centimetre at 96 per inch, about 37.8; multiplied by the unit it gives
// centimetres at any resolution.
constexpr double kPixelsPerCm = 96.0 / 2.54;
constexpr double kBlockGap = 6.0;  // 1/96 inch between the header block and the grid

// A long entry wraps within its box, making its line as tall as its lines.
std::vector<double> lineHeights(const std::vector<PageEntry>& entries, const QFont& emptyLineFont, double unit,
                                const QRectF& content) {
    int lines = 0;
    for (const PageEntry& e : entries) lines = std::max(lines, std::max(1, e.row));
    std::vector<double> heights(static_cast<std::size_t>(lines), 0.0);
    for (const PageEntry& e : entries) {
        double& h = heights[static_cast<std::size_t>(std::max(1, e.row) - 1)];
        const QFontMetricsF metrics(deviceFont(e.font, unit));
        h = std::max(h, metrics.lineSpacing());
        // Only left and right entries wrap, and they are measured in the box drawEntry uses, so
        // the height matches what is drawn; the 1e9 height leaves the text free to grow downwards.
        if (e.alignment == EntryAlignment::Left || e.alignment == EntryAlignment::Right) {
            const QRectF box = entryBox(e, entries, QRectF(content.left(), 0, content.width(), 1), unit);
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e9),
                                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, e.text);
            h = std::max(h, needed.height());
        }
    }
    const double empty = QFontMetricsF(deviceFont(emptyLineFont, unit)).lineSpacing();
    // A line with no entry, such as row 2 in the example above, still takes one line of the
    // empty-line font, so the lines below keep their places.
    for (double& h : heights) {
        if (h == 0) h = empty;
    }
    return heights;
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values) total += v;
    return total;
}

}  // namespace

QRectF entryBox(const PageEntry& entry, const std::vector<PageEntry>& entries, const QRectF& line, double unit) {
    // The line is split into thirds; a column outside 0..2 is clamped to the nearest third.
    const double third = line.width() / 3;
    const QRectF place(line.left() + third * std::clamp(entry.column, 0, 2), line.top(), third, line.height());
    switch (entry.alignment) {
    case EntryAlignment::Left: {
        // To the right margin, short of right-aligned text on the same line.
        double right = line.right();
        for (const PageEntry& other : entries) {
            if (&other == &entry || other.row != entry.row || other.alignment != EntryAlignment::Right) continue;
            // Passing no entries stops the search there; a right box depends only on its own
            // column.
            const QRectF otherPlace = entryBox(other, {}, line, unit);
            const double otherWidth = QFontMetricsF(deviceFont(other.font, unit)).horizontalAdvance(other.text);
            const double gap = QFontMetricsF(deviceFont(entry.font, unit)).horizontalAdvance(QStringLiteral("　"));
            // The left box ends one full-width space, in the left entry's font, short of where the
            // right text starts; that text's width is capped at its own box, within which it
            // wraps.
            right = std::min(right, otherPlace.right() - std::min(otherWidth, otherPlace.width()) - gap);
        }
        // Never narrower than one third, even when the right text reaches into it.
        return QRectF(place.left(), line.top(), std::max(third, right - place.left()), line.height());
    }
    // E.g. on a 900-pixel line, column 1 has place 300..600, so a right entry gets 0..600.
    case EntryAlignment::Right: return QRectF(line.left(), line.top(), place.right() - line.left(), line.height());
    case EntryAlignment::Center:
    case EntryAlignment::Fill: break;
    }
    return place;
}

QFont deviceFont(const QFont& font, double unit) {
    QFont result = printFont(font);
    // Point sizes convert at 96/72, so 12 pt is 16 pixels; at 600 dpi (unit 6.25) the device font
    // is 100 pixels, and never below 1.
    const double pixels96 = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels96 * unit))));
    return result;
}

GridPageLayout layOutGridPages(const grid::Grid& grid, const GridPrinter& printer, const QRectF& paper, double dpi,
                               const QFont* heading) {
    const GridPrintSettings& settings = printer.settings();
    const PrintMarginsCm& m = settings.margins;
    GridPageLayout layout;
    // At 600 dpi the unit is 6.25, so 1 cm is about 236 device pixels.
    layout.unit = dpi / 96.0;
    const double cm = kPixelsPerCm * layout.unit;
    layout.paper = paper;
    layout.content = paper.adjusted(m.left * cm, m.top * cm, -m.right * cm, -m.bottom * cm);

    const QFont gridFont = toQFont(grid.font());
    for (const ReportTitle& t : printer.titles()) {
        layout.titleHeights.push_back(t.height > 0 ? t.height * layout.unit
                                                   : QFontMetricsF(deviceFont(t.font, layout.unit)).lineSpacing());
    }
    layout.headerLineHeights = lineHeights(printer.header(), gridFont, layout.unit, layout.content);
    layout.footerLineHeights = lineHeights(printer.footer(), gridFont, layout.unit, layout.content);

    const double headerBlock = sum(layout.titleHeights) + sum(layout.headerLineHeights) + kBlockGap * layout.unit;
    // The header margin is a minimum: titles and header lines taller than it push the grid down,
    // and the footer margin works the same way upwards.
    layout.gridTop = layout.content.top() + std::max(m.header * cm, headerBlock);
    const double footerBlock = sum(layout.footerLineHeights);
    layout.footerTop = layout.content.bottom() - std::max(m.footer * cm, footerBlock);
    layout.gridBottom = layout.footerTop;

    double gridWidth = 0;
    for (int col = 0; col < grid.colCount(); ++col) {
        // Hidden and zero-width columns take no width and are left out of columns, which
        // drawGridRow walks.
        if (grid.colHidden(col) || grid.colWidth(col) <= 0) continue;
        layout.columns.push_back(col);
        gridWidth += grid.colWidth(col);
    }
    double scale = settings.zoomPercent / 100.0;
    // The zoom only shrinks further to fit the width: 4000 device pixels of content at unit 6.25
    // is 640 grid pixels, so an 800-pixel grid at 100 % prints at 0.8, a gridScale of 5.
    if (gridWidth > 0) scale = std::min(scale, layout.content.width() / layout.unit / gridWidth);
    layout.gridScale = layout.unit * scale;
    const double printedWidth = gridWidth * layout.gridScale;
    layout.gridLeft = settings.centerHorizontally
                          ? layout.content.left() + (layout.content.width() - printedWidth) / 2
                          : layout.content.left();

    // Title rows are clamped to the grid's rows; since they head every page, their height comes
    // off each page's room.
    layout.titleRows = std::clamp(settings.titleRows, 0, grid.rowCount());
    double titleRowsHeight = 0;
    for (int row = 0; row < layout.titleRows; ++row) titleRowsHeight += grid.rowHeight(row) * layout.gridScale;
    const double room = layout.gridBottom - layout.gridTop - titleRowsHeight;
    if (heading) layout.headingHeight = 1.5 * QFontMetricsF(deviceFont(*heading, layout.unit)).lineSpacing();

    GridPageLayout::RowSpan page{layout.titleRows, layout.titleRows - 1};
    // Only the first page starts with the heading's room already used.
    double used = layout.headingHeight;
    for (int row = layout.titleRows; row < grid.rowCount(); ++row) {
        const double h = grid.rowHeight(row) * layout.gridScale;
        // A row that does not fit goes to the next page, unless it stands alone.
        if (page.last >= page.first && used + h > room) {
            layout.pages.push_back(page);
            page = {row, row - 1};
            used = 0;
        }
        page.last = row;
        used += h;
    }
    // The last span is pushed even when empty, so a grid with no body rows still yields one page.
    layout.pages.push_back(page);
    return layout;
}

}  // namespace bidsim::project
