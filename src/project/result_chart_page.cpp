/*
 * Builds the chart page, with the result chart filling the widget above a fixed-height strip of
 * three presentation radio buttons and a print button. A click on a radio button switches the
 * chart's kind, and the bar button starts checked. The page shows the project's chart when it is
 * built, then registers as the project's observer to show it again on each change. Printing asks
 * for a target, sets up a high-resolution landscape printer and hands it to printChartPage.
 */
#include "project/result_chart_page.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/command_guard.h"
#include "project/print_target.h"
#include "project/result_chart.h"
#include "project/widget_names.h"

namespace bidsim::project {

namespace names = widget_names;

namespace {

// Height of the button strip in pixels. It is fixed so that the chart takes all the remaining
// height.
constexpr int kStripHeight = 30;

// The small printer picture of the print button.
QIcon printerIcon() {
    // Drawn for the screen's pixel ratio, so that it stays sharp when scaled.
    QPixmap pixmap(QSize(16, 16) * qGuiApp->devicePixelRatio());
    // The pixmap is 16×16 times the ratio in device pixels (32×32 at ratio 2), while drawing stays
    // in 16×16 logical coordinates.
    pixmap.setDevicePixelRatio(qGuiApp->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5);
    p.setBrush(QColor(0xB8, 0xBE, 0xC8));
    p.drawRect(1, 6, 14, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);
    p.setPen(QColor(0x30, 0xA0, 0x30));
    p.drawPoint(13, 8);
    return QIcon(pixmap);
}

}  // namespace

void printChartPage(QPrinter& printer, const ResultChart& chart) {
    QPainter painter;
    // When begin fails the painter is not active, so no job exists that would need ending or
    // aborting.
    if (!painter.begin(&printer)) {
        throw PrintError("无法开始打印任务，请检查打印机。");
    }
    try {
        // The paint rectangle lies inside the margins, in device pixels at the printer's
        // resolution; the chart is painted from the origin at that size.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        chart.paint(painter, QRectF(0, 0, page.width(), page.height()));
    } catch (...) {
        printer.abort();
        throw;
    }
    painter.end();
}

ResultChartPage::ResultChartPage(evaluation::Project& project, QWidget* parent) : QWidget(parent), project_(project) {
    chart_ = new ResultChart(this);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(kStripHeight);
    barButton_ = new QRadioButton(QStringLiteral("柱形图"), strip);
    pieButton_ = new QRadioButton(QStringLiteral("饼形图"), strip);
    lineButton_ = new QRadioButton(QStringLiteral("曲线图"), strip);
    printButton_ = new QPushButton(printerIcon(), QStringLiteral("打印(&P)"), strip);
    barButton_->setObjectName(QString::fromLatin1(names::kBarChartButton));
    pieButton_->setObjectName(QString::fromLatin1(names::kPieChartButton));
    lineButton_->setObjectName(QString::fromLatin1(names::kLineChartButton));
    printButton_->setObjectName(QString::fromLatin1(names::kChartPrintButton));
    barButton_->setChecked(true);

    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 2, 8, 2);
    stripLayout->setSpacing(16);
    stripLayout->addWidget(barButton_);
    stripLayout->addWidget(pieButton_);
    stripLayout->addWidget(lineButton_);
    stripLayout->addWidget(printButton_);
    stripLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives the chart all the height the fixed strip leaves.
    layout->addWidget(chart_, 1);
    layout->addWidget(strip);

    connect(barButton_, &QRadioButton::clicked, this, [this] { chart_->setKind(ChartKind::Bar); });
    connect(pieButton_, &QRadioButton::clicked, this, [this] { chart_->setKind(ChartKind::Pie); });
    connect(lineButton_, &QRadioButton::clicked, this, [this] { chart_->setKind(ChartKind::Line); });
    connect(printButton_, &QPushButton::clicked, this, &ResultChartPage::printChart);

    // Shows the current chart before registering, so the page is filled even if the project never
    // reports a change.
    projectChartChanged();
    registration_ = project_.observe(*this);
}

void ResultChartPage::projectChartChanged() {
    // A project without a chart clears the view.
    if (project_.chart()) chart_->showPoints(*project_.chart());
    else chart_->clear();
}

void ResultChartPage::printChart() {
    runGuarded(
        [this] {
            // The suggested file name is the chart title plus ".pdf"; a cancelled choice gives no
            // target, and nothing is printed.
            const auto target = choosePrintTarget(this, chart_->title() + QStringLiteral(".pdf"));
            if (!target) return;
            QPrinter printer(QPrinter::HighResolution);
            printer.setDocName(chart_->title());
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            applyPrintTarget(printer, *target);
            printChartPage(printer, *chart_);
        },
        [this](const QString& text) {
            // A failure text goes to the owner's sink when one was set, otherwise into an error
            // box on this page.
            if (errorSink_) {
                errorSink_(text);
            } else {
                showPlainErrorReport(this, text);
            }
        });
}

}  // namespace bidsim::project
