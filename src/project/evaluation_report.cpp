#include "project/evaluation_report.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <exception>

#include "project/grid_qt_conversions.h"
#include "project/print_target.h"

namespace bidsim::project {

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

EvaluationReport::EvaluationReport() : printer_(evaluationReportSettings()) {}

void EvaluationReport::prepare(const ReportInput& in) {
    printer_.setGrid(in.sheet);

    if (printer_.titles().empty()) printer_.titles().emplace_back();
    ReportTitle& title = printer_.titles().front();
    title.text = QString::fromUtf8(kTitle);
    title.font.setFamily(QStringLiteral("黑体"));
    title.font.setPointSize(14);
    title.height = 0;

    const QFont sheetFont = in.sheet ? toQFont(in.sheet->font()) : QFont();
    const QString bidDate = in.bidDate.isValid() ? QLocale().toString(in.bidDate, QLocale::ShortFormat) : QString();

    struct Line {
        int row;
        QString text;
    };
    const Line left[] = {
        {1, QStringLiteral("工程名称：") + in.projectName},
        {2, QStringLiteral("建设单位：") + in.builder},
        {3, QStringLiteral("工程类型：") + in.projectType},
        {4, QStringLiteral("标底价(元)：") + in.referencePrice + QStringLiteral("   商务标最高限价=标底价×(1-") +
                in.limitReduction + QStringLiteral(")%")},
        {5, QStringLiteral("成本警戒值=") + in.costRule + QStringLiteral("下浮") + in.warningReduction + QStringLiteral("%")},
        {6, QStringLiteral("评标基准价=") + in.normRule},
    };
    const Line right[] = {
        {1, QStringLiteral("第&[Page]页 共&[Pages]页")},
        {2, QStringLiteral("建筑面积：") + in.floorArea},
        {3, QStringLiteral("投标日期：") + bidDate},
        {4, QStringLiteral("商务标最高限价：") + in.upperLimit},
        {5, QStringLiteral("成本警戒值：") + in.warningValue},
        {6, QStringLiteral("评标基准价：") + in.basePrice},
    };
    const Line bottom[] = {
        {1, QStringLiteral("低于评标基准价,每下降1%扣:") + in.belowDeduction + QStringLiteral("分")},
        {2, QStringLiteral("高于评标基准价,每上升1%扣:") + in.aboveDeduction + QStringLiteral("分") +
                QStringLiteral("商务标得分取:") + in.scoreDecimals + QStringLiteral("位小数")},
    };

    auto& header = printer_.header();
    header.clear();
    for (const Line& l : left) header.push_back({l.text, EntryAlignment::Left, l.row, 0, sheetFont, true});
    for (const Line& l : right) header.push_back({l.text, EntryAlignment::Right, l.row, 2, sheetFont, true});
    auto& footer = printer_.footer();
    footer.clear();
    for (const Line& l : bottom) footer.push_back({l.text, EntryAlignment::Left, l.row, 0, sheetFont, true});
}

void EvaluationReport::preview(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer_.configurePrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    std::exception_ptr failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            printer_.print(*target);
        } catch (...) {
            // Reported once the preview is closed; nothing may leave a Qt slot.
            if (!failure) failure = std::current_exception();
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });
    // Without a window manager a maximised window keeps its own size: start at the full screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        dialog.setGeometry(screen->availableGeometry());
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    if (failure) std::rethrow_exception(failure);
}

void EvaluationReport::print(QWidget* parent) {
    const auto target = choosePrintTarget(parent, QString::fromUtf8(kDocumentName) + QStringLiteral(".pdf"));
    if (!target) return;
    QPrinter printer(QPrinter::HighResolution);
    printer_.configurePrinter(printer);
    if (target->toPdf) {
        applyPrintTarget(printer, *target);
        printer_.print(printer);
        return;
    }
    const int pages = printer_.pageCount(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::max(1, pages));
    if (dialog.exec() != QDialog::Accepted) return;
    printer_.print(printer);
}

}  // namespace bidsim::project
