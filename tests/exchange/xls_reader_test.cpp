#include "exchange/xls_reader.h"

#include <gtest/gtest.h>

#include "exchange/exchange_error.h"
#include "exchange/table_file.h"

namespace bidsim::exchange {
namespace {

const std::string kFixtures = std::string(BIDSIM_TEST_DATA_DIR) + "/exchange/";

TEST(XlsReader, ReadsTheOpeningRecordLibreOfficeWrote) {
    const std::string path = kFixtures + "opening_record.xls";
    EXPECT_EQ(tableSheetNames(path), (std::vector<std::string>{"开标记录", "汇总"}));
    const Table table = readTableFile(path);
    ASSERT_GE(table.rows.size(), 8u);
    EXPECT_EQ(table.cell(0, 0), "某某工程施工开标记录表");
    EXPECT_EQ(table.cell(2, 1), "投标人名称");
    EXPECT_EQ(table.cell(3, 1), "甲建筑工程有限公司");
    EXPECT_EQ(table.cell(3, 2), "1234567.5");  // FreeXL gives no number formats: the general form
    EXPECT_EQ(table.cell(4, 2), "987654.32");
    // FreeXL reads no cached values of formulas: the formula price stays empty.
    EXPECT_EQ(table.cell(7, 0), "合 计");
    EXPECT_EQ(readTableFile(path, "汇总").cell(1, 0), "丁公司");
}

TEST(XlsReader, RefusesADamagedWorkbookNamingTheFile) {
    const std::string path = testing::TempDir() + "damaged.xls";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const char header[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 truncated compound document";
        std::fwrite(header, 1, sizeof header - 1, f);
        std::fclose(f);
    }
    try {
        readTableFile(path);
        FAIL() << "accepted";
    } catch (const ExchangeError& e) {
        EXPECT_NE(std::string(e.what()).find("damaged.xls"), std::string::npos) << e.what();
    }
}

// A file the fuzzer made on which FreeXL reads past a buffer of its own: the
// reader's child process takes the fault, this process goes on (under the
// sanitizers the child is stopped and the file refused as damaged).
TEST(XlsReader, SurvivesAFileThatMakesFreeXlReadOutOfBounds) {
    const std::string path = kFixtures + "freexl_overread.xls";
    try {
        readTableFile(path);
    } catch (const ExchangeError& e) {
        EXPECT_NE(std::string(e.what()).find("freexl_overread.xls"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bidsim::exchange
