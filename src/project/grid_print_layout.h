#pragma once

#include <QFont>
#include <QRectF>

#include <vector>

#include "grid/grid.h"
#include "project/grid_printer.h"

namespace bidsim::project {

// The printable face of the font (printFont) as it is drawn on a device with
// `unit` device pixels per 1/96 inch.
QFont deviceFont(const QFont& font, double unit);

// The box an entry of a header or footer line is drawn (and wraps) in, on the
// line `line`: left-aligned text from its place to the right margin, short of
// right-aligned text on the same line; right-aligned text from the left
// margin to the end of its place; centred and filled text in its place.
QRectF entryBox(const PageEntry& entry, const std::vector<PageEntry>& entries, const QRectF& line, double unit);

// Where everything of a printed grid goes, in device pixels of one printer.
struct GridPageLayout {
    struct RowSpan {
        int first = 0;  // body rows first .. last; first > last: none
        int last = -1;
    };

    double unit = 1;  // device pixels per 1/96 inch
    QRectF paper;
    QRectF content;  // the paper within the left, right, top and bottom margins
    std::vector<double> titleHeights;
    std::vector<double> headerLineHeights;  // header row n at index n - 1
    std::vector<double> footerLineHeights;
    double gridTop = 0;
    double gridBottom = 0;
    double footerTop = 0;
    double gridLeft = 0;
    double gridScale = 1;  // device pixels per grid pixel
    std::vector<int> columns;  // the printed (not hidden) columns, left to right
    int titleRows = 0;  // rows 0 .. titleRows - 1 head every page
    double headingHeight = 0;  // room above the grid on the first page
    std::vector<RowSpan> pages;
};

// Lays `grid` out on paper of the given size (device pixels) at `dpi`, with
// room for one line of `heading` above the grid on the first page when given.
// There is always at least one page.
GridPageLayout layOutGridPages(const grid::Grid& grid, const GridPrinter& printer, const QRectF& paper, double dpi,
                               const QFont* heading = nullptr);

}  // namespace bidsim::project
