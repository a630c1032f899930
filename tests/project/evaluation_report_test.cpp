/*
 * Checks the evaluation report end to end: prepare() turns a ReportInput and its judged sheet into
 * the grid printer's title, header and footer entries, and the printed PDF is checked for its
 * text, layout and colours. Helpers build the sheet (fillSheet) and the input (sampleInput,
 * inputWithPriceChecks), print to PDF and read each page's text back. Rendering a page and
 * locating its words are left to the pdftoppm and pdftotext command-line tools. Tests that need
 * several pages call fillSheet with one more bid until pageCountOf reports three. Dialogs opened
 * by preview() and print() are answered by answerNextModal handlers that must be registered before
 * the call that blocks. Every file written goes under the one temporary folder dir_, which
 * initTestCase checks.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/gui_test_support.h"
#include "../gui_support/qt_test_registry.h"
#include "evaluation/checks/price_check_input.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_marks.h"
#include "project/evaluation_report.h"

using namespace bidsim;
using bidsim::testing::squeezed;

namespace {

// Zero-padded to three digits, so firmName(7) is 单位007 and no name up to 999 is contained in
// another; the per-page name counting in the three-page test relies on that.
QString firmName(int n) { return QStringLiteral("单位%1").arg(n, 3, 10, QLatin1Char('0')); }

// An evaluation sheet with `bids` judged rows: the first candidate, the second,
// one invalidated by the run and one by the user, the rest valid.
void fillSheet(grid::Grid& sheet, int bids) {
    evaluation::setUpNewSheet(sheet, {});
    for (int n = 1; n <= bids; ++n) {
        const int row = sheet.appendRow();
        sheet.setText(evaluation::kFirmColumn, row, firmName(n).toStdString());
        // Prices 1,001,000, 1,002,000 and so on rise by 1,000 a row, the arithmetic series that
        // the price checks find in inputWithPriceChecks.
        sheet.setText(evaluation::kPriceColumn, row, std::to_string(1000000 + n * 1000));
        sheet.setText(evaluation::kScoreColumn, row, "95.50");
        if (n == 1) {
            evaluation::markRunValid(sheet, row);
            evaluation::markFirstCandidate(sheet, row);
        } else if (n == 2) {
            evaluation::markRunValid(sheet, row);
            evaluation::markSecondCandidate(sheet, row);
        } else if (n == 3) {
            evaluation::markRunInvalid(sheet, row, evaluation::kStatusAboveLimit);
        } else if (n == 4) {
            evaluation::markUserInvalid(sheet, row);
        } else {
            evaluation::markRunValid(sheet, row);
        }
    }
}

// Every field gets a distinct text, so each header and footer entry can be traced to the field it
// came from in the expected lists below.
project::ReportInput sampleInput(const grid::Grid& sheet) {
    project::ReportInput in;
    in.projectName = QStringLiteral("城南小学教学楼");
    in.builder = QStringLiteral("城南区教育局");
    in.floorArea = QStringLiteral("5600");
    in.projectType = QStringLiteral("房屋建筑");
    in.bidDate = QDate(2024, 3, 5);
    in.referencePrice = QStringLiteral("1000000");
    in.limitReduction = QStringLiteral("5");
    in.warningRule = QStringLiteral("去掉最高、最低报价后的算术平均值");
    in.warningReduction = QStringLiteral("3");
    in.basePriceRule = QStringLiteral("直接对有效标进行算术平均值");
    in.belowDeduction = QStringLiteral("2");
    in.aboveDeduction = QStringLiteral("4");
    in.scoreDecimals = QStringLiteral("2");
    in.upperLimit = QStringLiteral("950000");
    in.warningValue = QStringLiteral("880000.5");
    in.basePrice = QStringLiteral("912345.67");
    // The input keeps only a pointer to the sheet, which must outlive the report's use of it; this
    // is also why rows added after prepare() change the page count that the growing loops check.
    in.sheet = &sheet;
    return in;
}

// Prints the prepared report into a PDF file and answers its pages' texts.
QStringList printToPdf(project::EvaluationReport& report, const QString& path, int fromPage = 0, int toPage = 0) {
    QPrinter printer(QPrinter::HighResolution);
    report.gridPrinter().configurePrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(fromPage, toPage);
    }
    report.gridPrinter().print(printer);
    return bidsim::testing::pdfPageTexts(path);
}

// The first page of a PDF file as an image at 100 dpi.
QImage renderFirstPage(const QString& pdf) {
    // With -singlefile, pdftoppm writes stem.png with no page number in its name, which is the
    // file read back here.
    QProcess render;
    const QString stem = pdf + QStringLiteral(".page");
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                             QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"), pdf, stem});
    // A run that is not finished within 60 seconds, or that never starts, returns a null image;
    // the callers check isNull or get a count of 0 dark pixels.
    if (!render.waitForFinished(60000)) return {};
    return QImage(stem + QStringLiteral(".png"));
}

// A pixel counts as dark when its HSL lightness is below 100 out of 255, so black text and lines
// count and the grey edges left by anti-aliasing mostly do not.
int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 100) ++dark;
    return dark;
}

// The sample input with the price checks of its sheet (whose prices rise by
// 1,000 元 a row: one arithmetic series over all of them).
project::ReportInput inputWithPriceChecks(const grid::Grid& sheet) {
    project::ReportInput in = sampleInput(sheet);
    // The bids are taken from the sheet with default Parameters, and 950000.0 matches the
    // upperLimit text of sampleInput, so the checks see the same limit that the header prints.
    const evaluation::PriceCheckInput prices = evaluation::priceCheckInputOf(sheet, evaluation::Parameters{});
    in.priceChecks = evaluation::checkPrices(prices.bids, 950000.0, {});
    return in;
}

// The words of a PDF file's first page with their boxes (points), as pdftotext -bbox reads them.
struct PdfWord {
    // In points, with y measured down from the top of the page, as pdftotext reports it.
    QRectF box;
    QString text;
};
QList<PdfWord> firstPageWords(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000)) return {};
    // Static so it is compiled once; it relies on pdftotext writing the attributes in the order
    // xMin, yMin, xMax, yMax, and captures them with the word's text.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        // The top-left corner (xMin, yMin) and the bottom-right corner (xMax, yMax) make the box.
        words.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         m.captured(5)});
    }
    return words;
}

// Counts pages for PDF output without naming a file, so nothing is written.
int pageCountOf(project::EvaluationReport& report) {
    QPrinter printer(QPrinter::HighResolution);
    report.gridPrinter().configurePrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return report.gridPrinter().pageCount(printer);
}

}  // namespace

class EvaluationReportTest : public QObject {
    Q_OBJECT

private slots:
    // CJK fonts are installed before any report is laid out, so the 黑体 and 宋体 texts have glyphs;
    // dir_ must exist for every test that writes into it.
    void initTestCase() {
        bidsim::testing::useCjkFonts();
        QVERIFY(dir_.isValid());
    }

    void preparesTitleHeaderAndFooterEntries() {
        grid::Grid sheet;
        fillSheet(sheet, 5);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        const auto& printer = report.gridPrinter();

        // A single title entry whose height is 0.
        QCOMPARE(printer.titles().size(), std::size_t{1});
        QCOMPARE(printer.titles()[0].text, QStringLiteral("工程评标信息表"));
        QCOMPARE(printer.titles()[0].font.family(), QStringLiteral("黑体"));
        QCOMPARE(printer.titles()[0].font.pointSize(), 14);
        QCOMPARE(printer.titles()[0].height, 0);

        // The date is formatted with the running locale's short format, just as the report is
        // expected to format it, so the test does not depend on the machine's locale.
        const QString date = QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat);
        // The six left-column entries come first, then the six right-column ones; the page number
        // entry keeps its &[Page] and &[Pages] placeholders until printing.
        const QStringList expected{
            QStringLiteral("工程名称：城南小学教学楼"),
            QStringLiteral("建设单位：城南区教育局"),
            QStringLiteral("工程类型：房屋建筑"),
            QStringLiteral("标底价(元)：1000000   商务标最高限价=标底价×(1-5)%"),
            QStringLiteral("成本警戒值=去掉最高、最低报价后的算术平均值下浮3%"),
            QStringLiteral("评标基准价=直接对有效标进行算术平均值"),
            QStringLiteral("第&[Page]页 共&[Pages]页"),
            QStringLiteral("建筑面积：5600"),
            QStringLiteral("投标日期：") + date,
            QStringLiteral("商务标最高限价：950000"),
            QStringLiteral("成本警戒值：880000.5"),
            QStringLiteral("评标基准价：912345.67"),
        };
        QCOMPARE(printer.header().size(), std::size_t{12});
        const QFont sheetFont = printer.header()[0].font;
        for (std::size_t i = 0; i < 12; ++i) {
            const project::PageEntry& e = printer.header()[i];
            QCOMPARE(e.text, expected[static_cast<qsizetype>(i)]);
            // Entry i goes to row i % 6 + 1, in column 0 for i < 6 and column 2 otherwise: i = 6,
            // the page number, lands in row 1 of the right column, right-aligned.
            QCOMPARE(e.row, static_cast<int>(i % 6) + 1);
            QCOMPARE(e.column, i < 6 ? 0 : 2);
            QVERIFY(e.alignment == (i < 6 ? project::EntryAlignment::Left : project::EntryAlignment::Right));
            QVERIFY(e.allPages);
            QCOMPARE(e.font, sheetFont);
        }
        QCOMPARE(sheetFont.family(), QStringLiteral("宋体"));

        QCOMPARE(printer.footer().size(), std::size_t{2});
        QCOMPARE(printer.footer()[0].text, QStringLiteral("低于评标基准价,每下降1%扣:2分"));
        QCOMPARE(printer.footer()[1].text, QStringLiteral("高于评标基准价,每上升1%扣:4分商务标得分取:2位小数"));
        for (const auto& e : printer.footer()) {
            QCOMPARE(e.column, 0);
            QVERIFY(e.alignment == project::EntryAlignment::Left);
        }
        // The second footer line sits in row 2; both lines are left-aligned in column 0.
        QCOMPARE(printer.footer()[1].row, 2);
    }

    // With a method name and its formula lines, the left column keeps rows 1 to 4, then gives row
    // 5 to the method's name and the next rows to its lines, and the footer becomes empty.
    void anotherMethodsNameAndFormulaTakeTheStandardLinesPlace() {
        grid::Grid sheet;
        fillSheet(sheet, 5);
        project::ReportInput in = sampleInput(sheet);
        in.methodName = QStringLiteral("组距中位数法");
        in.methodLines = QStringList{QStringLiteral("A系列：(L − P)/L × 100 < t1（L = 1,000，t1 = 13）"),
                                     QStringLiteral("D = min(L × (1 − t2), M) × C（D = 831.6，M = 840，C = 0.99）")};
        project::EvaluationReport report;
        report.prepare(in);
        QStringList left;
        for (const project::PageEntry& e : report.gridPrinter().header())
            if (e.column == 0) left << QStringLiteral("%1 %2").arg(e.row).arg(e.text);
        QCOMPARE(left, (QStringList{QStringLiteral("1 工程名称：城南小学教学楼"), QStringLiteral("2 建设单位：城南区教育局"),
                                    QStringLiteral("3 工程类型：房屋建筑"),
                                    QStringLiteral("4 标底价(元)：1000000   商务标最高限价=标底价×(1-5)%"),
                                    QStringLiteral("5 评标办法：组距中位数法"), QStringLiteral("6 ") + in.methodLines[0],
                                    QStringLiteral("7 ") + in.methodLines[1]}));
        QVERIFY(report.gridPrinter().footer().empty());
        const QStringList pages = printToPdf(report, dir_.filePath("method.pdf"));
        // The patterns leave out the spaces of the source lines, because they are matched against
        // squeezed() text.
        QVERIFY2(squeezed(pages[0]).contains(QStringLiteral("评标办法：组距中位数法")), qPrintable(pages[0]));
        QVERIFY2(squeezed(pages[0]).contains(QStringLiteral("M=840")), qPrintable(pages[0]));
    }

    void longFormulaLinesWrapWithinTheMarginsBesideTheRightColumn() {
        grid::Grid sheet;
        fillSheet(sheet, 5);
        project::ReportInput in = sampleInput(sheet);
        in.methodName = QStringLiteral("加权区间法");
        const QString longLine = QStringLiteral(
            "评标基准价D = A × K1 + B × K2，A为有效报价去掉最高和最低各20%后的算术平均值，B为最高限价下浮后的值"
            "（A = 912,345.67，K1 = 0.7，B = 902,500，K2 = 0.3，D = 909,391.97）");
        in.methodLines = QStringList{longLine, longLine};
        project::EvaluationReport report;
        report.prepare(in);
        const QString pdf = dir_.filePath("long.pdf");
        const QStringList pages = printToPdf(report, pdf);
        QVERIFY(!pages.isEmpty());
        // The whole line is printed, its end too.
        QVERIFY2(squeezed(pages[0]).count(QStringLiteral("D=909,391.97）")) == 2, qPrintable(pages[0]));

        // More than 20 words guards against an empty list from a failed pdftotext run, which would
        // let both loops below pass without checking anything.
        const QList<PdfWord> words = firstPageWords(pdf);
        QVERIFY(words.size() > 20);
        // The A4 width in points minus the right margin, whose value is converted from centimetres
        // at 72 / 2.54 points each: a 2 cm margin takes about 56.7 points.
        const double pointsPerCm = 72 / 2.54;
        const double rightEdge = QPageSize(QPageSize::A4).size(QPageSize::Point).width() -
                                 report.gridPrinter().settings().margins.right * pointsPerCm;
        for (const PdfWord& w : words) {
            // One point of slack absorbs rounding in the reported boxes.
            QVERIFY2(w.box.right() <= rightEdge + 1, qPrintable(QStringLiteral("%1 ends at %2 beyond %3")
                                                                    .arg(w.text).arg(w.box.right()).arg(rightEdge)));
        }
        // No text is printed over another (the formula over 评标基准价：… beside it, say).
        for (int i = 0; i < words.size(); ++i) {
            for (int j = i + 1; j < words.size(); ++j) {
                // Overlaps thinner than 1 point across or 2 points down are allowed, so words and
                // lines that merely touch do not fail the check.
                const QRectF both = words[i].box.intersected(words[j].box);
                QVERIFY2(both.width() < 1 || both.height() < 2,
                         qPrintable(QStringLiteral("“%1” over “%2”").arg(words[i].text, words[j].text)));
            }
        }
    }

    // No sheet rows and a default input: each entry keeps its label with nothing after it, and the
    // cost warning line drops both its rule and its reduction, leaving 成本警戒值=下浮%.
    void emptyFieldsLeaveEmptyParts() {
        grid::Grid sheet;
        fillSheet(sheet, 0);
        project::EvaluationReport report;
        project::ReportInput in;
        in.sheet = &sheet;
        report.prepare(in);
        QCOMPARE(report.gridPrinter().header()[0].text, QStringLiteral("工程名称："));
        QCOMPARE(report.gridPrinter().header()[4].text, QStringLiteral("成本警戒值=下浮%"));
        QCOMPARE(report.gridPrinter().header()[8].text, QStringLiteral("投标日期："));
    }

    void threePagesRepeatTitleHeaderFooterAndSheetHeader() {
        grid::Grid sheet;
        fillSheet(sheet, 10);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        // Grow the sheet until the report takes three pages.
        int bids = 10;
        while (pageCountOf(report) < 3) fillSheet(sheet, ++bids);
        QCOMPARE(pageCountOf(report), 3);
        report.prepare(sampleInput(sheet));  // a second preparation adds nothing

        const QStringList pages = printToPdf(report, dir_.filePath("three.pdf"));
        QCOMPARE(pages.size(), 3);
        // The right-column date is checked by its label alone; the dated text follows the locale.
        const QStringList everyPage{
            QStringLiteral("工程评标信息表"),
            QStringLiteral("工程名称：城南小学教学楼"),
            QStringLiteral("建设单位：城南区教育局"),
            QStringLiteral("工程类型：房屋建筑"),
            QStringLiteral("标底价(元)：1000000商务标最高限价=标底价×(1-5)%"),
            QStringLiteral("成本警戒值=去掉最高、最低报价后的算术平均值下浮3%"),
            QStringLiteral("评标基准价=直接对有效标进行算术平均值"),
            QStringLiteral("建筑面积：5600"),
            QStringLiteral("投标日期："),
            QStringLiteral("商务标最高限价：950000"),
            QStringLiteral("成本警戒值：880000.5"),
            QStringLiteral("评标基准价：912345.67"),
            QStringLiteral("低于评标基准价,每下降1%扣:2分"),
            QStringLiteral("高于评标基准价,每上升1%扣:4分商务标得分取:2位小数"),
            QStringLiteral("投标单位名称"),
            QStringLiteral("报价(元)"),
            QStringLiteral("商务标得分"),
        };
        int firmsSeen = 0;
        for (int p = 0; p < 3; ++p) {
            const QString text = squeezed(pages[p]);
            // The page number placeholders are resolved per page, e.g. 第2页共3页 on the second page.
            QVERIFY2(text.contains(QStringLiteral("第%1页共3页").arg(p + 1)), qPrintable(pages[p]));
            for (const QString& line : everyPage) {
                QVERIFY2(text.count(squeezed(line)) >= 1, qPrintable(line + QStringLiteral(" on page ") + QString::number(p + 1)));
            }
            // Exactly one title and one of each header and footer line per page, which also shows
            // that the second prepare() added no entries.
            QCOMPARE(text.count(QStringLiteral("工程评标信息表")), 1);
            QCOMPARE(text.count(QStringLiteral("工程名称：")), 1);
            QCOMPARE(text.count(QStringLiteral("低于评标基准价,每下降1%扣:")), 1);
            // The hidden validity column takes no room and prints nothing.
            QVERIFY(text.contains(QStringLiteral("状态备注")));
            QVERIFY(!text.contains(QStringLiteral("备注有效")));
            QVERIFY(!text.contains(QStringLiteral("Yes")));
            // Each zero-padded firm name is counted on every page where it appears, so the total
            // matching bids shows that none was left out.
            for (int n = 1; n <= bids; ++n) {
                if (text.contains(firmName(n))) ++firmsSeen;
            }
        }
        QCOMPARE(firmsSeen, bids);  // every bid printed once
        // The sequence column numbers the bids.
        QVERIFY(squeezed(pages[2]).contains(QString::number(bids) + firmName(bids)));
    }

    // Placeholders typed into a project field are replaced like the report's own: on a one-page
    // report 甲&[Page]乙&[Pages]丙 prints as 甲1乙1丙.
    void placeholdersInProjectFieldsAreReplaced() {
        grid::Grid sheet;
        fillSheet(sheet, 3);
        project::EvaluationReport report;
        project::ReportInput in = sampleInput(sheet);
        in.projectName = QStringLiteral("甲&[Page]乙&[Pages]丙");
        report.prepare(in);
        const QStringList pages = printToPdf(report, dir_.filePath("placeholder.pdf"));
        QCOMPARE(pages.size(), 1);
        QVERIFY2(squeezed(pages[0]).contains(QStringLiteral("工程名称：甲1乙1丙")), qPrintable(pages[0]));
    }

    void pdfTextLayerCarriesIdeographsNotRadicals() {
        // Ideographs whose glyphs the CJK fonts also give to radicals, in the
        // title (黑体), the header lines and the cells (宋体), bold and plain.
        grid::Grid sheet;
        evaluation::setUpNewSheet(sheet, {});
        const QStringList firms{QStringLiteral("一建车门工程公司"), QStringLiteral("长风马鱼龙见页建设")};
        for (const QString& firm : firms) {
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, firm.toStdString());
            sheet.setText(evaluation::kPriceColumn, row, "948500");
        }
        sheet.setCellFontStyle(evaluation::kFirmColumn, 2, grid::kFontBold);
        project::EvaluationReport report;
        project::ReportInput in = sampleInput(sheet);
        in.projectName = QStringLiteral("一期工程");
        report.prepare(in);
        const QStringList pages = printToPdf(report, dir_.filePath("searchable.pdf"));
        QCOMPARE(pages.size(), 1);
        const QString text = squeezed(pages[0]);
        for (const QString& wanted : QStringList{QStringLiteral("工程评标信息表"), QStringLiteral("工程名称：一期工程"),
                                                 firms[0], firms[1]}) {
            QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral(" not in ") + pages[0]));
        }
        // U+2E80 to U+2FDF holds the CJK Radicals Supplement and Kangxi Radicals blocks; a text
        // layer that mapped 一 (U+4E00) to the radical U+2F00 would look right on paper and still
        // fail this check.
        for (const QChar c : text) {
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("radical U+%1 in ").arg(c.unicode(), 4, 16) + pages[0]));
        }
    }

    // A range of pages 2 to 3 gives two PDF pages that keep the whole report's numbering, so the
    // first one printed reads 第2页共3页.
    void printsOnlyTheChosenPageRange() {
        grid::Grid sheet;
        int bids = 10;
        fillSheet(sheet, bids);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        while (pageCountOf(report) < 3) fillSheet(sheet, ++bids);
        const QStringList pages = printToPdf(report, dir_.filePath("range.pdf"), 2, 3);
        QCOMPARE(pages.size(), 2);
        QVERIFY(squeezed(pages[0]).contains(QStringLiteral("第2页共3页")));
        QVERIFY(squeezed(pages[1]).contains(QStringLiteral("第3页共3页")));
    }

    void printsEverythingBlack() {
        grid::Grid sheet;
        fillSheet(sheet, 6);  // red, blue and green rows
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        const QString pdf = dir_.filePath("colours.pdf");
        QCOMPARE(printToPdf(report, pdf).size(), 1);
        const QImage image = renderFirstPage(pdf);
        QVERIFY(!image.isNull());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel passes as grey when its red, green and blue values lie within 24 of each
                // other, a margin for anti-aliased edges.
                QVERIFY2(std::abs(c.red() - c.green()) < 24 && std::abs(c.green() - c.blue()) < 24,
                         qPrintable(QStringLiteral("coloured pixel at %1,%2").arg(x).arg(y)));
            }
        }
        // More than 1,000 dark pixels shows that the page is not blank, so the grey check above is
        // not met by an empty render.
        QVERIFY(darkPixels(image) > 1000);
    }

    void struckOutCellsPrintStruckOut() {
        // The same sheet twice, once with the firm and price of its bid struck out.
        int dark[2] = {0, 0};
        for (int struck = 0; struck < 2; ++struck) {
            grid::Grid sheet;
            evaluation::setUpNewSheet(sheet, {});
            const int row = sheet.appendRow();
            sheet.setText(evaluation::kFirmColumn, row, "城南建设有限公司");
            sheet.setText(evaluation::kPriceColumn, row, "948500.00");
            if (struck) {
                sheet.setCellFontStyle(evaluation::kFirmColumn, row, grid::kFontStrikeOut);
                sheet.setCellFontStyle(evaluation::kPriceColumn, row, grid::kFontStrikeOut);
            }
            project::EvaluationReport report;
            report.prepare(sampleInput(sheet));
            const QString pdf = dir_.filePath(QStringLiteral("struck%1.pdf").arg(struck));
            QCOMPARE(printToPdf(report, pdf).size(), 1);
            dark[struck] = darkPixels(renderFirstPage(pdf));
        }
        QVERIFY(dark[0] > 1000);
        // The strike-out lines through both cells must add more than 40 dark pixels to the same
        // page without them.
        QVERIFY2(dark[1] > dark[0] + 40, qPrintable(QStringLiteral("%1 vs %2").arg(dark[1]).arg(dark[0])));
    }

    void previewIsMaximisedModalAndPaged() {
        grid::Grid sheet;
        int bids = 10;
        fillSheet(sheet, bids);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        while (pageCountOf(report) < 3) fillSheet(sheet, ++bids);
        // Prepared again after the sheet has grown, before the preview opens.
        report.prepare(sampleInput(sheet));

        bool maximised = false;
        int previewPages = 0;
        // The handler must be registered before preview() opens its modal dialog; it reads the
        // dialog's state and rejects it, which ends the modal loop so that preview() returns.
        auto answer = bidsim::testing::answerNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            maximised = dialog->windowState().testFlag(Qt::WindowMaximized);
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) previewPages = widget->pageCount();
            dialog->reject();
        });
        report.preview(nullptr);
        // answered is true only if the dialog really opened and reached the handler.
        QVERIFY(answer->answered);
        QVERIFY(maximised);
        QCOMPARE(previewPages, 3);
    }

    void aPdfFromThePreviewIsOfferedInTheProjectsFolder() {
        // With a printer installed the preview prints on it and offers no PDF file, so the test
        // only runs without one.
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("printers are installed: the preview prints on them");
        grid::Grid sheet;
        fillSheet(sheet, 5);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        QTemporaryDir projectFolder;
        report.setPdfFolder(projectFolder.path());
        QString offered;
        std::shared_ptr<bidsim::testing::ModalAnswer> printAnswer;
        auto previewAnswer = bidsim::testing::answerNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
            // Registered inside the preview's handler with the preview as parent, so it answers
            // the print dialog that the preview's action opens while the preview is still open.
            printAnswer = bidsim::testing::answerNextModal<QPrintDialog>(
                [&](QPrintDialog* print) {
                    if (auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename"))) offered = name->text();
                    print->reject();
                },
                preview);
            // The preview's own 打印 button.
            for (QAction* action : preview->findChildren<QAction*>()) {
                // The action is found by its text, which must match the language the test runs in.
                if (action->text() != QStringLiteral("Print")) continue;
                action->trigger();
                break;
            }
            preview->reject();
        });
        report.preview(nullptr);
        QVERIFY(previewAnswer->answered);
        QVERIFY(printAnswer && printAnswer->answered);
        // Both sides are compared as absolute paths, so a relative or differently written offer of
        // the same file still passes.
        QCOMPARE(QFileInfo(offered).absoluteFilePath(), QDir(projectFolder.path()).filePath(QStringLiteral("模似评标信息表.pdf")));
    }

    void priceCheckSectionIsOffByDefaultAndClosesTheReportWhenOn() {
        grid::Grid sheet;
        fillSheet(sheet, 6);
        QTemporaryDir dir;
        project::EvaluationReport standard;
        standard.prepare(sampleInput(sheet));
        // The report without price checks is the reference that the other prints are compared
        // with.
        const QStringList plain = printToPdf(standard, dir.filePath(QStringLiteral("plain.pdf")));

        project::EvaluationReport report;
        report.prepare(inputWithPriceChecks(sheet));
        QVERIFY(!report.priceChecksShown());
        const QStringList off = printToPdf(report, dir.filePath(QStringLiteral("off.pdf")));
        // Price checks computed but not shown must print exactly the same page texts as a report
        // without them.
        QCOMPARE(off, plain);  // the findings known but not asked for change nothing

        report.setPriceChecksShown(true);
        const QStringList on = printToPdf(report, dir.filePath(QStringLiteral("on.pdf")));
        // Shown, the section adds one page after the sheet's pages.
        QCOMPARE(on.size(), plain.size() + 1);
        for (int page = 0; page < plain.size(); ++page) {
            // The page count in the footer grows; the sheet's pages are otherwise as they were.
            QVERIFY(!on[page].contains(QStringLiteral("报价分析")));
        }
        const QString last = squeezed(on.back());
        // The six rows' prices rise by 1,000 each, so the finding names rows 1 to 6 as an
        // arithmetic series with a common difference of about 1,000 元.
        for (const QString& expected :
             {QStringLiteral("工程评标信息表"), QStringLiteral("报价分析"), QStringLiteral("类型"),
              QStringLiteral("涉及行"), QStringLiteral("说明"), QStringLiteral("等差数列"), QStringLiteral("1、2、3、4、5、6"),
              QStringLiteral("第1、2、3、4、5、6行报价呈等差数列，公差约1,000元（偏差≤2%）"), QStringLiteral("城南小学教学楼")})
            QVERIFY2(last.contains(squeezed(expected)), qPrintable(expected + QStringLiteral(" in ") + last));

        report.setPriceChecksShown(false);
        // Turning the option off again prints the plain report once more.
        QCOMPARE(printToPdf(report, dir.filePath(QStringLiteral("off-again.pdf"))), plain);
    }

    void priceCheckSectionWithoutFindingsSaysSo() {
        grid::Grid sheet;
        fillSheet(sheet, 2);
        project::EvaluationReport report;
        report.prepare(inputWithPriceChecks(sheet));
        report.setPriceChecksShown(true);
        QTemporaryDir dir;
        const QStringList pages = printToPdf(report, dir.filePath(QStringLiteral("none.pdf")));
        // Two bids give no finding, yet the section still takes its own page to say so.
        QCOMPARE(pages.size(), 2);
        QVERIFY2(squeezed(pages.back()).contains(squeezed(QStringLiteral("未发现所列的报价规律"))),
                 qPrintable(pages.back()));
    }

    void manyFindingsRunOverPagesWithTheirHeadRowRepeated() {
        grid::Grid sheet;
        fillSheet(sheet, 4);
        project::ReportInput in = sampleInput(sheet);
        // 120 pairs of equal prices.
        std::vector<evaluation::CheckedBid> bids;
        // n / 2 in integer division gives rows 2k+1 and 2k+2 the same price, so 240 bids make 120
        // pairs of equal prices; rows 239 and 240 are the last pair.
        for (int n = 0; n < 240; ++n) bids.push_back({n + 1, (100000 + n / 2 * 7919) * 100LL, false});
        // No upper limit is passed to the checks here.
        in.priceChecks = evaluation::checkPrices(bids, std::nullopt, {});
        project::EvaluationReport report;
        report.prepare(in);
        report.setPriceChecksShown(true);
        QTemporaryDir dir;
        const QStringList pages = printToPdf(report, dir.filePath(QStringLiteral("long.pdf")));
        QVERIFY(pages.size() >= 3);
        // The section begins on page 2; page 3 continues the table with its head row (涉及行) but
        // without the section title.
        QVERIFY(squeezed(pages[1]).contains(QStringLiteral("报价分析")));
        QVERIFY(!squeezed(pages[2]).contains(QStringLiteral("报价分析")));
        QVERIFY(squeezed(pages[2]).contains(QStringLiteral("涉及行")));
        QVERIFY(squeezed(pages.back()).contains(QStringLiteral("第239、240行报价相同")));
    }

    void previewOffersThePriceCheckSection() {
        grid::Grid sheet;
        fillSheet(sheet, 6);
        project::EvaluationReport report;
        report.prepare(inputWithPriceChecks(sheet));
        const int sheetPages = pageCountOf(report);
        bool offAtFirst = false;
        int pagesWithSection = 0;
        auto answer = bidsim::testing::answerNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            // If the option is missing, the dialog is rejected at once so preview() returns and
            // the checks below fail instead of waiting.
            auto* option = dialog->findChild<QCheckBox*>(QStringLiteral("ChkPriceChecks"));
            if (!option) return dialog->reject();
            offAtFirst = !option->isChecked() && option->text() == QStringLiteral("附报价分析");
            // Checking the option in the open preview must repaginate it to one more page than the
            // sheet alone has.
            option->setChecked(true);
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) pagesWithSection = widget->pageCount();
            dialog->reject();
        });
        report.preview(nullptr);
        QVERIFY(answer->answered);
        QVERIFY(offAtFirst);
        QCOMPARE(pagesWithSection, sheetPages + 1);
        // The choice made in the preview stays on the report after the dialog closes.
        QVERIFY(report.priceChecksShown());  // printing afterwards keeps the option
    }

    void printWithoutPrinterOffersPdf() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        grid::Grid sheet;
        fillSheet(sheet, 4);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        const QString pdf = dir_.filePath("offered.pdf");

        QString question;
        std::shared_ptr<bidsim::testing::ModalAnswer> fileAnswer;
        // Without a printer, print() asks with a message box; its handler registers the file
        // dialog's handler with the box as parent, then clicks Yes, which opens that file dialog.
        auto boxAnswer = bidsim::testing::answerNextModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            fileAnswer = bidsim::testing::answerNextModal<QFileDialog>(
                [&](QFileDialog* dialog) {
                    dialog->selectFile(pdf);
                    // QFileDialog's accept is not public; calling it through QDialog's public
                    // virtual accept still runs the file dialog's override, which takes the
                    // selected file.
                    static_cast<QDialog*>(dialog)->accept();
                },
                box);
            box->button(QMessageBox::Yes)->click();
        });
        report.print(nullptr);
        QVERIFY(boxAnswer->answered);
        QVERIFY(fileAnswer && fileAnswer->answered);
        QVERIFY(question.contains(QStringLiteral("没有安装打印机")));
        const QStringList pages = bidsim::testing::pdfPageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        // The offered PDF holds the whole one-page report, footer included.
        QVERIFY(squeezed(pages[0]).contains(QStringLiteral("第1页共1页")));
    }

    void declinedPdfPrintsNothing() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        grid::Grid sheet;
        fillSheet(sheet, 2);
        project::EvaluationReport report;
        report.prepare(sampleInput(sheet));
        // The PDFs already in dir_ are listed first, so any new one after the answer No would show
        // up.
        const QStringList before = QDir(dir_.path()).entryList({QStringLiteral("*.pdf")});
        auto boxAnswer = bidsim::testing::answerNextModal<QMessageBox>(
            [](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        report.print(nullptr);  // would wait in a file dialog if one were offered
        QVERIFY(boxAnswer->answered);
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.pdf")}), before);
    }

private:
    // Shared by every test slot for the life of the test object, so the PDFs written by all of
    // them sit in one folder until the object is destroyed.
    QTemporaryDir dir_;
};

// Registers the class under its own name in the shared test executable, in place of QTEST_MAIN.
BIDSIM_QTEST(EvaluationReportTest)
#include "evaluation_report_test.moc"
