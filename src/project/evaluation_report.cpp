/*
 * Builds the printed evaluation report on a GridPrinter. prepare copies a ReportInput into the
 * printer's title, header and footer entries and refills the price-check table. showClosingSection
 * attaches that table as the closing section only while the option is on. preview, print and
 * saveAsPdf each configure a fresh QPrinter from the printer's settings, so prepare must run
 * before any of them. The printer receives a pointer to the member priceCheckTable_, so refilling
 * that table in place changes what the closing section prints without attaching it again.
 */
#include "project/evaluation_report.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <array>
#include <cmath>
#include <exception>

#include "evaluation/report_lines.h"
#include "project/grid_print_layout.h"
#include "project/grid_qt_conversions.h"
#include "project/native_path.h"
#include "project/print_target.h"
#include "storage/safe_file.h"

namespace bidsim::project {

// The settings are fixed for every report: one title row, monochrome, centred across the page,
// with grid lines and at full scale; the margins are given in centimetres as PrintMarginsCm orders
// them.
GridPrintSettings evaluationReportSettings() {
    GridPrintSettings settings;
    settings.documentName = QString::fromUtf8(EvaluationReport::kDocumentName);
    settings.margins = PrintMarginsCm{2, 2, 2, 1.5, 5, 1.5};
    settings.titleRows = 1;
    settings.monochrome = true;
    settings.centerHorizontally = true;
    settings.gridLines = true;
    settings.zoomPercent = 100;
    return settings;
}

namespace {

constexpr const char* kPriceCheckHeading = "报价分析";
// The columns of the section 报价分析, in 1/96 inch: together the width of
// A4 within the report's margins.
constexpr int kPriceCheckWidths[] = {80, 130, 430};
constexpr int kCellPadding = 3;  // as the grid printer leaves inside each cell edge

// The findings as a table (类型, 涉及行, 说明) in the sheet's font, each row
// as high as its wrapped texts need.
void fillPriceCheckTable(grid::Grid& table, const evaluation::PriceCheckResult& checks, const grid::Grid* sheet) {
    // Assigning a new grid drops the rows of any earlier call. Row 0 then takes the captions and
    // each finding is appended below it.
    table = grid::Grid(3, 1, 0, 1);
    if (sheet) table.setFont(sheet->font());
    std::vector<std::array<std::string, 3>> rows;
    for (const evaluation::PriceFinding& finding : checks.findings) {
        std::string involved;
        // The involved rows are joined with "、", so rows 3 and 7 give "3、7"; a finding with no
        // rows gives an empty text.
        for (int row : checks.rowsOf(finding)) involved += (involved.empty() ? "" : "、") + std::to_string(row);
        rows.push_back({std::string(evaluation::patternCaption(finding.kind)), involved,
                        evaluation::findingText(checks, finding)});
    }
    // With no findings the table still gets one row saying none of the listed patterns was found,
    // so the closing section is never just captions.
    if (rows.empty()) rows.push_back({"", "", "未发现所列的报价规律"});
    const char* captions[] = {"类型", "涉及行", "说明"};
    for (int col = 0; col < 3; ++col) {
        table.setColWidth(col, kPriceCheckWidths[col]);
        table.setText(col, 0, captions[col]);
    }
    // Row heights are measured with the table's own font as deviceFont gives it at factor 1.0, in
    // the same units as the column widths.
    const QFontMetricsF metrics(deviceFont(toQFont(table.font()), 1.0));
    for (const auto& texts : rows) {
        const int row = table.appendRow();
        // A row starts at one line's height, so a row whose texts are all empty is still one line
        // high.
        double height = metrics.lineSpacing();
        for (int col = 0; col < 3; ++col) {
            table.setText(col, row, texts[static_cast<std::size_t>(col)]);
            // The room is the column width less the padding on both sides, with a height large
            // enough that only the width limits wrapping. For the 说明 column that is 430 - 6 = 424.
            const QRectF room(0, 0, kPriceCheckWidths[col] - 2 * kCellPadding, 1e6);
            height = std::max(height, metrics.boundingRect(room, Qt::TextWordWrap,
                                                           QString::fromStdString(texts[static_cast<std::size_t>(col)]))
                                          .height());
        }
        // The tallest wrapped text is rounded up and padded at top and bottom: two lines of 16.5
        // give 33 + 6 = 39.
        table.setRowHeight(row, static_cast<int>(std::ceil(height)) + 2 * kCellPadding);
    }
}

}  // namespace

// The price-check table starts out with the same shape that fillPriceCheckTable gives it, so it is
// valid before the first prepare.
EvaluationReport::EvaluationReport() : printer_(evaluationReportSettings()), priceCheckTable_(3, 1, 0, 1) {}

void EvaluationReport::setPriceChecksShown(bool shown) {
    priceChecksShown_ = shown;
    // The section is attached or detached at once, so the next print or preview repaint follows
    // the new setting.
    showClosingSection();
}

void EvaluationReport::showClosingSection() {
    if (!priceChecksShown_) {
        printer_.setClosingSection(std::nullopt);
        return;
    }
    QFont heading(QStringLiteral("黑体"));
    heading.setPointSize(12);
    // The printer holds the address of the member table, so a later fillPriceCheckTable changes
    // the printed section directly.
    printer_.setClosingSection(ClosingSection{QString::fromUtf8(kPriceCheckHeading), heading, &priceCheckTable_});
}

void EvaluationReport::prepare(const ReportInput& in) {
    printer_.setGrid(in.sheet);

    // The title entry is created on the first call only; later calls overwrite that same entry, so
    // titles never pile up.
    if (printer_.titles().empty()) printer_.titles().emplace_back();
    ReportTitle& title = printer_.titles().front();
    title.text = QString::fromUtf8(evaluation::kReportTitle);
    title.font.setFamily(QStringLiteral("黑体"));
    title.font.setPointSize(14);
    title.height = 0;

    // Without a sheet the header and footer use a default QFont.
    const QFont sheetFont = in.sheet ? toQFont(in.sheet->font()) : QFont();
    // An invalid date prints as empty text rather than as a formatted date.
    const QString bidDate = in.bidDate.isValid() ? QLocale().toString(in.bidDate, QLocale::ShortFormat) : QString();

    auto toStd = [](const QString& text) { return text.toStdString(); };
    std::vector<std::string> methodLines;
    for (const QString& line : in.methodLines) methodLines.push_back(toStd(line));
    // reportLines decides which texts go to the left and right header lines and to the footer. The
    // fields are passed in the order its input expects.
    const evaluation::ReportLines lines = evaluation::reportLines({
        toStd(in.projectName), toStd(in.builder), toStd(in.floorArea), toStd(in.projectType), toStd(bidDate),
        toStd(in.referencePrice), toStd(in.limitReduction), toStd(in.warningRule), toStd(in.warningReduction),
        toStd(in.basePriceRule), toStd(in.kFactor), toStd(in.belowDeduction), toStd(in.aboveDeduction), toStd(in.scoreDecimals),
        toStd(in.upperLimit), toStd(in.warningValue), toStd(in.basePrice), toStd(in.methodName), methodLines,
    });
    auto entry = [&](const evaluation::ReportLine& line, EntryAlignment alignment, int column) {
        return PageEntry{QString::fromStdString(line.text), alignment, line.row, column, sheetFont, true};
    };

    auto& header = printer_.header();
    // Both lists are cleared before they are refilled, so preparing again replaces the lines
    // instead of adding to them.
    header.clear();
    for (const auto& line : lines.left) header.push_back(entry(line, EntryAlignment::Left, 0));
    // The right-hand lines are anchored at column 2 and the left-hand and footer lines at column
    // 0.
    for (const auto& line : lines.right) header.push_back(entry(line, EntryAlignment::Right, 2));
    auto& footer = printer_.footer();
    footer.clear();
    for (const auto& line : lines.footer) footer.push_back(entry(line, EntryAlignment::Left, 0));

    // The table is refilled before showClosingSection runs, so the section shows this
    // preparation's findings.
    fillPriceCheckTable(priceCheckTable_, in.priceChecks, in.sheet);
    showClosingSection();
}

void EvaluationReport::preview(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer_.configurePrinter(printer);
    // Without a printer the preview's 打印 writes a PDF file: offered in the project's folder.
    if (!pdfFolder_.isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFileName(QDir(pdfFolder_).filePath(QString::fromUtf8(kDocumentName) + QStringLiteral(".pdf")));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    std::exception_ptr failure;
    // paintRequested fires again on every updatePreview. Only the first exception is kept, and the
    // dialog is closed so that exec returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            printer_.print(*target);
        } catch (...) {
            // Reported once the preview is closed; nothing may leave a Qt slot.
            if (!failure) failure = std::current_exception();
            // The reject is queued so that it runs after this slot has returned.
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    // The report's option: the closing section 报价分析, shown at once.
    if (auto* tools = dialog.findChild<QToolBar*>()) {
        // The check box is parented to the toolbar and goes away with the dialog.
        auto* option = new QCheckBox(QStringLiteral("附报价分析"), tools);
        option->setObjectName(QStringLiteral("ChkPriceChecks"));
        option->setToolTip(QStringLiteral("在报表最后附上报价分析的结果（类型、涉及行、说明）"));
        option->setChecked(priceChecksShown_);
        tools->addSeparator();
        tools->addWidget(option);
        // Toggling re-attaches or detaches the section and repaints the pages, which emits
        // paintRequested again.
        QObject::connect(option, &QCheckBox::toggled, &dialog, [this, &dialog](bool on) {
            setPriceChecksShown(on);
            if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) pages->updatePreview();
        });
    }
    // Without a window manager a maximised window keeps its own size: start at the full screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        dialog.setGeometry(screen->availableGeometry());
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    // The first printing failure reaches the caller only after the modal dialog has closed.
    if (failure) std::rethrow_exception(failure);
}

void EvaluationReport::print(QWidget* parent) {
    const QString pdfName = QString::fromUtf8(kDocumentName) + QStringLiteral(".pdf");
    // The PDF is suggested in the PDF folder, or as a bare file name when no folder is set.
    const auto target = choosePrintTarget(parent, pdfFolder_.isEmpty() ? pdfName : QDir(pdfFolder_).filePath(pdfName));
    // Cancelling the choice prints nothing.
    if (!target) return;
    QPrinter printer(QPrinter::HighResolution);
    printer_.configurePrinter(printer);
    // A PDF goes through saveAsPdf, which sets up its own printer and shows no print dialog.
    if (target->toPdf) {
        saveAsPdf(target->pdfPath);
        return;
    }
    // The page count is taken before the dialog opens so that it can bound the page range. The
    // range is at least 1 even when the count is 0.
    const int pages = printer_.pageCount(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::max(1, pages));
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    printer_.print(printer);
}

void EvaluationReport::saveAsPdf(const QString& path) {
    // The printer writes to a file of its own choosing only: a scratch folder,
    // from which the finished file is put in place in one step.
    QTemporaryDir scratch;
    // The error text that Qt gives is appended to the message of the PrintError.
    if (!scratch.isValid()) throw PrintError("无法创建临时文件夹：" + scratch.errorString().toStdString());
    const QString draft = scratch.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer_.configurePrinter(printer);
    // applyPrintTarget directs the printer's output to the draft file in the scratch folder.
    applyPrintTarget(printer, PrintTarget{true, draft});
    // A PDF's title is what readers show for the file: the report's own title,
    // not the print job's name.
    printer.setDocName(QString::fromUtf8(kTitle));
    printer_.print(printer);
    // The finished draft is read whole and written to the target in one atomic step. If printing
    // throws, the target file stays as it was, and the scratch folder is removed when this
    // function returns.
    storage::writeFileAtomically(nativePath(path), storage::readWholeFile(nativePath(draft)));
}

}  // namespace bidsim::project
