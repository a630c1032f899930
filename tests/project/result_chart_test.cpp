/*
 * Checks how bid rows become chart points, how a ResultChart keeps its title, kind and points
 * across rebuilds, and how the page and its buttons drive it. sheetOf builds a sheet from Bid
 * triples. render paints a chart onto a white 800 × 500 image, and pixelsNear counts the pixels
 * close to a colour. The paint tests compare counts before and after a rebuild, so a colour found
 * afterwards comes from the plotted points. Other tests check label boxes at several sizes and
 * resolutions, and the print path that saves a PDF when no printer is installed.
 */
#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "evaluation/project.h"

#include "../gui_support/gui_test_support.h"
#include "evaluation/sheet.h"
#include "project/result_chart.h"
#include "project/result_chart_drawing.h"
#include "project/result_chart_page.h"

using namespace bidsim;
using project::ChartKind;

namespace {

// The price, score and validity mark of one bid, kept as raw text so tests can feed in marks and
// scores that must be refused or read as zero.
struct Bid {
    const char* price;
    const char* score;
    const char* mark;
};

// A sheet with one bid row per entry, rows numbered from 1.
grid::Grid sheetOf(std::initializer_list<Bid> bids) {
    // The sheet is set up with default settings before any row is appended, so the first appended
    // row is row 1.
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, {});
    for (const Bid& b : bids) {
        const int row = sheet.appendRow();
        // Each firm name ends in its row number, so every row has a distinct firm text.
        sheet.setText(evaluation::kFirmColumn, row, "单位" + std::to_string(row));
        sheet.setText(evaluation::kPriceColumn, row, b.price);
        sheet.setText(evaluation::kScoreColumn, row, b.score);
        sheet.setText(evaluation::kValidityColumn, row, b.mark);
    }
    return sheet;
}

// Seven rows with mixed marks and scores. The companion test expects rows 1, 2, 4 and 7 to be
// kept: row 7's score "abc" gives y 0, and row 3 is dropped for its mark even though its score is
// valid.
grid::Grid sampleSheet() {
    return sheetOf({{"950000", "96.50", "1"},
                    {"1200000.00", "100.00", "Yes"},
                    {"990000", "0", "0"},
                    {"940000", "97.25", "Yes2"},
                    {"930000", "95", "No"},
                    {"920000", "", ""},
                    {"910000", "abc", "1"}});
}

// How many pixels of the image are within a small distance of `colour`.
int pixelsNear(const QImage& image, const QColor& colour) {
    // Sums the absolute red, green and blue differences and counts a pixel when the sum is under
    // 12. For target (200, 0, 0), pixel (195, 3, 2) sums to 10 and counts, while (205, 4, 3) sums
    // to 12 and does not. Alpha is ignored.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 12)
                ++count;
        }
    }
    return count;
}

QImage render(const project::ResultChart& chart) {
    // A fixed size filled with white, so pixels of a series colour can only come from what paint
    // draws.
    QImage image(800, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    chart.paint(painter, QRectF(0, 0, 800, 500));
    // The painter is ended before returning, because locals are destroyed only after the return
    // value has been built.
    painter.end();
    return image;
}

}  // namespace

class ResultChartTest : public QObject {
    Q_OBJECT

private slots:
    // CJK fonts are set once for the class, before any test paints Chinese titles or labels.
    void initTestCase() { bidsim::testing::useCjkFonts(); }

    // Each point's x is the sheet row number and y is the parsed score. Its label is the price
    // text exactly as written, so "1200000.00" keeps its decimals.
    void rebuildChartsValidBidsWithRowScoreAndPriceText() {
        const grid::Grid sheet = sampleSheet();
        const std::vector<project::ChartPoint> points = project::chartPointsFromSheet(sheet);
        // Rows 3 ("0"), 5 ("No") and 6 (not judged) are left out.
        const std::vector<double> xs{1, 2, 4, 7};
        const std::vector<double> ys{96.5, 100, 97.25, 0};
        const QStringList labels{"950000", "1200000.00", "940000", "910000"};
        // Sizes are compared first so the index loop cannot read past either vector.
        QCOMPARE(points.size(), xs.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            QCOMPARE(points[i].x, xs[i]);
            QCOMPARE(points[i].y, ys[i]);
            QCOMPARE(points[i].label, labels[static_cast<qsizetype>(i)]);
        }
    }

    void marksAreComparedExactly() {
        // Only row 4's "Yes2" survives. "yes", " 1" and "YES2" are all refused, which shows the
        // mark check is sensitive to case and spaces.
        const grid::Grid sheet = sheetOf({{"1", "1", "yes"}, {"2", "2", " 1"}, {"3", "3", "YES2"}, {"4", "4", "Yes2"}});
        const auto points = project::chartPointsFromSheet(sheet);
        QCOMPARE(points.size(), std::size_t{1});
        QCOMPARE(points[0].x, 4.0);
    }

    void titleIsSetByTheFirstRebuild() {
        project::ResultChart chart;
        // A fresh chart has the placeholder title "TChart", no points and the Bar kind.
        QCOMPARE(chart.title(), QStringLiteral("TChart"));
        QVERIFY(chart.points().empty());
        QVERIFY(chart.kind() == ChartKind::Bar);

        // The kind is set before the rebuild to show that a rebuild does not reset it.
        chart.setKind(ChartKind::Pie);
        chart.rebuildFromSheet(sampleSheet());
        QCOMPARE(chart.title(), QStringLiteral("工程中标分析图表"));
        QCOMPARE(chart.points().size(), std::size_t{4});
        QVERIFY(chart.kind() == ChartKind::Pie);  // the chosen presentation stays

        // One row whose mark is "0" yields no points, so a rebuild replaces the points rather than
        // adding to them.
        chart.rebuildFromSheet(sheetOf({{"5", "5", "0"}}));
        QVERIFY(chart.points().empty());  // the old points do not linger
    }

    // Bar and line are checked against the single series colour, pie against the colour of its
    // first and third slice. The loneBid rows use a sheet whose second row has mark "0", so only
    // one point is drawn.
    void everyPresentationDrawsItsSeries_data() {
        QTest::addColumn<ChartKind>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("loneBid");
        const QColor series = project::ResultChart::seriesColor();
        QTest::newRow("bar") << ChartKind::Bar << series << false;
        QTest::newRow("line") << ChartKind::Line << series << false;
        QTest::newRow("pie, first slice") << ChartKind::Pie << project::ResultChart::pieColor(0) << false;
        QTest::newRow("pie, third slice") << ChartKind::Pie << project::ResultChart::pieColor(2) << false;
        QTest::newRow("bar, one valid bid") << ChartKind::Bar << series << true;
        QTest::newRow("line, one valid bid") << ChartKind::Line << series << true;
        QTest::newRow("pie, one valid bid") << ChartKind::Pie << project::ResultChart::pieColor(0) << true;
    }

    void everyPresentationDrawsItsSeries() {
        QFETCH(ChartKind, kind);
        QFETCH(QColor, colour);
        QFETCH(bool, loneBid);
        project::ResultChart chart;
        chart.setKind(kind);
        // Zero matching pixels before any rebuild means the later count can only come from plotted
        // points.
        QCOMPARE(pixelsNear(render(chart), colour), 0);  // no points, no series
        chart.rebuildFromSheet(loneBid ? sheetOf({{"950000", "100", "Yes"}, {"990000", "", "0"}}) : sampleSheet());
        // More than 200 matching pixels is the floor each drawn bar set, line or slice must pass.
        QVERIFY(pixelsNear(render(chart), colour) > 200);
    }

    // The charts' fonts are chosen without asking a widget for its paint engine
    // outside a paint event, which Qt answers with a warning on every paint.
    void chartsOnScreenPaintWithoutWarnings() {
        // Any Qt warning matching "paintEngine" fails this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("paintEngine")));
        evaluation::Project document;
        project::ResultChartPage page(document);
        page.resize(640, 400);
        page.show();
        // The test waits until the window is exposed, so the repaints below run as real paint
        // events.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.chart().rebuildFromSheet(sampleSheet());
        // All three kinds are painted on screen in turn. The loop ends on bar, so the grab
        // afterwards is checked against the series colour.
        for (QAbstractButton* kind : {page.pieButton(), page.lineButton(), page.barButton()}) {
            QTest::mouseClick(kind, Qt::LeftButton);
            page.chart().repaint();
        }
        const QImage shown = page.chart().grab().toImage();
        QVERIFY(pixelsNear(shown, project::ResultChart::seriesColor()) > 200);
    }

    void pageSwitchesPresentationWithoutRebuilding() {
        evaluation::Project document;
        project::ResultChartPage page(document);
        // The bar button starts checked, matching the chart's default Bar kind.
        QVERIFY(page.barButton()->isChecked());
        QCOMPARE(page.barButton()->text(), QStringLiteral("柱形图"));
        QCOMPARE(page.pieButton()->text(), QStringLiteral("饼形图"));
        QCOMPARE(page.lineButton()->text(), QStringLiteral("曲线图"));
        // The "&" marks P as the button's mnemonic and is part of the text.
        QCOMPARE(page.printButton()->text(), QStringLiteral("打印(&P)"));
        page.resize(640, 400);
        page.show();
        page.chart().rebuildFromSheet(sampleSheet());
        // The point count is recorded to show that clicking the buttons changes only the kind.
        const auto before = page.chart().points().size();

        QTest::mouseClick(page.pieButton(), Qt::LeftButton);
        QVERIFY(page.chart().kind() == ChartKind::Pie);
        // The buttons are exclusive: checking pie unchecks bar.
        QVERIFY(!page.barButton()->isChecked());
        QTest::mouseClick(page.lineButton(), Qt::LeftButton);
        QVERIFY(page.chart().kind() == ChartKind::Line);
        QTest::mouseClick(page.barButton(), Qt::LeftButton);
        QVERIFY(page.chart().kind() == ChartKind::Bar);
        QCOMPARE(page.chart().points().size(), before);
    }

    void noTwoLabelsOverlapOnASmallChartOrAtDoubleScale() {
        // 26 bids with prices of a real tender's length, scores around 90.
        std::vector<evaluation::ChartPoint> points;
        for (int row = 1; row <= 26; ++row)
            points.push_back({row, 84.0 + row * 7 % 13, std::to_string(8928849 + row * 12345) + ".5"});
        project::ResultChart chart;
        chart.showPoints(points);
        struct Case {
            QSize size;
            int dpi;  // 192: the screen at 200 %
        };
        for (const Case& c : {Case{{800, 600}, 96}, Case{{800, 600}, 192}, Case{{1600, 1200}, 192},
                              Case{{400, 300}, 96}, Case{{1200, 800}, 96}}) {
            for (ChartKind kind : {ChartKind::Bar, ChartKind::Pie, ChartKind::Line}) {
                chart.setKind(kind);
                QImage image(c.size, QImage::Format_RGB32);
                // Dots per metre come from the dpi: 96 / 0.0254 ≈ 3779.5, rounded to 3780. The
                // painter sees this resolution.
                image.setDotsPerMeterX(qRound(c.dpi / 0.0254));
                image.setDotsPerMeterY(qRound(c.dpi / 0.0254));
                QPainter painter(&image);
                const project::ChartLabelBoxes boxes = chart.labelBoxes(painter, QRectF(QPointF(0, 0), QSizeF(c.size)));
                const QString where = QStringLiteral("%1x%2 at %3 dpi, kind %4")
                                          .arg(c.size.width()).arg(c.size.height()).arg(c.dpi).arg(int(kind));
                std::vector<QRectF> all = boxes.marks;
                all.insert(all.end(), boxes.others.begin(), boxes.others.end());
                // Boxes are measured in 96-dpi units. At 192 dpi an 800 × 600 image gives a 400 ×
                // 300 layout area.
                const QRectF layoutArea(0, 0, c.size.width() * 96.0 / c.dpi, c.size.height() * 96.0 / c.dpi);
                // Marks and other boxes are checked together. Each must lie inside the area, and
                // each pair i < j is tested once for overlap.
                for (std::size_t i = 0; i < all.size(); ++i) {
                    QVERIFY2(layoutArea.contains(all[i]), qPrintable(where));
                    for (std::size_t j = i + 1; j < all.size(); ++j)
                        QVERIFY2(!all[i].intersects(all[j]), qPrintable(where + QStringLiteral(": boxes %1 and %2").arg(i).arg(j)));
                }
                // The line kind draws no marks, so the thinning floor below does not apply to it.
                if (kind == ChartKind::Line) {
                    QVERIFY(boxes.marks.empty());
                    continue;
                }
                // Marks are thinned, never all dropped.
                QVERIFY2(boxes.marks.size() >= (kind == ChartKind::Bar ? 6u : 3u), qPrintable(where));
            }
        }

        // On an 800 × 600 image every bar keeps its price, turned upright.
        chart.setKind(ChartKind::Bar);
        // This image keeps its default resolution, so all 26 marks fit and are expected one per
        // point.
        QImage image(800, 600, QImage::Format_RGB32);
        QPainter painter(&image);
        const project::ChartLabelBoxes boxes = chart.labelBoxes(painter, QRectF(0, 0, 800, 600));
        QCOMPARE(boxes.marks.size(), points.size());
        QVERIFY(boxes.marks.front().height() > boxes.marks.front().width());
        // A few wide bars keep their marks reading across.
        chart.showPoints({points[0], points[1], points[2]});
        const project::ChartLabelBoxes few = chart.labelBoxes(painter, QRectF(0, 0, 800, 600));
        QCOMPARE(few.marks.size(), std::size_t(3));
        QVERIFY(few.marks.front().width() > few.marks.front().height());
    }

    void printWithoutPrinterSavesThePdfChosen() {
        // The save-to-PDF path is only reached when no printer is available.
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("chart.pdf");
        evaluation::Project document;
        project::ResultChartPage page(document);
        page.chart().rebuildFromSheet(sampleSheet());
        QTest::mouseClick(page.pieButton(), Qt::LeftButton);
        QString reported;
        // Errors go to the sink instead of a dialog, so the test can require that none was
        // reported.
        page.setErrorSink([&](const QString& text) { reported = text; });

        std::shared_ptr<bidsim::testing::ModalAnswer> fileAnswer;
        auto boxAnswer = bidsim::testing::answerNextModal<QMessageBox>([&](QMessageBox* box) {
            fileAnswer = bidsim::testing::answerNextModal<QFileDialog>(
                [&](QFileDialog* dialog) {
                    dialog->selectFile(pdf);
                    // accept is called through QDialog, where it is public. The virtual call still
                    // runs the file dialog's own accept.
                    static_cast<QDialog*>(dialog)->accept();
                },
                box);
            // Answering Yes leads on to the file dialog queued just above.
            box->button(QMessageBox::Yes)->click();
        });
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QVERIFY(boxAnswer->answered);
        QVERIFY(fileAnswer && fileAnswer->answered);
        QVERIFY2(reported.isEmpty(), qPrintable(reported));
        // The PDF's text is read back page by page, and the first page's text is squeezed before
        // searching.
        const QStringList pages = bidsim::testing::pdfPageTexts(pdf);
        QCOMPARE(pages.size(), 1);  // the whole chart on one page
        const QString text = bidsim::testing::squeezed(pages[0]);
        QVERIFY(text.contains(QStringLiteral("工程中标分析图表")));
        // The pie was printed: its price shows as a mark and again in the legend.
        QCOMPARE(text.count(QStringLiteral("1200000.00")), 2);
    }
};

BIDSIM_QTEST(ResultChartTest)
#include "result_chart_test.moc"
