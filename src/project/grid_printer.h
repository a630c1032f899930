#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

#include "grid/grid.h"

class QPainter;
class QPrinter;

namespace bidsim::project {

enum class EntryAlignment { Left, Center, Right, Fill };

// One entry of the page header or footer. Entries with the same row share a
// line; the column picks the place in it (0 left, 1 middle, 2 right third)
// and the alignment the position within that place. Long texts may run into
// the neighbouring places.
struct PageEntry {
    QString text;  // may hold "&[Page]", "&[Pages]" and the date and time placeholders
    EntryAlignment alignment = EntryAlignment::Left;
    int row = 1;
    int column = 0;
    QFont font;
    bool allPages = true;  // false: first page only
};

// A report title, centred above the header lines of every page.
struct ReportTitle {
    QString text;  // printed as it stands: no placeholders
    QFont font;
    int height = 0;  // in 1/96 inch; 0 makes it as high as its text needs
};

struct PrintMarginsCm {
    double top = 2;
    double left = 2;
    double right = 2;
    double bottom = 1.5;
    double header = 5;  // room for the titles and header lines below the top margin
    double footer = 1.5;  // room for the footer lines above the bottom margin
};

struct GridPrintSettings {
    QString documentName;
    PrintMarginsCm margins;
    int titleRows = 1;  // leading rows repeated at the top of every page
    bool monochrome = true;  // every text and line black
    bool centerHorizontally = true;
    bool gridLines = true;
    int zoomPercent = 100;  // the grid is also shrunk to the page width when wider
};

// A closing part printed after the grid's pages, on pages of its own under
// the same titles, header and footer lines: a heading above a table of its
// own whose cells wrap their texts within their columns (the table's row
// heights must leave room for that).
struct ClosingSection {
    QString heading;
    QFont headingFont;
    const grid::Grid* table = nullptr;
};

// Lays a grid out over A4 portrait pages under titles and header lines and
// above footer lines, and prints it. The grid always fits the page width, so
// every column, the sequence column included, is on every page; hidden
// columns take no room. The layout is made from scratch for every print, so
// the page count is known before the first page is drawn.
class GridPrinter {
public:
    explicit GridPrinter(GridPrintSettings settings = {});

    const GridPrintSettings& settings() const { return settings_; }

    void setGrid(const grid::Grid* grid) { grid_ = grid; }
    const grid::Grid* grid() const { return grid_; }

    std::vector<ReportTitle>& titles() { return titles_; }
    const std::vector<ReportTitle>& titles() const { return titles_; }
    std::vector<PageEntry>& header() { return header_; }
    const std::vector<PageEntry>& header() const { return header_; }
    std::vector<PageEntry>& footer() { return footer_; }
    const std::vector<PageEntry>& footer() const { return footer_; }
    // None: the grid's pages alone.
    void setClosingSection(std::optional<ClosingSection> section) { closing_ = std::move(section); }
    const std::optional<ClosingSection>& closingSection() const { return closing_; }

    // Paper A4 portrait, the document name, black and white, the whole paper
    // addressed (the margins are the printer's own business).
    void configurePrinter(QPrinter& printer) const;

    // Number of pages the grid and the closing section take on this printer's paper.
    int pageCount(QPrinter& printer) const;

    // Prints the pages the printer asks for (all of them, or its from-to
    // range) in the copies it asks for. Throws PrintError when no job can be
    // started or a page cannot be added; a failing job is aborted.
    void print(QPrinter& printer, const QDateTime& moment = QDateTime::currentDateTime()) const;

private:
    GridPrintSettings settings_;
    const grid::Grid* grid_ = nullptr;
    std::vector<ReportTitle> titles_;
    std::vector<PageEntry> header_;
    std::vector<PageEntry> footer_;
    std::optional<ClosingSection> closing_;
};

}  // namespace bidsim::project
