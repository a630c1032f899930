#pragma once

#include <QDate>
#include <QString>

#include "evaluation/checks/price_checks.h"
#include "grid/grid.h"
#include "project/grid_printer.h"

class QWidget;

namespace bidsim::project {

// What the printed evaluation report shows besides the sheet: the texts of
// the project window's fields as they stand, unformatted.
struct ReportInput {
    // Project information.
    QString projectName;  // TxtGcName
    QString builder;      // TxtBuildUnit
    QString floorArea;    // TxtArea
    QString projectType;  // CBoxType
    QDate bidDate;        // DateTimePicker1; printed in the system's short date format
    // Evaluation parameters; the two rules as the chosen item's text, empty when none.
    QString referencePrice;    // TxtBdj
    QString limitReduction;    // TxtXjXf
    QString warningRule;          // CBoxCost
    QString warningReduction;  // TxtCbXf
    QString basePriceRule;          // CBoxNorm
    QString kFactor;           // TxtKvalue
    QString belowDeduction;    // TxtUp
    QString aboveDeduction;    // TxtDown
    QString scoreDecimals;     // SpinDecimal, the shown number
    // Evaluation results.
    QString upperLimit;    // TxtHightCost
    QString warningValue;  // TxtMidCost
    QString basePrice;     // TxtStandCost
    // A method other than the standard one: its name and formula lines with figures.
    QString methodName;
    QStringList methodLines;
    // The evaluation sheet; its font is copied into the header and footer lines.
    const grid::Grid* sheet = nullptr;
    // The price checks of the sheet, for the optional closing section 报价分析.
    evaluation::PriceCheckResult priceChecks;
};

// The grid printer settings of the evaluation report.
GridPrintSettings evaluationReportSettings();

// The evaluation report of one project window: its grid printer with the
// title, header and footer lines of the last preparation.
class EvaluationReport {
public:
    static constexpr const char* kTitle = "工程评标信息表";
    static constexpr const char* kDocumentName = "模似评标信息表";

    EvaluationReport();

    // Sets the report title and replaces the header and footer lines; preparing
    // again gives the same content, nothing accumulates.
    void prepare(const ReportInput& input);

    // Whether the report closes with the section 报价分析 (the price checks'
    // findings); off until switched on in the print preview's options.
    void setPriceChecksShown(bool shown);
    bool priceChecksShown() const { return priceChecksShown_; }
    const grid::Grid& priceCheckTable() const { return priceCheckTable_; }

    // The folder a PDF of the report is first offered in (the project's); empty: Qt's choice.
    void setPdfFolder(const QString& folder) { pdfFolder_ = folder; }

    // The print preview, maximised and modal, with its option 附报价分析;
    // returns when the user closes it.
    void preview(QWidget* parent);

    // The system print dialog (copies, collation, page range), then printing.
    // Without an installed printer: says so and offers a PDF file instead.
    void print(QWidget* parent);

    // The whole report as a PDF file, without a printer. Written through a
    // temporary file, so a failure leaves an existing file as it was; throws
    // PrintError or StorageError naming what failed.
    void saveAsPdf(const QString& path);

    GridPrinter& gridPrinter() { return printer_; }
    const GridPrinter& gridPrinter() const { return printer_; }

private:
    void showClosingSection();

    GridPrinter printer_;
    grid::Grid priceCheckTable_;
    bool priceChecksShown_ = false;
    QString pdfFolder_;
};

}  // namespace bidsim::project
