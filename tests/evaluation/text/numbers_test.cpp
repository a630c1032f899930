/*
 * Tests for the numeric text helpers: the key filter for number fields, readNumber with its
 * fallback, isBlankText, the money, score and general writers, score format patterns, and the
 * shortest texts that read back as the same double. Readers and writers are tested together, so
 * the written forms must read back to the values shown.
 */
#include "evaluation/text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace bidsim::evaluation;

TEST(NumericKeyFilter, AcceptsDigitsFullStopAndBackspaceOnly) {
    // Only ASCII digits, the full stop and backspace (8) pass; signs, exponents, commas, Enter,
    // Tab and full-width forms do not.
    for (char32_t key : {U'0', U'5', U'9', U'.', char32_t{8}}) EXPECT_TRUE(acceptNumericKey(key)) << int(key);
    for (char32_t key : {U'a', U'E', U'-', U'+', U',', U' ', char32_t{13}, char32_t{9}, char32_t{0}, U'０', U'。'})
        EXPECT_FALSE(acceptNumericKey(key)) << int(key);
}

// After trimming, the whole text must be one decimal number. Anything else, or a value beyond the
// range of a double, yields the fallback, while an underflow yields 0.
TEST(ReadNumber, ReadsDecimalFormsAndFallsBackOnAnythingElse) {
    struct Case {
        const char* text;
        double fallback;
        double expected;
    };
    const Case cases[] = {
        {"96", 0, 96},
        {"1200000.50", 0, 1200000.5},
        {"  -12.5\t", 0, -12.5},
        {"+3", 0, 3},
        {"1.5E6", 0, 1.5e6},
        {"2e-3", 0, 0.002},
        {".5", 0, 0.5},
        {"5.", 0, 5},
        {"0", 1, 0},  // a K factor of 0 reads as 0
        {"", 1, 1},   // an empty K factor reads as 1
        {"   ", 0, 0},
        {"1.2.3", 1, 1},
        {"1,200,000", 0, 0},
        {"12abc", 0, 0},
        {"- 5", 0, 0},
        {"1e", 0, 0},
        {"e5", 0, 0},
        {".", 7, 7},
        {"inf", 7, 7},
        {"nan", 7, 7},
        {"0x10", 7, 7},
        {"1e999", 7, 7},                 // beyond the range of a double
        {"-1e999", 7, 7},
        {"1e-999", 7, 0},                // too small to hold: zero
        {"1e99999999999999999999", 7, 7},
        {"１２", 7, 7},                  // full-width digits are no number
    };
    for (const Case& c : cases) EXPECT_EQ(readNumber(c.text, c.fallback), c.expected) << '"' << c.text << '"';
}

TEST(ReadNumber, NeverYieldsNegativeZeroOrNonFinite) {
    // A negative zero is returned as plus zero.
    EXPECT_FALSE(std::signbit(readNumber("-0")));
    EXPECT_FALSE(std::signbit(readNumber("-0.000")));
    const std::string hugeDigits(400, '9');
    EXPECT_EQ(readNumber(hugeDigits, 3), 3);
    // The largest double still reads; one digit more is beyond the range.
    const std::string largest = "17976931348623157" + std::string(292, '0');
    // The digits followed by 292 zeros make 1.7976931348623157e308, the largest double; one more
    // zero multiplies it by ten and overflows.
    EXPECT_EQ(readNumber(largest, 3), std::numeric_limits<double>::max());
    EXPECT_EQ(readNumber(largest + "0", 3), 3);
}

TEST(BlankText, BlanksAndControlCharactersOnlyCountAsEmpty) {
    // Empty text, blanks and control characters all count as empty, while any visible character,
    // including 0, does not.
    EXPECT_TRUE(isBlankText(""));
    EXPECT_TRUE(isBlankText(" \t\r\n\x01\x7f"));
    EXPECT_FALSE(isBlankText(" 0 "));
    EXPECT_FALSE(isBlankText("x"));
    EXPECT_FALSE(isBlankText("　"));  // an ideographic space is text
}

TEST(WritingNumbers, MoneyPattern) {
    struct Case {
        double value;
        const char* text;
    };
    // At most two decimals are kept and trailing zeros are dropped. Halves are rounded away from
    // zero on the decimal value as written, so 1.005 gives 1.01 and 0.995 gives 1.
    const Case cases[] = {
        {1234.5, "1234.5"},
        {1200000, "1200000"},
        {2.125, "2.13"},     // exact in binary, rounded half away from zero
        {1.005, "1.01"},     // the double lies below 1.005; the user sees 1.005
        {0.125, "0.13"},
        {83.283333333333, "83.28"},
        {95, "95"},
        {0.004, "0"},
        {0.005, "0.01"},
        {0.995, "1"},
        {99.995, "100"},
        {-2.125, "-2.13"},
        {-0.004, "0"},       // never "-0"
        {-0.0, "0"},
        {0, "0"},
        {1e20, "100000000000000000000"},
        {1.23e-7, "0"},
        {-1234.567, "-1234.57"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMoney(c.value), c.text) << c.value;
}

TEST(WritingNumbers, ScoreWithFixedDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Exactly the given number of decimals is always written. Halves round away from zero, so 97.5
    // gives 98 and -3.5 gives -4, and a result that rounds to zero loses its minus sign.
    const Case cases[] = {
        {96.5, 2, "96.50"},   {100, 2, "100.00"},  {95.505617977528, 2, "95.51"}, {91.01123595505618, 2, "91.01"},
        {97.5, 0, "98"},      {96.4, 0, "96"},     {-3.5, 0, "-4"},               {-0.4, 0, "0"},
        {-0.001, 2, "0.00"},  {2.5, 6, "2.500000"}, {1.0000005, 6, "1.000001"},   {0.1, 1, "0.1"},
        {1.005, 2, "1.01"},   {-97.125, 2, "-97.13"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatScore(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(WritingNumbers, GeneralFormKeepsAtMostFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Values are rounded to 15 significant digits, which is why 999999999999999.9 becomes 1E15.
    // The exponent form uses a capital E, no plus sign and no leading zeros.
    const Case cases[] = {
        {96.5, "96.5"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {97.75, "97.75"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E15"},
        {1e20, "1E20"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {-12.75, "-12.75"},
        {-1e-7, "-1E-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

TEST(WritingNumbers, WrittenFormsReadBackToTheValueShown) {
    // Each written form, exponent forms included, must read back to exactly the double written.
    for (double v : {83.28, 95.51, -1234.57, 1e20, 0.0000015, 123456789012345.0}) {
        EXPECT_EQ(readNumber(formatGeneral(v)), v) << v;
    }
    EXPECT_EQ(readNumber(formatScore(92.3, 2)), 92.3);
}

TEST(ScoreFormat, DerivedFromTheDecimalsText) {
    struct Case {
        const char* decimals;
        std::optional<std::string> pattern;
    };
    // Decimals from 0 to 6 give "0" followed by that many places. Unreadable or fractional text
    // gives "0", and counts outside 0 to 6 give no pattern.
    const Case cases[] = {
        {"0", "0"},           {"1", "0.0"},       {"2", "0.00"},  {"6", "0.000000"}, {" 3 ", "0.000"},
        {"02", "0.00"},       {"abc", "0"},       {"", "0"},      {"2.5", "0"},      {"-0", "0"},
        {"7", std::nullopt},  {"-1", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(scoreFormatFromDecimals(c.decimals), c.pattern) << '"' << c.decimals << '"';
}

TEST(WritingNumbers, ShortestTextsReadBackAsTheSameDouble) {
    struct Case {
        double value;
        const char* text;
        const char* decimal;
    };
    // shortestText may use an exponent form such as 1e-07, while shortestDecimalText never does.
    // Both must read back through stod as the identical double.
    for (const Case& c : {Case{13, "13", "13"}, Case{0.97, "0.97", "0.97"}, Case{-2, "-2", "-2"},
                          Case{1e-7, "1e-07", "0.0000001"}, Case{0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
                          Case{1e20, "1e+20", "100000000000000000000"}}) {
        EXPECT_EQ(shortestText(c.value), c.text);
        EXPECT_EQ(shortestDecimalText(c.value), c.decimal);
        EXPECT_EQ(std::stod(shortestText(c.value)), c.value);
        EXPECT_EQ(std::stod(shortestDecimalText(c.value)), c.value);
    }
}

TEST(ScoreFormat, OpenedDecimalsAreTakenToWhatTheSpinFieldShows) {
    struct Case {
        const char* text;
        const char* decimals;
    };
    // A readable count is clamped to the spin field's range, so 7 gives 6 and -1 gives 0.
    // Unreadable text gives 0, and so does a count too large to read.
    for (const Case& c : {Case{"2", "2"}, Case{" 3 ", "3"}, Case{"+4", "4"}, Case{"7", "6"}, Case{"-1", "0"},
                          Case{"2.5", "0"}, Case{"", "0"}, Case{"abc", "0"}, Case{"99999999999999999999", "0"}})
        EXPECT_EQ(scoreDecimalsInRange(c.text), c.decimals) << '"' << c.text << '"';
}

TEST(ScoreFormat, WritesInThePatternOrTheGeneralFormWithoutOne) {
    // A recognised pattern fixes the decimals. An empty pattern or an unrecognised one such as
    // #,##0 falls back to the general form, as 96.5 shows.
    EXPECT_EQ(formatScoreIn("0", 97.5), "98");
    EXPECT_EQ(formatScoreIn("0.00", 96.5), "96.50");
    EXPECT_EQ(formatScoreIn("0.000000", 96.5), "96.500000");
    EXPECT_EQ(formatScoreIn("", 95.50561797752809), "95.5056179775281");
    EXPECT_EQ(formatScoreIn("#,##0", 96.5), "96.5");
}
