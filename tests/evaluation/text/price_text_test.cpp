#include "evaluation/text/price_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "evaluation/text/numbers.h"

using namespace bidsim::evaluation;

TEST(PriceText, ReadsPricesAsUsersWriteThem) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"1234567", "1234567"},
        {"1200000.50", "1200000.50"},
        {"1,234,567.00", "1234567.00"},
        {"1,234", "1234"},
        {"999,999", "999999"},
        {"¥1234567", "1234567"},
        {"￥1,234,567.5", "1234567.5"},
        {"¥ 1234567", "1234567"},
        {"1234567元", "1234567"},
        {"1234567 元", "1234567"},
        {"人民币1234567元", "1234567"},
        {"１２３４５６７", "1234567"},
        {"１，２３４，５６７．８９", "1234567.89"},
        {"￥１２３４５６７元", "1234567"},
        {"  98.5\t", "98.5"},
        {"\xE3\x80\x80" "98\xC2\xA0", "98"},  // ideographic and no-break spaces around
        {"-12.5", "-12.5"},
        {"+12", "12"},
        {"-¥12", "-12"},
        {"¥-12", "-12"},
        {".5", ".5"},
        {"1.5E6", "1.5E6"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> stored = normalizePriceText(c.typed);
        ASSERT_TRUE(stored.has_value()) << '"' << c.typed << '"';
        EXPECT_EQ(*stored, c.stored) << '"' << c.typed << '"';
    }
}

TEST(PriceText, RefusesWhatWouldBeMisread) {
    for (const char* typed : {
             "abc", "12abc", "1,5",       // a decimal comma, not thousands
             "12,34", "1234,567", "1,2345,678", ",123", "1,,234", "1,234,", "1,234.5,6",
             "12万元", "12万",            // a unit that changes the amount
             "1.2.3", "- 5", "¥¥5", "5元元", "--5", "1e", "1e999", ".", "元", "¥",
             "1 234 567",                 // blank-separated groups are not taken
             "\xFF\xFE",                  // not UTF-8
             "\xE4\xB8",                  // cut in the middle of a character
         }) {
        EXPECT_EQ(normalizePriceText(typed), std::nullopt) << '"' << typed << '"';
    }
}

TEST(PriceText, StoredTextReadsAsTheWrittenAmount) {
    // What the sheet stores is read by the run as the amount the user wrote.
    EXPECT_EQ(readNumber(*normalizePriceText("1,234,567.00")), 1234567.0);
    EXPECT_EQ(readNumber(*normalizePriceText("￥１，２００，０００．５元")), 1200000.5);
}
