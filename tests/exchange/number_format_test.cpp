/*
 * Checks how shownNumberText renders a value through a spreadsheet number format, as the text a
 * user would see. The cases cover General rounding away binary noise, fixed and grouped decimals,
 * percent, quoted and bracketed currency, sectioned formats, and dates and times from the 1900 or
 * 1904 base. NumberFormat::showStored must agree with it for decimals kept as text.
 * builtInNumberFormat maps built-in format numbers to format strings, and dateTimePartsOf tells
 * whether a format shows a date, a time or both.
 */
#include "exchange/number_format.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bidsim::exchange {
namespace {

struct FormatCase {
    double value;
    const char* format;
    const char* shown;
};

TEST(NumberFormat, ShowsNumbersAsTheSpreadsheetDoes) {
    // General shows 1234567.4999999998 and 0.1 + 0.2 as 1234567.5 and 0.3. A half rounds up, so
    // 2.5 with no decimals is 3, and 999.995 at two places shows as 1000.00. A positive value
    // takes the first section of the format, whatever colour or sign sections follow. Serial 60 is
    // the leap day the 1900 system counts, so 59 and 61 fall on consecutive real days.
    const FormatCase cases[] = {
        {1234567.4999999998, "General", "1234567.5"},
        {1234567.5, "General", "1234567.5"},
        {0.1 + 0.2, "General", "0.3"},
        {1234567.5, "0.00", "1234567.50"},
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {-1234567.5, "#,##0.00", "-1,234,567.50"},
        {999.995, "0.00", "1000.00"},
        {2.5, "0", "3"},
        {1234567, "#,##0", "1,234,567"},
        {0.0525, "0.00%", "5.25%"},
        {1234.5, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00", "¥1,234.50"},
        {1234.5, "[$¥-804]#,##0.00", "¥1,234.50"},
        {1234.5, "#,##0.00\"元\"", "1,234.50元"},
        {1234.5, "#,##0.00_);[Red]\\(#,##0.00\\)", "1,234.50"},
        {1234.5, "0.00E+00", "1234.5"},
        {45366, "yyyy/m/d", "2024/3/15"},
        {45366, "YYYY-MM-DD", "2024-03-15"},
        {45366.75, "yyyy/m/d h:mm", "2024/3/15 18:00"},
        {45366, "yyyy\"年\"m\"月\"d\"日\"", "2024年3月15日"},
        {0.5, "h:mm:ss", "12:00:00"},
        {61, "yyyy-mm-dd", "1900-03-01"},
        {59, "yyyy-mm-dd", "1900-02-28"},
        {1, "yyyy-mm-dd", "1900-01-01"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(shownNumberText(c.value, c.format), c.shown);
    }
}

TEST(NumberFormat, CountsDatesFrom1904WhenTheWorkbookSaysSo) {
    // With the 1904 flag, serial 0 is the first day of 1904, and the same day sits 1462 serials
    // lower than in the 1900 system (45366 − 43904).
    EXPECT_EQ(shownNumberText(0, "yyyy-mm-dd", true), "1904-01-01");
    EXPECT_EQ(shownNumberText(43904, "yyyy-mm-dd", true), "2024-03-15");
}

TEST(NumberFormat, BuiltInFormatsOfChineseExcel) {
    // Among the built-in numbers, 0 is General, 4 groups thousands with two decimals, and 14 and
    // 31 are the date formats this locale shows.
    EXPECT_EQ(builtInNumberFormat(0), "General");
    EXPECT_EQ(shownNumberText(1234.5, builtInNumberFormat(4)), "1,234.50");
    EXPECT_EQ(shownNumberText(45366, builtInNumberFormat(14)), "2024/3/15");
    EXPECT_EQ(shownNumberText(45366, builtInNumberFormat(31)), "2024年3月15日");
}

}  // namespace
}  // namespace bidsim::exchange

namespace bidsim::exchange {
namespace {

// Stored decimals are shown without a double where the text allows; the
// result must be what the value's own formatting gives.
TEST(NumberFormat, StoredDecimalsShowAsTheirValues) {
    // Every stored text is checked under every format, dates and percent included, and each format
    // is parsed once for all texts.
    const char* formats[] = {"General", "0", "0.00", "#,##0.00", "0.0%", "\"¥\"#,##0.0", "yyyy/m/d"};
    const char* stored[] = {"1234567.5", "1234567.4999999998", "-98.765", "0.05", "7", "45366", "-0", "1E-3", "1.25"};
    for (const char* format : formats) {
        const NumberFormat parsed(format);
        for (const char* text : stored) {
            SCOPED_TRACE(std::string(format) + " " + text);
            // The reference parses the same text with strtod and formats it as a double. The
            // stored path may avoid doubles but must never show anything different.
            EXPECT_EQ(parsed.showStored(text, false), shownNumberText(std::strtod(text, nullptr), format));
        }
    }
}

}  // namespace
struct PartsCase {
    const char* format;
    bool date;
    bool time;
};

TEST(NumberFormat, TellsTheDateAndTimePartsAFormatShows) {
    // A format shows a date when it has year, day or month letters, and a time when it has hours,
    // minutes or seconds. m means minutes next to h or s (as in mm:ss) and months otherwise (as in
    // mmm). Quoted text and bracketed colours do not count, while [h] is a time.
    const PartsCase cases[] = {
        {"General", false, false},       {"#,##0.00", false, false},      {"0.00E+00", false, false},
        {"\"天\"0", false, false},         {"[Red]0.00", false, false},     {"yyyy/m/d", true, false},
        {"d-mmm-yy", true, false},       {"mmm", true, false},            {"yyyy\"年\"m\"月\"d\"日\"", true, false},
        {"h:mm AM/PM", false, true},     {"mm:ss", false, true},          {"[h]:mm:ss", false, true},
        {"yyyy/m/d h:mm", true, true},   {"yyyy-mm-dd hh:mm:ss", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const DateTimeParts parts = dateTimePartsOf(c.format);
        EXPECT_EQ(parts.date, c.date);
        EXPECT_EQ(parts.time, c.time);
    }
}

}  // namespace bidsim::exchange
