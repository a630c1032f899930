// The import dialog: the guessed header row and columns of a bid table, the
// user's changes to them, the sheets of a workbook, and what it says it would import.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "../gui_support/qt_test_registry.h"
#include "exchange/exchange_error.h"
#include "project/import_dialog.h"

using namespace bidsim;
using exchange::kNoColumn;
using project::ImportDialog;

namespace {

// Fixture files are looked up under the directory given by the BIDSIM_TEST_DATA_DIR environment
// variable, in its exchange subfolder.
QString fixture(const char* name) {
    return QString::fromLocal8Bit(qgetenv("BIDSIM_TEST_DATA_DIR")) + QStringLiteral("/exchange/") + QString::fromUtf8(name);
}

// Collects a combo box's texts in order so a whole list can be compared at once.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

// Picks the item by the column stored as its data, not by its position, so the test does not
// depend on where the no-column entry sits; with no matching item, findData gives -1 and the box
// is left with nothing chosen.
void chooseColumn(QComboBox* box, std::size_t column) {
    box->setCurrentIndex(box->findData(QVariant::fromValue(column)));
}

}  // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFirstRowsWithTheGuessedHeaderAndColumns() {
        // The second argument asks for the replace-or-append choice, which the dialog offers only
        // when it is true.
        ImportDialog dialog(fixture("opening_record.xlsx"), true);
        QCOMPARE(items(dialog.sheetBox()), (QStringList{"开标记录", "汇总"}));
        QCOMPARE(dialog.headerRowBox()->value(), 3);  // the file's row 3, under the title and date rows
        // The fields are 0-based: header row index 2 is the file's row 3, firm column 1 is B and
        // price column 2 is C.
        QCOMPARE(dialog.columns(), (exchange::ImportColumns{2, 1, 2}));
        QCOMPARE(dialog.firmColumnBox()->currentText(), QStringLiteral("B：投标人名称"));
        QCOMPARE(dialog.priceColumnBox()->currentText(), QStringLiteral("C：投标报价（元）"));
        // Preview row 3 is the file's row 4, as its vertical header shows, and horizontal headers
        // are column letters.
        QCOMPARE(dialog.preview()->rowCount(), 8);
        QCOMPARE(dialog.preview()->columnCount(), 5);
        QCOMPARE(dialog.preview()->item(3, 1)->text(), QStringLiteral("甲建筑工程有限公司"));
        QCOMPARE(dialog.preview()->item(3, 2)->text(), QStringLiteral("1234567.5"));  // the amount stored, not "1,234,567.50"
        QCOMPARE(dialog.preview()->verticalHeaderItem(3)->text(), QStringLiteral("4"));
        QCOMPARE(dialog.preview()->horizontalHeaderItem(2)->text(), QStringLiteral("C"));
        // The summary counts the skipped lines by kind: title, header, empty and total rows.
        QCOMPARE(dialog.summary()->text(),
                 QStringLiteral("将导入 3 个投标单位。跳过：标题行 2 行，表头 1 行，空行 1 行，合计行 1 行。"));
        // By default an import replaces the bidders and adds none to the registry.
        QCOMPARE(dialog.mode(), exchange::ImportMode::Replace);
        QVERIFY(!dialog.addsFirmsToRegistry());
    }

    void anotherSheetIsReadAndGuessedAgain() {
        ImportDialog dialog(fixture("opening_record.xlsx"), true);
        dialog.sheetBox()->setCurrentIndex(1);
        // Choosing the other sheet guesses again: header in its first row, firms in A, prices in
        // B.
        QCOMPARE(dialog.columns(), (exchange::ImportColumns{0, 0, 1}));
        QCOMPARE(dialog.preview()->item(1, 0)->text(), QStringLiteral("丁公司"));
        QCOMPARE(dialog.summary()->text(), QStringLiteral("将导入 1 个投标单位。跳过：表头 1 行。"));
    }

    void theUsersColumnsAreTheChoiceAndARefusalShowsBeforehand() {
        ImportDialog dialog(fixture("opening_record_utf8_bom.csv"), true);
        // A CSV file has no sheets, so the sheet box is hidden.
        QVERIFY(dialog.sheetBox()->isHidden());
        chooseColumn(dialog.priceColumnBox(), 4);  // 备注: a text where a price should be
        QCOMPARE(dialog.columns(), (exchange::ImportColumns{2, 1, 4}));
        // Column 4 (E) holds text where a price should be, so the summary already shows the
        // refusal, naming the file and row 5, before anything is confirmed.
        QCOMPARE(dialog.summary()->text(), QStringLiteral("文件“opening_record_utf8_bom.csv”第 5 行的报价“报价以文本保存”不是数字，"
                                                          "没有导入任何内容。"));
        chooseColumn(dialog.priceColumnBox(), 3);  // 工期: numbers, accepted as the user says
        QVERIFY(dialog.summary()->text().startsWith(QStringLiteral("将导入 3 个投标单位。")));
        // With no firm column chosen, the summary names the firm-name field that is missing.
        chooseColumn(dialog.firmColumnBox(), kNoColumn);
        QCOMPARE(dialog.columns().firmColumn, kNoColumn);
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("投标单位名称")));
    }

    void withoutAHeaderRowTheColumnsAreNamedByLettersOnly() {
        ImportDialog dialog(fixture("opening_record_gbk.csv"), false);
        // This CSV is GBK-encoded; its header text reads correctly only if that encoding is
        // detected.
        QCOMPARE(dialog.firmColumnBox()->currentText(), QStringLiteral("B：投标人名称"));  // read from GBK
        // Header row 0 means no header: the spin box shows its special text, the header field
        // becomes empty, and the columns are offered by letter only after the none entry.
        dialog.headerRowBox()->setValue(0);
        QCOMPARE(dialog.headerRowBox()->text(), QStringLiteral("无表头"));
        QCOMPARE(dialog.columns(), (exchange::ImportColumns{std::nullopt, 1, 2}));
        QCOMPARE(items(dialog.firmColumnBox()).mid(0, 3), (QStringList{"（未选择）", "A", "B"}));
        // Without a header row the lines above the first price are the title.
        QCOMPARE(dialog.summary()->text(), QStringLiteral("将导入 3 个投标单位。跳过：标题行 3 行，空行 1 行，合计行 1 行。"));
    }

    void replaceOrAppendIsOfferedOnlyWhenAsked() {
        ImportDialog appendable(fixture("opening_record.xls"), true);
        appendable.appendButton()->setChecked(true);
        // Checking the append button switches the mode; the registry box alone decides
        // addsFirmsToRegistry.
        QCOMPARE(appendable.mode(), exchange::ImportMode::Append);
        appendable.registryBox()->setChecked(true);
        QVERIFY(appendable.addsFirmsToRegistry());
        ImportDialog fresh(fixture("opening_record.xls"), false);
        // A dialog built with false hides the append button and stays in replace mode.
        QVERIFY(fresh.appendButton()->isHidden());
        QCOMPARE(fresh.mode(), exchange::ImportMode::Replace);
    }

    void theActiveVisibleSheetIsPreselectedAndHiddenSheetsAreMarked() {
        ImportDialog dialog(fixture("sheets.xlsx"), true);
        // A hidden sheet is listed with a mark, and the sheet chosen at start is the active
        // visible one, at index 2.
        QCOMPARE(items(dialog.sheetBox()), (QStringList{"旧报价（隐藏）", "说明", "开标记录"}));
        QCOMPARE(dialog.sheetBox()->currentIndex(), 2);
        QCOMPARE(dialog.preview()->item(2, 0)->text(), QStringLiteral("甲公司"));
        dialog.sheetBox()->setCurrentIndex(0);  // a hidden sheet is read when chosen
        QCOMPARE(dialog.preview()->item(2, 0)->text(), QStringLiteral("旧甲公司"));
        QVERIFY(dialog.warnings()->isVisibleTo(&dialog));  // its prices are all under 100
    }

    void saysTheUnitHiddenRowsAndWarnings() {
        ImportDialog converted(fixture("unit_ten_thousand.xlsx"), true);
        // A price header naming 万元 makes the summary report the unit and its conversion to 元, with
        // no warnings shown.
        QCOMPARE(converted.summary()->text(),
                 QStringLiteral("将导入 3 个投标单位。跳过：标题行 1 行，表头 1 行。报价单位为万元（表头“投标报价(万元)”），已换算为元。"));
        QVERIFY(!converted.warnings()->isVisibleTo(&converted));
        ImportDialog hidden(fixture("hidden_rows.xlsx"), true);
        QVERIFY(hidden.summary()->text().endsWith(QStringLiteral("其中 2 行在表格中是隐藏的，也已导入。")));
        ImportDialog suspect(fixture("unlikely_prices_gbk.csv"), true);
        QVERIFY(suspect.warnings()->isVisibleTo(&suspect));
        // Each suspect price gets its own warning line, starting with its file row number.
        QCOMPARE(suspect.warnings()->count(), 4);
        QVERIFY(suspect.warnings()->item(0)->text().startsWith(QStringLiteral("第 3 行：报价“1.2345E+07”是科学计数法")));
        QCOMPARE(suspect.warnings()->item(1)->text(), QStringLiteral("第 4 行：报价为 0"));
    }

    void aRefusedImportCannotBeConfirmed() {
        ImportDialog dialog(fixture("opening_record_utf8_bom.csv"), true);
        QPushButton* importButton = dialog.buttons()->button(QDialogButtonBox::Ok);
        // The import button follows the summary: it is enabled only while the current choices
        // would import.
        QVERIFY(importButton->isEnabled());
        chooseColumn(dialog.priceColumnBox(), 4);  // 备注: a text where a price should be
        QVERIFY(!importButton->isEnabled());
        chooseColumn(dialog.priceColumnBox(), 2);
        QVERIFY(importButton->isEnabled());
        ImportDialog formula(fixture("formula_without_value.xlsx"), true);
        // A price cell holding a formula without a stored value is refused like a text price.
        QVERIFY(formula.summary()->text().contains(QStringLiteral("第 5 行的报价是公式")));
        QVERIFY(!formula.buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void firmNamesShowWholeInThePreview() {
        ImportDialog dialog(fixture("opening_record.xlsx"), true);
        const QTableWidget* preview = dialog.preview();
        const QTableWidgetItem* firm = preview->item(3, 1);
        // The firm column is at least as wide as the firm name's text, and the tooltip repeats the
        // whole name.
        QVERIFY(preview->columnWidth(1) >= preview->fontMetrics().horizontalAdvance(firm->text()));
        QCOMPARE(firm->toolTip(), firm->text());
    }

    void aSecondTableIsAChoiceAndItsLinesAreGreyedWithTheirReason() {
        ImportDialog dialog(fixture("proof_cases.xlsx"), true);
        dialog.sheetBox()->setCurrentIndex(dialog.sheetBox()->findText(QStringLiteral("两个标段")));
        // A sheet holding two tables offers both, each with its first row; the warning names the
        // second table's title.
        QCOMPARE(items(dialog.tableBox()), (QStringList{"第 1 个表格（第 1 行起）", "第 2 个表格（第 7 行起）"}));
        QCOMPARE(dialog.warnings()->count(), 1);
        QVERIFY(dialog.warnings()->item(0)->text().contains(QStringLiteral("二标段开标记录")));
        // The second table's lines are greyed, their reason beside the row number.
        QCOMPARE(dialog.preview()->item(7, 1)->foreground().color(), QColor(Qt::gray));
        // A greyed line's vertical header shows its row number followed by why it is left out.
        QCOMPARE(dialog.preview()->verticalHeaderItem(7)->text(), QStringLiteral("8 另一个表格"));
        QVERIFY(dialog.preview()->item(2, 1)->foreground().style() == Qt::NoBrush);
        dialog.tableBox()->setCurrentIndex(1);
        // Choosing the second table moves the guessed header to its row 8, and choices() reports
        // the table index 1.
        QCOMPARE(dialog.headerRowBox()->value(), 8);
        QVERIFY(dialog.summary()->text().startsWith(QStringLiteral("将导入 2 个投标单位。")));
        QCOMPARE(dialog.choices().table, 1u);
    }

    void theUnitIsTheSheetsUnlessChosenAndAPoorPriceColumnWaitsForTheUser() {
        ImportDialog dialog(fixture("proof_cases.xlsx"), true);
        dialog.sheetBox()->setCurrentIndex(dialog.sheetBox()->findText(QStringLiteral("表头万")));
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("报价单位为万元（表头“投标报价（万）”）")));
        dialog.unitBox()->setCurrentIndex(dialog.unitBox()->findText(QStringLiteral("元")));
        // Picking 元 overrides the unit read from the sheet, so the summary stops mentioning 万元.
        QCOMPARE(dialog.choices().unit, std::optional(evaluation::AmountUnit::Yuan));
        QVERIFY(!dialog.summary()->text().contains(QStringLiteral("万元")));

        // Into a project whose 标底价 is far from the prices: each is named.
        dialog.unitBox()->setCurrentIndex(0);
        // A project price of 100 lies far from every price in the sheet, giving one warning per
        // price.
        dialog.setProjectPrice(100, QStringLiteral("标底价"));
        QCOMPARE(dialog.warnings()->count(), 3);

        // 报价 holds rates, 工程量 amounts: nothing is imported until the user picks.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("费率.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 报价 holds small rates and 工程量 large amounts, so the guess finds column C price-like and
        // holds the import until the user picks a column.
        file.write("投标单位,报价,工程量\n甲公司,3.55,12345678\n乙公司,4.1,12270000\n");
        file.close();
        ImportDialog rates(path, true);
        QPushButton* importButton = rates.buttons()->button(QDialogButtonBox::Ok);
        QVERIFY(!importButton->isEnabled());
        QVERIFY(rates.summary()->text().contains(QStringLiteral("C 列“工程量”的值像报价")));
        // activated is sent only by user interaction, not by setCurrentIndex, so emitting it
        // stands for the user's own pick, which is kept with a warning.
        emit rates.priceColumnBox()->activated(1);  // the user picks the guessed column: it stands, with a warning
        QVERIFY(importButton->isEnabled());
        QCOMPARE(rates.warnings()->count(), 1);
    }

    void anUnreadableFileMakesNoDialog() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("损坏.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file named .xlsx whose content is not a workbook makes the constructor throw
        // ExchangeError instead of showing a dialog.
        file.write("PK\x03\x04 not really a workbook");
        file.close();
        QVERIFY_THROWS_EXCEPTION(exchange::ExchangeError, ImportDialog(path, true));
        // A missing file is the storage layer's failure, which names the path as well.
        QVERIFY_THROWS_EXCEPTION(std::exception, ImportDialog(folder.filePath(QStringLiteral("无.csv")), true));
    }
};

BIDSIM_QTEST(ImportDialogTest)
#include "import_dialog_test.moc"
