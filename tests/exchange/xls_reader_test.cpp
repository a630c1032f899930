/*
 * Tests the .xls reader on files saved by spreadsheet programs, kept in the fixtures directory,
 * and on files built byte by byte with the test builders, often damaged at known offsets. Readable
 * files are checked cell by cell against expected tables, sheet lists and the places of formulas
 * saved without a value. Broken, encrypted or old-format files must throw ExchangeError carrying
 * the file name given to the reader and a fixed reason. Built files go straight to parseXlsTable,
 * while fixtures go through readTableFile or xlsSheets by path.
 */
#include "exchange/xls_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "exchange/biff_workbook.h"
#include "exchange/cfb_container.h"
#include "exchange/exchange_error.h"
#include "exchange/table_file.h"
#include "xls_builder.h"

namespace bidsim::exchange {
namespace {

using namespace std::string_literals;

const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// These are the six bytes every cell record starts with: row, column and format index.
std::string cellHeader(std::uint16_t row, std::uint16_t col, std::uint16_t xf = 0) {
    return test::le16Bytes(row) + test::le16Bytes(col) + test::le16Bytes(xf);
}

// A cell record whose data ends in a 32-bit index into the shared strings.
std::string labelSst(std::uint16_t row, std::uint16_t col, std::uint32_t string) {
    return test::biffRecord(0x00FD, cellHeader(row, col) + test::le32Bytes(string));
}

// A FORMULA record whose result is not a number: kind 0 text (in the STRING
// record after it), 1 boolean, 2 error, 3 empty text.
std::string formulaResult(std::uint16_t row, std::uint16_t col, char kind, char value = 0) {
    // The 8 result bytes carry the kind first and the value third, and end in two 0xFF bytes.
    // Eight more bytes follow, the last two a 16-bit zero.
    return test::biffRecord(0x0006, cellHeader(row, col) + std::string{kind, 0, value, 0, 0, 0, '\xFF', '\xFF'} +
                                        std::string(6, '\0') + test::le16Bytes(0));
}

TEST(XlsReader, ReadsTheOpeningRecordLibreOfficeWrote) {
    const std::string path = kFixtures + "opening_record.xls";
    std::vector<std::string> names;
    for (const SheetEntry& sheet : tableSheets(path).sheets) names.push_back(sheet.name);
    EXPECT_EQ(names, (std::vector<std::string>{"开标记录", "汇总"}));
    const Table table = readTableFile(path);
    ASSERT_GE(table.rows.size(), 8u);
    EXPECT_EQ(table.sheetName, "开标记录");
    EXPECT_EQ(table.cell(0, 0), "某某工程施工开标记录表");
    EXPECT_EQ(table.cell(1, 1), "2024-03-15");
    EXPECT_EQ(table.cell(2, 1), "投标人名称");
    EXPECT_EQ(table.cell(3, 1), "甲建筑工程有限公司");
    EXPECT_EQ(table.cell(3, 2), "1234567.5");  // the stored value, not "1,234,567.50"
    EXPECT_EQ(table.cell(4, 2), "987654.32");
    EXPECT_EQ(table.cell(5, 2), "1050000.1");  // a formula's saved result
    EXPECT_EQ(table.cell(7, 0), "合 计");
    EXPECT_EQ(table.cell(7, 2), "2284567.6");
    EXPECT_EQ(readTableFile(path, "汇总").cell(1, 0), "丁公司");
}

// LibreOffice saved it from a workbook openpyxl made: the active tab is the
// third, the second is hidden, a row is hidden, and the numbers come as RK,
// MULRK and NUMBER records.
TEST(XlsReader, ReadsAWorkbookLibreOfficeWroteWithHiddenPartsFormulasAndDates) {
    const std::string path = kFixtures + "lo_bids.xls";
    const SheetList sheets = xlsSheets(path, "lo_bids.xls");
    // Each SheetEntry pairs a name with its hidden flag. activeIndex counts from 0, so 2 is the
    // third tab.
    EXPECT_EQ(sheets.sheets, (std::vector<SheetEntry>{{"封面", false}, {"备注", true}, {"报价", false}, {"长文本", false}}));
    EXPECT_EQ(sheets.activeIndex, 2u);
    // tableSheets must agree with xlsSheets for the same path.
    EXPECT_EQ(tableSheets(path), sheets);

    const Table table = readTableFile(path);
    EXPECT_EQ(table.sheetName, "报价");
    const std::vector<std::vector<std::string>> expected = {
        {"序号", "投标人名称", "投标报价（元）", "工期(天)", "开标日期", "备注"},
        {"1", "甲建筑工程有限公司", "1234567.5", "365", "2024-03-15"},
        {"2", "乙建设集团", "987654.32", "400", "2024-03-16", "ok"},
        {"3", "丙公司", "2222221.82", "380", "2024-03-17 09:30:00", "乙建设集团（联合体）"},
        {"4", "hidden row", "0.1", "-7"},
        {"5", "戊公司", "1E20", "12345678901"},
    };
    EXPECT_EQ(table.rows, expected);
    // Row indices count from 0, so 4 is the row reading "hidden row". It stays in rows and is only
    // listed here.
    EXPECT_EQ(table.hiddenRows, std::vector<std::size_t>{4});
    EXPECT_TRUE(table.formulasWithoutValue.empty());
    EXPECT_EQ(readTableFile(path, "备注").cell(0, 0), "隐藏的说明");
}

// Its shared strings run over several CONTINUE records, two of them split
// inside a string (one of 16-bit characters, one of 8-bit ones).
TEST(XlsReader, ReadsSharedStringsThatRunOverContinueRecords) {
    const Table table = readTableFile(kFixtures + "lo_bids.xls", "长文本");
    ASSERT_EQ(table.rows.size(), 150u);
    EXPECT_EQ(table.cell(0, 2), repeated("长", 6000));
    EXPECT_EQ(table.cell(1, 2), std::string(9000, 'L'));
    // Checks the first, a middle and the last of the 150 rows.
    for (std::size_t row : {0u, 77u, 149u}) {
        EXPECT_EQ(table.cell(row, 0), "第" + std::to_string(row) + "条很长的投标说明文字，用来让共享字符串表跨越多个记录");
        EXPECT_EQ(table.cell(row, 1), "latin text number " + std::to_string(row) + " that is long enough to fill records");
    }
}

TEST(XlsReader, ReadsEmptyTextCellsLibreOfficeWrote) {
    const Table table = readTableFile(kFixtures + "lo_empty_text.xls");
    // Empty texts stay as empty cells between others, and the second row starts with one.
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"投标人", "", "12.5"}, {"", "乙"}}));
}

// python3-xlwt saves formulas with an empty text as their result.
TEST(XlsReader, ReadsAWorkbookXlwtWrote) {
    const std::string path = kFixtures + "xlwt_bids.xls";
    const SheetList sheets = xlsSheets(path, "xlwt_bids.xls");
    EXPECT_EQ(sheets.sheets, (std::vector<SheetEntry>{{"汇总", false}, {"内部", true}, {"报价", false}}));
    EXPECT_EQ(sheets.activeIndex, 2u);
    const Table table = readTableFile(path);
    const std::vector<std::vector<std::string>> expected = {
        {"投标人名称", "投标报价（元）", "工期(天)", "开标日期"},
        {"甲建筑工程有限公司", "1234567.5", "365", "2024-03-15"},
        {"乙建设集团", "987654.32", "400", "2024-03-16"},
        {"丙公司", "1050000", "330", "2024-03-17"},
        {"合计"},
        {"1", "2", "-3", "12.34", "0.5", "1000000"},
    };
    EXPECT_EQ(table.rows, expected);
    // Index 2 is the third row, the one for 乙建设集团.
    EXPECT_EQ(table.hiddenRows, std::vector<std::size_t>{2});
}

TEST(XlsReader, ReadsFormulaResultsOfEveryKind) {
    // Row 0 has results of all four kinds. The text formula at (1,0) is followed by a record of
    // another type instead of its STRING record, and the one at (2,4) is the last record of the
    // sheet.
    const std::string cells = formulaResult(0, 0, 0) + test::biffRecord(0x0207, test::unicodeStringBytes(u"甲公司")) +
                              formulaResult(0, 1, 1, 1) + formulaResult(0, 2, 2, 0x07) + formulaResult(0, 3, 3) +
                              formulaResult(1, 0, 0) + test::biffRecord(0x0201, cellHeader(1, 1)) +
                              formulaResult(2, 4, 0);
    const std::string file = test::compoundFile(test::workbookStream("", cells));
    const Table table = parseXlsTable(file, "formulas.xls", "");
    // Only row 0 comes out, and the empty-text result at column 3 leaves no cell. Here, the
    // trailing empty cells and the rows with no value are not kept.
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"甲公司", "TRUE", "#DIV/0!"}}));
    // Text results whose STRING record is missing.
    EXPECT_EQ(table.formulasWithoutValue, (std::vector<CellPlace>{{1, 0}, {2, 4}}));
}

// A CONTINUE record may split a string between characters; the rest of the
// characters say their width anew (here 8 bits after 16).
TEST(XlsReader, ReadsAStringSplitBetweenCharactersWithANewWidth) {
    // Count 3 and the 16-bit flag come first, then one 2-byte character. Piece size 5 ends the SST
    // record right there, so the CONTINUE record starts with the new flag byte before "bc".
    const std::string split = "\3\0\1"s + "\x32\x75"s + "\0bc"s;  // "甲" in UTF-16, then "bc" in 8 bits
    const std::string file =
        test::compoundFile(test::workbookStream(test::sharedStringsRecords(1, split, {5}), labelSst(0, 0, 0)));
    EXPECT_EQ(parseXlsTable(file, "split.xls", "").cell(0, 0), "甲bc");
}

// Only ExchangeError is caught. An exception of any other type escapes and fails the test, and a
// normal return counts as acceptance.
void expectRefused(const std::string& file, const std::string& reason) {
    try {
        parseXlsTable(file, "hostile.xls", "");
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeError& e) {
        EXPECT_EQ(e.file(), "hostile.xls");
        EXPECT_EQ(e.reason(), reason);
    }
}

// Row 0, column i shows string i, so every declared string is used.
std::string sharedStringCells(std::uint32_t count) {
    std::string cells;
    for (std::uint32_t i = 0; i < count; ++i) cells += labelSst(0, static_cast<std::uint16_t>(i), i);
    return cells;
}

// The file is built only when a case runs, and each case copies the valid file before changing it.
struct DamageCase {
    const char* what;
    std::function<std::string()> file;
};

TEST(XlsReader, RefusesDamagedFilesAsDamaged) {
    // The 5000 zero bytes make the stream 5110 bytes, padded to 5120: ten stream sectors, 2
    // through 11. That gives the chain middle entries to damage.
    const std::string twoStrings = test::unicodeStringBytes(u"甲") + test::unicodeStringBytes(u"b");
    const std::string valid = test::compoundFile(
        test::workbookStream(test::sharedStringsRecords(2, twoStrings), sharedStringCells(2) + std::string(5000, '\0')));
    // The undamaged file must read, so each refusal below comes from its one change.
    ASSERT_EQ(parseXlsTable(valid, "valid.xls", "").rows, (std::vector<std::vector<std::string>>{{"甲", "b"}}));

    const DamageCase cases[] = {
        {"allocation chain looping back",
         [&] { std::string f = valid; test::putLe32(f, test::kFatOffset + 4 * 5, 3); return f; }},
        {"stream starting past the end",
         [&] { std::string f = valid; test::putLe32(f, test::kStreamEntryOffset + 116, 1000); return f; }},
        {"chain leaving the allocation table",
         [&] { std::string f = valid; test::putLe32(f, test::kFatOffset + 4 * 3, 70000); return f; }},
        {"chain running to a sector past the end",
         [&] { std::string f = valid; test::putLe32(f, test::kFatOffset + 4 * 3, 100); return f; }},
        {"stream larger than the file",
         [&] { std::string f = valid; test::putLe32(f, test::kStreamEntryOffset + 120, 0xFFFFFFF0); return f; }},
        {"file cut short", [&] { return valid.substr(0, valid.size() - 2000); }},
        {"directory entry linking to itself",
         [&] {
             std::string f = valid;
             // The root's link at 76 is set to entry 2, and entry 2's link at 68 then names entry
             // 2 itself.
             test::putLe32(f, test::kStreamEntryOffset - 128 + 76, 2);
             test::putLe32(f, test::kStreamEntryOffset + 128 + 68, 2);
             return f;
         }},
        {"more allocation sectors than the file holds",
         [&] { std::string f = valid; test::putLe32(f, 44, 0x7FFFFFFF); return f; }},
        {"no compound document", [] { return "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 truncated"s; }},
        {"shared string count larger than its strings",
         [] { return test::compoundFile(test::workbookStream(test::sharedStringsRecords(3, "\1\0\0a\1\0\0b"s), "")); }},
        {"shared string count beyond the record",
         [] { return test::compoundFile(test::workbookStream(test::sharedStringsRecords(100000, "\1\0\0a"s), "")); }},
        {"CONTINUE in the middle of a 16-bit character",
         [] {
             // "甲乙" takes 3 header bytes and 4 character bytes, so a piece of 4 leaves one byte of
             // 甲 in the SST record.
             return test::compoundFile(test::workbookStream(
                 test::sharedStringsRecords(1, test::unicodeStringBytes(u"甲乙"), {4}), ""));
         }},
        {"string index beyond the shared strings",
         [] { return test::compoundFile(test::workbookStream(test::sharedStringsRecords(1, "\1\0\0a"s), labelSst(0, 0, 1))); }},
        {"record longer than the stream",
         [] { return test::compoundFile(test::workbookStream("", test::le16Bytes(0x0203) + test::le16Bytes(0xFFFF))); }},
        {"huge declared string length",
         [] { return test::compoundFile(test::workbookStream("", test::biffRecord(0x0204, cellHeader(0, 0) + "\xFF\xFF\1ab"s))); }},
        {"MULRK whose last column does not fit",
         [] {
             // The record gives row 0, first column 0 and one format-and-value pair, then a last
             // column of 7, which would need eight pairs.
             return test::compoundFile(test::workbookStream(
                 "", test::biffRecord(0x00BD, test::le16Bytes(0) + test::le16Bytes(0) + cellHeader(0, 0).substr(4) +
                                                   test::le32Bytes(2) + test::le16Bytes(7))));
         }},
        {"sheet offset past the stream",
         [] {
             std::string stream = test::workbookStream("", "");
             // With empty globals, the BOUNDSHEET record starts at byte 20, right after the
             // 20-byte BOF. Its sheet offset is the 4 bytes after its header.
             test::putLe32(stream, 20 + 4, 0x7FFFFFFF);
             return test::compoundFile(stream);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.file(), kDamagedWorkbook);
    }
}

TEST(XlsReader, RefusesEncryptedAndExcel95WorkbooksSayingSo) {
    try {
        parseXlsTable(test::compoundFile(test::workbookStream(test::biffRecord(0x002F, std::string(6, '\1')), "")), "locked.xls", "");
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeError& e) {
        // The reason must contain the quoted phrase, and e.what() is printed when it does not.
        EXPECT_NE(e.reason().find("加密"), std::string::npos) << e.what();
    }
    // This BOF's version word differs from the 0x0600 that workbookStream writes, and compoundFile
    // pads the short stream to 4096 bytes.
    const std::string biff5 = test::biffRecord(0x0809, test::le16Bytes(0x0500) + test::le16Bytes(0x0005) + std::string(4, '\0'));
    // Refusal is expected under either stream name.
    for (const std::u16string_view name : {u"Book", u"Workbook"}) {
        try {
            parseXlsTable(test::compoundFile(biff5, name), "old.xls", "");
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeError& e) {
            EXPECT_NE(e.reason().find("Excel 5.0/95"), std::string::npos) << e.what();
        }
    }
}

TEST(XlsReader, RefusesADamagedFileNamingIt) {
    const std::string path = testing::TempDir() + "damaged.xls";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A stream of three bytes is too short for even a record header.
        const std::string bytes = test::compoundFile("\x09\x08\x10"s);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    try {
        readTableFile(path);
        FAIL() << "accepted";
    } catch (const ExchangeError& e) {
        // The error names the path exactly as it was given to readTableFile.
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.reason(), kDamagedWorkbook);
    }
}

// A file a fuzzer made from opening_record.xls, on which an earlier .xls
// library read past its own buffers.
// One long shared string shown in many cells: a file of some 60 KB that stands
// for gigabytes of text (1,200 cells once took 10 s and 365 MB before the
// import refused them). Refused as the texts pass 32 MB, while they are read.
TEST(XlsReader, RefusesASmallFileThatStandsForTooMuchText) {
    // 32767 ASCII characters are stored 8 bits wide, so the string is 32770 bytes and fits in one
    // SST record.
    const std::string longest = test::unicodeStringBytes(std::u16string(32'767, u'x'));
    std::string cells;
    // All 1200 cells show string 0. 1200 × 32767 is about 39.3 million characters, while the whole
    // file is 51200 bytes.
    for (std::uint16_t row = 0; row < 1'200; ++row) cells += labelSst(row, 0, 0);
    const std::string file = test::compoundFile(test::workbookStream(test::sharedStringsRecords(1, longest), cells));
    EXPECT_LT(file.size(), 64'000u);
    expectRefused(file, "的单元格文字超过了 32 MB，不是投标报价表，无法导入。");
}

TEST(XlsReader, RefusesTheFileThatMadeAnEarlierReaderOverread) {
    const std::string path = kFixtures + "freexl_overread.xls";
    try {
        readTableFile(path);
        FAIL() << "accepted";
    } catch (const ExchangeError& e) {
        EXPECT_EQ(e.reason(), kDamagedWorkbook);
    }
}

}  // namespace
}  // namespace bidsim::exchange
