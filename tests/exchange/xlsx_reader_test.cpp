/*
 * Tests the .xlsx reader on a LibreOffice fixture and on workbooks built in memory with
 * minimalXlsx or zipArchive. The tests fix how each kind of cell value comes out as text. They
 * also check that parts read in pieces still give whole cells, and that hostile archives and XML
 * throw ExchangeError whose message names the file and a reason.
 */
#include "exchange/xlsx_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "exchange/exchange_error.h"
#include "exchange/table_file.h"
#include "storage/safe_file.h"
#include "zip_builder.h"

namespace bidsim::exchange {
namespace {

const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

using test::minimalXlsx;

TEST(XlsxReader, ReadsTheOpeningRecordLibreOfficeWrote) {
    const Table table = readTableFile(kFixtures + "opening_record.xlsx");
    ASSERT_GE(table.rows.size(), 8u);
    // The merged title keeps its text in its top-left cell only.
    EXPECT_EQ(table.cell(0, 0), "某某工程施工开标记录表");
    EXPECT_EQ(table.cell(0, 1), "");
    // The .xls fixture gives 2024-03-15 for this cell, but here the date comes as the text this
    // file holds.
    EXPECT_EQ(table.cell(1, 1), "2024/3/15");
    EXPECT_EQ(table.cell(2, 2), "投标报价（元）");
    EXPECT_EQ(table.cell(3, 0), "1");
    EXPECT_EQ(table.cell(3, 1), "甲建筑工程有限公司");
    EXPECT_EQ(table.cell(3, 2), "1234567.5");     // a number stored as such, whatever its format "#,##0.00" shows
    EXPECT_EQ(table.cell(4, 2), "987654.32");     // a number stored as text
    EXPECT_EQ(table.cell(5, 2), "1050000.1");     // a formula's cached value
    // Row 6 is present but holds no cells.
    EXPECT_TRUE(table.rows[6].empty());
    EXPECT_EQ(table.cell(7, 0), "合 计");
}

TEST(XlsxReader, ReadsANamedSheetAndListsTheSheets) {
    const std::string path = kFixtures + "opening_record.xlsx";
    std::vector<std::string> names;
    for (const SheetEntry& sheet : tableSheets(path).sheets) names.push_back(sheet.name);
    EXPECT_EQ(names, (std::vector<std::string>{"开标记录", "汇总"}));
    const Table table = readTableFile(path, "汇总");
    EXPECT_EQ(table.cell(0, 0), "供应商");
    EXPECT_EQ(table.cell(1, 1), "88.8");
    try {
        readTableFile(path, "没有这张表");
        FAIL() << "an unknown sheet must be refused";
    } catch (const ExchangeError& e) {
        // The message must name both the missing sheet and the file.
        EXPECT_NE(std::string(e.what()).find("没有这张表"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("opening_record.xlsx"), std::string::npos);
    }
}

TEST(XlsxReader, ReadsEveryKindOfCellValue) {
    // The second item joins its runs into "rich text", and its phonetic text in rPh is left out.
    const std::string shared =
        "<si><t>plain</t></si>"
        "<si><r><rPr><b/></rPr><t>rich </t></r><r><t>text</t></r><rPh><t>ignored</t></rPh></si>";
    // A cell's s attribute indexes cellXfs: 1 uses built-in format 4, 2 the currency format 164, 3
    // the date format 165, and 4 built-in format 10.
    const std::string styles =
        "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"&quot;¥&quot;#,##0.00\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/></numFmts>"
        "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"4\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
        "<xf numFmtId=\"10\"/></cellXfs>";
    // Sheet row 2 is absent, so the table holds an empty row in its place. A3's long fraction and
    // B3 must both read 1234567.5.
    const std::string data =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
        "<c r=\"E1\" t=\"str\"><f>A1</f><v>from formula</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>1234567.4999999998</v></c><c r=\"B3\" s=\"1\"><v>1234567.5</v></c>"
        "<c r=\"C3\" s=\"2\"><v>-98.765</v></c><c r=\"D3\" s=\"3\"><v>45366</v></c><c r=\"E3\" s=\"4\"><v>0.0525</v></c>"
        "<c r=\"F3\"><f>1/0</f></c><c r=\"G3\" t=\"e\"><v>#DIV/0!</v></c></row>"
        // Cells without a reference follow the previous one.
        "<row><c><v>7</v></c><c><v>8</v></c></row>";
    const Table table = readXlsx(minimalXlsx(data, shared, styles), "cells.xlsx");
    EXPECT_EQ(table.formulasWithoutValue, (std::vector<CellPlace>{{2, 5}}));  // F3: a formula saved without its result
    const std::vector<std::vector<std::string>> expected = {
        {"plain", "rich text", "inline", "TRUE", "from formula"},
        {},
        // Amounts as stored; dates and percentages as shown, so they never pass for amounts.
        {"1234567.5", "1234567.5", "-98.765", "2024年3月15日", "5.25%", "", "#DIV/0!"},
        {"7", "8"},
    };
    EXPECT_EQ(table.rows, expected);
}

struct HostileCase {
    const char* name;
    std::string workbook;
    const char* expectedReason;  // part of the message
};

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(XlsxReader, RefusesHostileWorkbooksNamingTheFile) {
    // Each case carries one flaw. The zip bomb adds 8 MiB of spaces after a valid row, the XFD1
    // cell must draw a message about columns, and row 1000000 goes past the 65535 the message
    // names.
    const std::vector<HostileCase> cases = {
        {"not a zip", "PK\x03\x04 but nothing after", "不是有效的 Excel 工作簿"},
        {"zip bomb", minimalXlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + std::string(8u << 20, ' ')), "压缩炸弹"},
        {"a million columns", minimalXlsx("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>"), "列"},
        {"column letters without end", minimalXlsx("<row r=\"1\"><c r=\"AAAAAAA1\"><v>1</v></c></row>"), "不是有效的"},
        {"beyond a project's rows", minimalXlsx("<row r=\"1000000\"><c r=\"A1000000\"><v>1</v></c></row>"), "65535"},
        {"XML without end", minimalXlsx(repeated("<row><c><v>1</v></c>", 2000)), "不是有效的"},
        {"shared string out of range", minimalXlsx("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "<si><t>a</t></si>"),
         "不是有效的"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readXlsx(c.workbook, "hostile.xlsx");
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeError& e) {
            // Both the file name and the case's reason fragment must appear in what().
            EXPECT_NE(std::string(e.what()).find("hostile.xlsx"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expectedReason), std::string::npos) << e.what();
        }
    }
}

TEST(XlsxReader, RefusesPartsThatDeclareEntities) {
    // Each entity repeats the one before it ten times, so &d; stands for 10,000 a's.
    const std::string laughs = "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>";
    // The document type stands in front of the shared strings' root element.
    EXPECT_THROW(readXlsx(test::zipArchive({
                                     {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                                     {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                                                    "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                                     {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                                                  "</row></sheetData></worksheet>"},
                                     {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?>" + laughs + "<sst><si><t>&d;</t></si></sst>"},
                                 }),
                                 "laughs.xlsx"),
                 ExchangeError);
}

// The sheet and the shared strings are read piece by piece as they unpack:
// cells, tags and texts that straddle the pieces must come out whole.
TEST(XlsxReader, ReadsPartsMuchLargerThanOnePiece) {
    // 4000 rows make both parts far longer than one piece.
    constexpr std::size_t kRows = 4000;
    std::string shared, data;
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i + 1);
        // Every item has two runs, the second with a leading space and an escaped ampersand.
        shared += "<si><r><t>投标单位" + n + "</t></r><r><t xml:space=\"preserve\"> 有限公司 &amp; 分公司</t></r></si>";
        // Row n shows shared string kRows - n, so row 1 shows item 3999, whose text ends in 4000.
        // The elements carry an x: prefix that the worksheet never declares, and no B cell is
        // written.
        data += "<x:row r=\"" + n + "\"><x:c r=\"A" + n + "\" t=\"s\"><x:v>" + std::to_string(kRows - 1 - i) + "</x:v></x:c>"
                "<x:c r=\"C" + n + "\"><x:v>" + n + ".5</x:v></x:c>"
                "<x:c r=\"D" + n + "\" t=\"inlineStr\"><x:is><x:t>第&#x4E00;行" + n + "</x:t></x:is></x:c></x:row>";
    }
    const Table table = readXlsx(minimalXlsx(data, shared), "large.xlsx");
    ASSERT_EQ(table.rows.size(), kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i + 1);
        // The empty second value stands for the missing B cell, and the character reference in the
        // inline string arrives as the character itself.
        const std::vector<std::string> expected = {"投标单位" + std::to_string(kRows - i) + " 有限公司 & 分公司", "", n + ".5",
                                                   "第一行" + n};
        ASSERT_EQ(table.rows[i], expected) << "row " << n;
    }
}

// A single tag or comment of megabytes is no workbook; scanned again for every
// piece that follows it, it would hold the reader for minutes.
TEST(XlsxReader, RefusesATagOfMegabytes) {
    // 6 MiB of letters sit inside one comment, after a valid row.
    std::string noise(6u << 20, 'a');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        // A linear congruential step, whose top byte picks the letter.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>('a' + (state >> 24) % 26);  // letters that do not pack well, so no zip bomb
    }
    const std::string workbook = minimalXlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><!--" + noise + "-->");
    try {
        readXlsx(workbook, "hostile.xlsx");
        FAIL() << "accepted";
    } catch (const ExchangeError& e) {
        EXPECT_NE(std::string(e.what()).find("不是有效的"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bidsim::exchange
