/*
 * Prints a grid, and optionally a closing section's table, on A4 pages. Each call lays every part
 * out anew, so the total page count is known for the page placeholders before anything is drawn.
 * print turns the printer's page range and copy settings into a sequence of 1-based page numbers.
 * For each one it finds the part and the page index within it, then hands paintPage a PageContext
 * with the state shared by that page's drawing. paintPage draws, top to bottom, titles, header
 * lines, the section heading, the title rows, the page's body rows and the footer lines.
 */
#include "project/grid_printer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "project/grid_print_layout.h"
#include "project/grid_qt_conversions.h"
#include "project/print_placeholders.h"
#include "project/print_target.h"
#include "project/std_text.h"

namespace bidsim::project {

namespace {

// Scaled by gridScale, like the cells themselves.
constexpr double kCellPadding = 3.0;  // 1/96 inch inside each cell edge

struct PageContext {
    const grid::Grid& grid;
    const GridPrinter& printer;
    const GridPageLayout& layout;
    int page = 1;  // 1-based
    // The total over all parts, for the page-count placeholder.
    int pageCount = 1;
    QDateTime moment;
    const ClosingSection* section = nullptr;  // the closing section's pages: its cells wrap
    bool headingHere = false;                 // the section's first page: its heading above the grid
};

// The grid, or the closing section's table, laid out on pages.
struct PrintedPart {
    const grid::Grid* grid = nullptr;
    const ClosingSection* section = nullptr;
    GridPageLayout layout;
};

// Monochrome prints black; otherwise the grid's window-text colour also prints black instead of
// the palette's text colour, and other colours go through toQColor.
QColor inkFor(const PageContext& c, int col, int row) {
    if (c.printer.settings().monochrome) return Qt::black;
    const grid::Color color = c.grid.effectiveFontColor(col, row);
    if (color == grid::kColorWindowText) return Qt::black;
    return toQColor(color, QApplication::palette());
}

// Draws the text of one entry in its place on a header or footer line; a
// left or right text longer than its room wraps within it.
void drawEntry(QPainter& painter, const PageContext& c, const PageEntry& entry, const std::vector<PageEntry>& entries,
               const QRectF& line) {
    // Placeholders are expanded per page with the page number counted over all parts and the total
    // page count.
    const QString text = expandPlaceholders(entry.text, c.page, c.pageCount, c.moment);
    const QFont font = deviceFont(entry.font, c.layout.unit);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF place = entryBox(entry, entries, line, c.layout.unit);
    switch (entry.alignment) {
        case EntryAlignment::Left:
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
            break;
        case EntryAlignment::Right:
            painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, text);
            break;
        case EntryAlignment::Center:
            // Centred and filled texts are not clipped, so they can run past their third.
            painter.drawText(place, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, text);
            break;
        case EntryAlignment::Fill: {
            // The text repeated as often as it fits in its place.
            const double width = QFontMetricsF(font).horizontalAdvance(text);
            QString filled = text;
            if (width > 0) {
                // E.g. a 300-pixel place and a 40-pixel text give seven copies; the text is
                // printed at least once, and as it stands when its width is 0.
                const auto times = static_cast<int>(std::floor(place.width() / width));
                filled = text.repeated(std::max(1, times));
            }
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, filled);
            break;
        }
    }
}

void drawLines(QPainter& painter, const PageContext& c, const std::vector<PageEntry>& entries,
               const std::vector<double>& heights, double top) {
    for (const PageEntry& entry : entries) {
        // The page number counts over all parts, so a first-page-only entry shows on page 1 alone,
        // not on the closing section's first page.
        if (!entry.allPages && c.page != 1) continue;
        const auto index = static_cast<std::size_t>(std::max(1, entry.row) - 1);
        double y = top;
        // A line's top is the sum of the heights above it; heights has a slot for each row of
        // entries, as lineHeights built it from the same list.
        for (std::size_t i = 0; i < index; ++i) y += heights[i];
        drawEntry(painter, c, entry, entries, QRectF(c.layout.content.left(), y, c.layout.content.width(), heights[index]));
    }
}

// What a cell shows in print: fixed cells of the fixed column number the rows
// below the fixed rows, as the grid view does.
QString printedText(const grid::Grid& grid, int col, int row) {
    // E.g. with one fixed row, an empty fixed cell in grid row 1 prints "1"; a cell with text
    // keeps its text.
    if (col < grid.fixedCols() && row >= grid.fixedRows() && grid.text(col, row).empty()) {
        return QString::number(row - grid.fixedRows() + 1);
    }
    return fromStd(grid.text(col, row));
}

void drawGridRow(QPainter& painter, const PageContext& c, int row, double top) {
    const GridPageLayout& l = c.layout;
    const double height = c.grid.rowHeight(row) * l.gridScale;
    double x = l.gridLeft;
    // At least one device pixel wide, otherwise 0.6/96 inch.
    const QPen linePen(Qt::black, std::max(1.0, 0.6 * l.unit));
    for (int col : l.columns) {
        const double width = c.grid.colWidth(col) * l.gridScale;
        const QRectF cell(x, top, width, height);
        const bool fixed = row < c.grid.fixedRows() || col < c.grid.fixedCols();
        // Fixed cells and monochrome prints get no background; a background is filled only when
        // the style sets one other than the window colour.
        if (!c.printer.settings().monochrome && !fixed) {
            const grid::CellStyle& style = c.grid.cellStyle(col, row);
            if ((style.setMask & grid::kSetsBackground) && style.background != grid::kColorWindow) {
                painter.fillRect(cell, toQColor(style.background, QApplication::palette()));
            }
        }
        const QString text = printedText(c.grid, col, row);
        if (!text.isEmpty()) {
            // Cell fonts are sized in grid pixels, so gridScale converts them, not unit.
            painter.setFont(deviceFont(toQFont(c.grid.cellFont(col, row)), l.gridScale));
            painter.setPen(inkFor(c, col, row));
            const Qt::Alignment align = fixed ? (Qt::AlignHCenter | Qt::AlignVCenter)
                                              : toQtAlignment(c.grid.effectiveHorzAlign(col, row));
            const double pad = kCellPadding * l.gridScale;
            // Only the closing section's cells wrap; the grid's cells stay on one line.
            const int flags = static_cast<int>(align) | (c.section ? static_cast<int>(Qt::TextWordWrap) : 0);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), flags, text);
        }
        if (c.printer.settings().gridLines) {
            painter.setPen(linePen);
            // The rectangle is outlined only, never filled over the text.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
        }
        x += width;
    }
}

void paintPage(QPainter& painter, const PageContext& c, const GridPageLayout::RowSpan& rows) {
    const GridPageLayout& l = c.layout;
    double y = l.content.top();
    for (std::size_t i = 0; i < c.printer.titles().size(); ++i) {
        const ReportTitle& title = c.printer.titles()[i];
        painter.setFont(deviceFont(title.font, l.unit));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(l.content.left(), y, l.content.width(), l.titleHeights[i]),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, title.text);
        y += l.titleHeights[i];
    }
    drawLines(painter, c, c.printer.header(), l.headerLineHeights, y);

    // The grid starts at gridTop however tall the header block was, because layOutGridPages
    // already reserved that room.
    y = l.gridTop;
    if (c.headingHere) {
        painter.setFont(deviceFont(c.section->headingFont, l.unit));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(l.content.left(), y, l.content.width(), l.headingHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, c.section->heading);
        y += l.headingHeight;
    }
    // The title rows come before each page's own rows, so they head every page.
    for (int row = 0; row < l.titleRows; ++row) {
        drawGridRow(painter, c, row, y);
        y += c.grid.rowHeight(row) * l.gridScale;
    }
    for (int row = rows.first; row <= rows.last; ++row) {
        drawGridRow(painter, c, row, y);
        y += c.grid.rowHeight(row) * l.gridScale;
    }

    drawLines(painter, c, c.printer.footer(), l.footerLineHeights, l.footerTop);
}

QRectF paperPixels(const QPrinter& printer) {
    // The whole sheet in device pixels at the printer's resolution; with a full page the painter's
    // origin is its corner.
    return QRectF(printer.pageLayout().fullRectPixels(printer.resolution()));
}

std::vector<PrintedPart> layOutParts(const GridPrinter& printer, const grid::Grid& grid, QPrinter& device) {
    const QRectF paper = paperPixels(device);
    std::vector<PrintedPart> parts;
    // The grid is the first part, so its pages come first.
    parts.push_back({&grid, nullptr, layOutGridPages(grid, printer, paper, device.resolution())});
    // A section without a table adds no pages; its heading font reserves heading room on the
    // section's first page.
    if (const auto& section = printer.closingSection(); section && section->table) {
        parts.push_back({section->table, &*section,
                         layOutGridPages(*section->table, printer, paper, device.resolution(), &section->headingFont)});
    }
    return parts;
}

int pagesOf(const std::vector<PrintedPart>& parts) {
    std::size_t pages = 0;
    for (const PrintedPart& part : parts) pages += part.layout.pages.size();
    return static_cast<int>(pages);
}

}  // namespace

GridPrinter::GridPrinter(GridPrintSettings settings) : settings_(std::move(settings)) {}

void GridPrinter::configurePrinter(QPrinter& printer) const {
    printer.setDocName(settings_.documentName);
    // A full page with zero margins lets the layout's own margins count from the paper's edge.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    if (settings_.monochrome) printer.setColorMode(QPrinter::GrayScale);
}

int GridPrinter::pageCount(QPrinter& printer) const {
    // No grid gives no pages, where print throws instead.
    if (!grid_) return 0;
    return pagesOf(layOutParts(*this, *grid_, printer));
}

void GridPrinter::print(QPrinter& printer, const QDateTime& moment) const {
    if (!grid_) throw PrintError("没有可以打印的表格。");
    const std::vector<PrintedPart> parts = layOutParts(*this, *grid_, printer);
    const int pages = pagesOf(parts);

    int first = 1;
    int last = pages;
    // The range counts only when the printer asks for one with a positive start; the end is raised
    // to the start and capped at the page count, so "3 to 1" of five pages prints page 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pages, std::max(first, printer.toPage()));
    }
    // A start past the last page prints nothing and begins no job.
    if (first > last) return;
    // Where the printing system makes the copies itself, one is sent.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> sequence;
    // E.g. two copies of pages 1 to 3: collated 1 2 3 1 2 3, otherwise 1 1 2 2 3 3.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            for (int p = first; p <= last; ++p) sequence.push_back(p);
    } else {
        for (int p = first; p <= last; ++p)
            for (int copy = 0; copy < copies; ++copy) sequence.push_back(p);
    }

    QPainter painter;
    if (!painter.begin(&printer)) throw PrintError("无法开始打印任务，请检查打印机。");
    try {
        // The painter's origin is the paper's corner (full page).
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            // Every page after the first needs newPage; the first is opened by begin.
            if (i > 0 && !printer.newPage()) throw PrintError("打印机无法开始新的一页。");
            // The page's part and its place in it.
            std::size_t index = static_cast<std::size_t>(sequence[i] - 1);
            const PrintedPart* part = parts.data();
            while (index >= part->layout.pages.size()) index -= (part++)->layout.pages.size();
            const PageContext context{*part->grid, *this,         part->layout,          sequence[i],
                                      pages,       moment,        part->section,         part->section && index == 0};
            paintPage(painter, context, part->layout.pages[index]);
        }
    } catch (...) {
        // Any failure, from a page or from painting, aborts the job before the exception reaches
        // the caller.
        printer.abort();
        throw;
    }
    painter.end();
}

}  // namespace bidsim::project
