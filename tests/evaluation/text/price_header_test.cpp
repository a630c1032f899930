/*
 * Checks the readers that turn a table's header text and price texts into units and exact amounts.
 * readColumnHeader splits a column header into a bare name and an AmountUnit. statedUnit reads a
 * unit from a line written near a table. shiftDecimalPoint rescales a decimal text by moving its
 * point. suspectPrices names the read prices that look unlikely. Each test runs a table of cases
 * through one function and compares the results exactly.
 */
#include "evaluation/text/price_header.h"

#include <gtest/gtest.h>

#include "evaluation/text/unlikely_prices.h"

namespace bidsim::evaluation {
namespace {

// The unit may sit in round, fullwidth, square or lenticular brackets, or after a slash. A percent
// sign, amounts in words (大写), a foreign currency or a mixed 元/% give NotAnAmount. No unit, or
// only a tax note, gives Unsaid. A header that is only a bracketed unit keeps an empty name.
TEST(PriceHeader, ReadsTheUnitAndTellsRatesAndWordsFromAmounts) {
    struct Case {
        const char* header;
        const char* name;
        AmountUnit unit;
    };
    const std::vector<Case> cases = {
        {"投标报价", "投标报价", AmountUnit::Unsaid},
        {"报 价（元）", "报价", AmountUnit::Yuan},
        {"投标报价(人民币元)", "投标报价", AmountUnit::Yuan},
        {"投标报价（小写）", "投标报价", AmountUnit::Yuan},
        {"投标报价(万元)", "投标报价", AmountUnit::TenThousandYuan},
        {"报价（万元）", "报价", AmountUnit::TenThousandYuan},
        {"金额/万元", "金额", AmountUnit::TenThousandYuan},
        {"报价下浮率(%)", "报价下浮率", AmountUnit::NotAnAmount},
        {"下浮率", "下浮率", AmountUnit::NotAnAmount},
        {"让利率", "让利率", AmountUnit::NotAnAmount},
        {"投标报价（大写）", "投标报价", AmountUnit::NotAnAmount},
        {"报价(美元)", "报价", AmountUnit::NotAnAmount},
        {"报价(含税)", "报价", AmountUnit::Unsaid},
        {"工期(天)", "工期", AmountUnit::Unsaid},
        {"投标报价（含9%增值税，元）", "投标报价", AmountUnit::Yuan},
        {"投标报价(含税9%)", "投标报价", AmountUnit::Unsaid},
        {"报价（元/%）", "报价", AmountUnit::NotAnAmount},
        {"投标报价（万）", "投标报价", AmountUnit::TenThousandYuan},
        {"投标报价【万元】", "投标报价", AmountUnit::TenThousandYuan},
        {"投标报价[万元]", "投标报价", AmountUnit::TenThousandYuan},
        {"投标报价（千元）", "投标报价", AmountUnit::ThousandYuan},
        {"（万元）", "", AmountUnit::TenThousandYuan},
    };
    for (const Case& c : cases) {
        // Tags every failure with the header text, so the failing case in the loop can be told
        // apart.
        SCOPED_TRACE(c.header);
        const ColumnHeader header = readColumnHeader(c.header);
        EXPECT_EQ(header.name, c.name);
        EXPECT_EQ(header.unit, c.unit);
    }
}

// A unit is only taken from a line that states it for the table, such as a 金额单位 line or a note. A
// column header carrying (万元) still gives Unsaid, and so does a foreign currency.
TEST(PriceHeader, LinesAroundATableStateItsUnit) {
    EXPECT_EQ(statedUnit("金额单位：万元"), AmountUnit::TenThousandYuan);
    EXPECT_EQ(statedUnit("（单位: 万元）"), AmountUnit::TenThousandYuan);
    EXPECT_EQ(statedUnit("（金额单位：人民币万元）"), AmountUnit::TenThousandYuan);
    EXPECT_EQ(statedUnit("注：以上投标报价单位均为万元。"), AmountUnit::TenThousandYuan);
    EXPECT_EQ(statedUnit("金额单位：千元"), AmountUnit::ThousandYuan);
    EXPECT_EQ(statedUnit("金额单位：元"), AmountUnit::Yuan);
    EXPECT_EQ(statedUnit("投标报价(万元)"), AmountUnit::Unsaid);
    EXPECT_EQ(statedUnit("投标单位名称"), AmountUnit::Unsaid);
    EXPECT_EQ(statedUnit("单位：美元"), AmountUnit::Unsaid);
}

// The shift works on the digits as text. For example, "1234.56789" with 4 places gives
// "12345678.9", with one digit left after the point. "0.05" is padded to "500", trailing zeros and
// the sign of zero are dropped, and "1.2345E+03" is first read as 1234.5, giving "12345000".
TEST(PriceHeader, ShiftsTheDecimalPointOnTheDigitsExactly) {
    struct Case {
        const char* price;
        int places;
        const char* shifted;
    };
    const std::vector<Case> cases = {
        {"1234.5679", 4, "12345679"},         // no binary rounding on the way
        {"1234.56789", 4, "12345678.9"},
        {"1180.25", 4, "11802500"},
        {"1302", 4, "13020000"},
        {"0.05", 4, "500"},
        {"0.00001", 4, "0.1"},
        {"-12.5", 4, "-125000"},
        {"1234.50000", 4, "12345000"},
        {"1.2345E+03", 4, "12345000"},
        {"0", 4, "0"},
        {"-0.0", 4, "0"},
        {"9007199254740993.1", 4, "90071992547409931000"},  // beyond what a double holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(shiftDecimalPoint(c.price, c.places), c.shifted);
    }
}

// Of the eight prices, indexes 1 to 4 are flagged: the exponent form, the zero, the negative and
// 12000, which is far below the others near twelve million. The empty text at index 5 and the
// close amounts are not flagged.
TEST(SuspectPrices, NamesNegativeZeroExponentAndTinyPrices) {
    const std::vector<ReadPrice> prices = {
        {"12345678.90", "12345678.90"}, {"1.2345E+07", "1.2345E+07"}, {"0", "0"},       {"-3", "-3"},
        {"12000", "12000"},             {"", ""},                     {"12400000", "12400000"}, {"12300000", "12300000"},
    };
    const std::vector<SuspectPrice> suspects = suspectPrices(prices);
    std::vector<std::size_t> indexes;
    for (const SuspectPrice& s : suspects) indexes.push_back(s.index);
    EXPECT_EQ(indexes, (std::vector<std::size_t>{1, 2, 3, 4}));
    // Stops the test before suspects is indexed, should fewer than four come back.
    ASSERT_EQ(suspects.size(), 4u);
    EXPECT_NE(suspects[0].text.find("科学计数法"), std::string::npos);
    EXPECT_NE(suspects[2].text.find("负数"), std::string::npos);
    EXPECT_NE(suspects[3].text.find("1%"), std::string::npos);
    // Prices close to each other raise nothing.
    EXPECT_TRUE(suspectPrices({{"100", "100"}, {"101", "101"}}).empty());
}

}  // namespace
}  // namespace bidsim::evaluation
