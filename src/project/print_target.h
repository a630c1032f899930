#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

class QPrinter;
class QWidget;

namespace bidsim::project {

// Where a print job goes: the system's printers, or a PDF file that the user
// chose because no printer is installed.
struct PrintTarget {
    bool toPdf = false;
    QString pdfPath;
};

// With printers installed: the system printers. Without: says so and offers
// to save the output as a PDF file instead, starting on `suggestedPdfPath`
// (in its folder when the path has one). Empty when the user declines.
std::optional<PrintTarget> choosePrintTarget(QWidget* parent, const QString& suggestedPdfPath);

// Points the printer at the chosen PDF file (no change for system printers).
void applyPrintTarget(QPrinter& printer, const PrintTarget& target);

// A failure of a print job: no job could be started on the printer or file.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows an error the way the general error report does: stop icon, OK, the
// application title. Used where no owner took the report over.
void showPlainErrorReport(QWidget* parent, const QString& text);

}  // namespace bidsim::project
