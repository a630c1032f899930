/*
 * Checks readCsv, which turns raw file bytes into rows of text cells. The cases cover separators,
 * line ends, quoting, byte-order marks, UTF-16, GBK and GB18030, and Excel's ="…" text cells.
 * Refusals must throw ExchangeError naming the file and the cause, tables beyond kMaxTableRows or
 * kMaxTableColumns are refused, and readTableFile must read the same fixture saved in two
 * encodings.
 */
#include "exchange/csv_reader.h"

#include <gtest/gtest.h>

#include "exchange/exchange_error.h"
#include "exchange/table_file.h"

namespace bidsim::exchange {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each case pairs a label, the raw file bytes and the rows expected from them.
struct CsvCase {
    const char* name;
    std::string bytes;
    Rows rows;
};

// The separator is found per file: a tab file keeps commas inside its cells, and a semicolon file
// keeps "1,5" whole. An empty line or a line of only separators gives an empty row, because
// trailing empty fields are dropped. A ="…" wrapper is removed only when it spans the whole cell,
// and =1+2 stays as text.
TEST(CsvReader, SplitsRecordsAndFieldsAsSpreadsheetProgramsWriteThem) {
    const std::vector<CsvCase> cases = {
        {"comma, CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"tab, LF, no final break", "a\tb,x\nc\td", {{"a", "b,x"}, {"c", "d"}}},
        {"semicolon, as European Excel writes", "名称;报价\n甲;1,5\n", {{"名称", "报价"}, {"甲", "1,5"}}},
        {"CR alone ends a record", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"quoted separator, doubled quote, line break",
         "\"甲,公司\",\"说\"\"好\"\"\"\r\n\"两\r\n行\",2\r\n",
         {{"甲,公司", "说\"好\""}, {"两\r\n行", "2"}}},
        {"quote inside an unquoted field stays", "5\"寸,b\n", {{"5\"寸", "b"}}},
        {"empty lines and trailing empty fields", "a,b\n\n,,\nc,\n", {{"a", "b"}, {}, {}, {"c"}}},
        {"a leading sep= line names the separator", "sep=;\r\na,b;c\r\n", {{"a,b", "c"}}},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF序号,名称\r\n", {{"序号", "名称"}}},
        {"UTF-16 LE with byte-order mark", std::string("\xFF\xFE\x32\x75\x2C\x00\x31\x00\r\x00\n\x00", 12), {{"甲", "1"}}},
        {"UTF-16 BE with byte-order mark", std::string("\xFE\xFF\x75\x32\x00\x2C\x00\x31", 8), {{"甲", "1"}}},
        // "甲公司,1234567" in GBK, as Excel saves CSV on Chinese Windows.
        {"GBK", "\xBC\xD7\xB9\xAB\xCB\xBE,1234567\r\n", {{"甲公司", "1234567"}}},
        // "联通" in GBK is the classic text that fools guessers; its lead bytes are no UTF-8.
        {"GBK that looks like UTF-8 to a guesser", "\xC1\xAA\xCD\xA8\r\n", {{"联通"}}},
        {"GB18030 four-byte character", "\x81\x30\x81\x30,x\n", {{"\xC2\x80", "x"}}},
        {"=\"…\" keeps a text as text in Excel, quoted or not",
         "=\"001\",=\"12345678.90\",\"=\"\"1\"\"\"\n=\"a\"b\",=1+2\n",
         {{"001", "12345678.90", "1"}, {"=\"a\"b\"", "=1+2"}}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readCsv(c.bytes, "t.csv").rows, c.rows);
    }
}

// Each pair holds the bytes and a fragment the message must contain. The cases are an unclosed
// quote reported at its row, NUL bytes, a UTF-8 mark followed by bytes that are not UTF-8, an
// odd-length UTF-16 text, and bytes no encoding accepts.
TEST(CsvReader, RefusesWhatIsNoTextTableNamingFileAndRow) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a,b\n\"open quote\n,c\n", "第 2 行"},
        {std::string("PK\0\0binary", 10), "不是文本文件"},
        {"\xEF\xBB\xBF\xFF\xFE", "UTF-8"},
        {std::string("\xFF\xFE\x32", 3), "UTF-16"},
        {"\x81\xFF,x\n", "编码无法识别"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        try {
            readCsv(bytes, "bad.csv");
            // Records the acceptance as a failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.csv"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

// The loop runs for i from 0 through kMaxTableRows, giving one row too many. kMaxTableColumns
// commas make kMaxTableColumns+1 fields, one too many, while one comma fewer gives exactly the
// cap.
TEST(CsvReader, RefusesTablesBeyondTheCaps) {
    std::string manyRows;
    for (std::size_t i = 0; i <= kMaxTableRows; ++i) manyRows += "a,1\n";
    EXPECT_THROW(readCsv(manyRows, "rows.csv"), ExchangeError);
    EXPECT_THROW(readCsv(std::string(kMaxTableColumns, ',') + "x\n", "cols.csv"), ExchangeError);
    // Exactly at the caps is still a table.
    EXPECT_EQ(readCsv(std::string(kMaxTableColumns - 1, ',') + "x\n", "cols.csv").rows[0].size(), kMaxTableColumns);
}

// BIDSIM_TEST_DATA_DIR must be defined when the tests are compiled.
const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

// Both fixtures hold the same table, so the same cells must come out whatever the encoding. Rows
// and columns are counted from 0.
TEST(CsvReader, ReadsTheFixturesOfRealTools) {
    for (const char* name : {"opening_record_gbk.csv", "opening_record_utf8_bom.csv"}) {
        SCOPED_TRACE(name);
        const Table table = readTableFile(kFixtures + name);
        ASSERT_GE(table.rows.size(), 6u);
        EXPECT_EQ(table.cell(0, 0), "某某工程施工开标记录表");
        EXPECT_EQ(table.cell(2, 1), "投标人名称");
        EXPECT_EQ(table.cell(3, 1), "甲建筑工程有限公司");
        EXPECT_EQ(table.cell(4, 2), "987654.32");
    }
}

}  // namespace
}  // namespace bidsim::exchange
