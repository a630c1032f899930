/*
 * Checks CSV export of the evaluation sheet. csvField quotes and guards single fields, and
 * numericCellOf decides which texts become numeric cells, with a format that shows the same
 * digits. sheetCsv writes the whole sheet with a byte-order mark, a header line, sequence numbers
 * and CRLF line ends.
 */
#include "exchange/sheet_export.h"

#include <gtest/gtest.h>

#include "evaluation/sheet.h"

namespace bidsim::exchange {
namespace {

TEST(SheetExport, CsvFieldsNeverRunAsFormulasAndNumbersStayNumbers) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A text starting with =, +, - or @, a tab or a carriage return gets a leading apostrophe so a
    // spreadsheet shows it as text. Plain numbers such as -1234567.5 or +12 are exempt. Fields
    // holding a comma, a quote or a carriage return are then quoted, with inner quotes doubled.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\",\"甲\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"甲\"\")\""},
        {"+1+cmd", "'+1+cmd"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"-1234567.5", "-1234567.5"},
        {"+12", "+12"},
        {"甲=公司", "甲=公司"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvField(c.text), c.field);
    }
}

TEST(SheetExport, NumbersKeepTheSheetsVeryTexts) {
    struct Case {
        const char* text;
        double value;
        const char* format;  // nullptr: stays text
    };
    // The format keeps the text's count of decimals, so 1234567.50 gets 0.00 and keeps its
    // trailing zero. Texts a number cell would not show the same way stay text: exponents, leading
    // zeros, -0, a bare leading or trailing point, grouping commas, or more than 15 digits.
    const Case cases[] = {
        {"1234567.50", 1234567.5, "0.00"},
        {"1234567", 1234567, "0"},
        {"95.5", 95.5, "0.0"},
        {"-3.25", -3.25, "0.00"},
        {"0.000001", 0.000001, "0.000000"},
        {"123456789012345", 123456789012345.0, "0"},
        {"1234567890123456", 0, nullptr},  // beyond the 15 digits a spreadsheet shows
        {"1.5E6", 0, nullptr},
        {"007", 0, nullptr},
        {"-0", 0, nullptr},
        {"1.", 0, nullptr},
        {".5", 0, nullptr},
        {"", 0, nullptr},
        {"1,234", 0, nullptr},
        {"第一中标候选人", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto cell = numericCellOf(c.text);
        if (!c.format) {
            EXPECT_FALSE(cell.has_value());
            continue;
        }
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->value, c.value);
        EXPECT_EQ(cell->format, c.format);
    }
}

TEST(SheetExport, CsvHasTheShownColumnsAndSequenceNumbers) {
    grid::Grid sheet;
    evaluation::setUpNewSheet(sheet, evaluation::SheetSettings{});
    sheet.setRowCount(3);
    sheet.setText(evaluation::kFirmColumn, 1, "甲,\"公司\"");
    sheet.setText(evaluation::kPriceColumn, 1, "100");
    sheet.setText(evaluation::kValidityColumn, 1, "Yes");
    sheet.setText(evaluation::kRemarkColumn, 2, "两\n行");
    // The first line starts with the UTF-8 byte-order mark, and every line ends in CRLF. A
    // sequence number is written for each bid row, even one with no firm. A field with a comma and
    // quotes is quoted with its quotes doubled, and a line break in a remark stays inside its
    // quoted field.
    EXPECT_EQ(sheetCsv(sheet),
              "\xEF\xBB\xBF序号,投标单位名称,报价(元),商务标得分,状态,备注\r\n"
              "1,\"甲,\"\"公司\"\"\",100,,,\r\n"
              "2,,,,,\"两\n行\"\r\n");
}

}  // namespace
}  // namespace bidsim::exchange
