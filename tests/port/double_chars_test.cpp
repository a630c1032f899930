// The WebAssembly build writes and reads numbers with port/double_chars.h in
// place of the standard library's to_chars/from_chars. A number written or
// read differently there would change a price or a score without a word, so
// here the replacement is compared with libstdc++'s own over millions of
// values: the same text for every double, the same bits (and the same end
// and error) for every text.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "port/double_chars.h"

namespace {

namespace port = bidsim::port::double_chars;

// Both writers' text for `value` in `format` (none: the plain overload);
// fails the test at the first difference.
struct Formats {
    // Each flag turns one of the four forms on in sameText, in the order of its table; all are on
    // by default, and a caller turns fixed off where that form is too slow to check every time.
    bool plain = true, scientific = true, fixed = true, general = true;
};

// Writes `value` with the standard library; a null `format` selects the overload without a format,
// the shortest text that reads back to the same double. 512 bytes hold the longest plain fixed
// texts, those of the largest double and the smallest subnormal, a few hundred characters each; a
// failed write is reported through EXPECT_EQ without ending the test.
std::string stdText(double value, const std::chars_format* format) {
    char buffer[512];
    const auto r = format ? std::to_chars(buffer, buffer + sizeof buffer, value, *format)
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

// The same write through the replacement into the same size of buffer, so a difference in its text
// or its error shows in sameText.
std::string portText(double value, const std::chars_format* format) {
    char buffer[512];
    const auto r = format ? port::to_chars(buffer, buffer + sizeof buffer, value, *format)
                          : port::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

::testing::AssertionResult sameText(double value, Formats formats = {}) {
    // Named locals, because the table holds pointers to the formats and nullptr stands for the
    // plain overload.
    const std::chars_format scientific = std::chars_format::scientific;
    const std::chars_format fixed = std::chars_format::fixed;
    const std::chars_format general = std::chars_format::general;
    const std::vector<std::pair<const char*, const std::chars_format*>> all = {
        {"plain", nullptr},
        {"scientific", &scientific},
        {"fixed", &fixed},
        {"general", &general}};
    // Kept in the same order as `all`, so wanted[i] decides whether form all[i] is compared.
    const bool wanted[] = {formats.plain, formats.scientific, formats.fixed, formats.general};
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!wanted[i]) continue;
        const std::string expected = stdText(value, all[i].second);
        const std::string actual = portText(value, all[i].second);
        if (expected != actual) {
            // The failure names the double by its 64 bits in hex, which identify it exactly,
            // signed zero and NaN payload included.
            char bits[24];
            std::snprintf(bits, sizeof bits, "%016llx",
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
            return ::testing::AssertionFailure() << all[i].first << " form of bits 0x" << bits << ": std \""
                                                 << expected << "\", port \"" << actual << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameReading(const std::string& text,
                                       std::chars_format format = std::chars_format::general) {
    // Both readers get the same range, so their end pointers can be compared with each other and
    // turned into counts of characters used.
    const char* first = text.data();
    const char* last = first + text.size();
    double expected = 1234.5;  // an out-of-range reading must leave it alone
    double actual = 1234.5;
    const auto e = std::from_chars(first, last, expected, format);
    const auto a = port::from_chars(first, last, actual, format);
    // Two NaNs count as the same value when their signs agree, whatever their other bits; every
    // other pair must agree bit for bit, which tells 0.0 from -0.0 and the untouched 1234.5 from a
    // value that was written.
    const bool sameValue = (std::isnan(expected) && std::isnan(actual) &&
                            std::signbit(expected) == std::signbit(actual)) ||
                           std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual);
    // Any difference in the error, the characters used or the value fails; %a prints both results
    // as exact hex floats.
    if (e.ec != a.ec || e.ptr != a.ptr || !sameValue) {
        char exp[40], act[40];
        std::snprintf(exp, sizeof exp, "%a", expected);
        std::snprintf(act, sizeof act, "%a", actual);
        // Texts past 80 characters, such as the 400- and 800-digit ones of the syntax test, are
        // cut short in the message.
        return ::testing::AssertionFailure()
               << "\"" << (text.size() > 80 ? text.substr(0, 80) + "..." : text) << "\" (format "
               << static_cast<int>(format) << "): std " << exp << " used " << (e.ptr - first) << " error "
               << static_cast<int>(e.ec) << "; port " << act << " used " << (a.ptr - first) << " error "
               << static_cast<int>(a.ec);
    }
    return ::testing::AssertionSuccess();
}

// The fixed list first, then every power of two from 2^-1074 to 2^1023 and the double strtod gives
// for each decimal power from 1e-323 to 1e308, each with its neighbour on either side, and last
// the 2,001 amounts from -10.00 to 10.00 in steps of 0.01.
std::vector<double> edgeValues() {
    using limits = std::numeric_limits<double>;
    std::vector<double> values = {0.0,
                                  -0.0,
                                  limits::min(),
                                  limits::max(),
                                  limits::lowest(),
                                  limits::denorm_min(),
                                  -limits::denorm_min(),
                                  std::nextafter(limits::min(), 0.0),  // the largest subnormal
                                  limits::epsilon(),
                                  limits::infinity(),
                                  -limits::infinity(),
                                  limits::quiet_NaN(),
                                  -limits::quiet_NaN(),
                                  0.1,
                                  0.3,
                                  1.0 / 3,
                                  9007199254740992.0,
                                  9007199254740993.0,
                                  1e21,
                                  1e22,
                                  1e23,
                                  123e22,
                                  5e-324,
                                  1.7976931348623157e308};
    // At e = -1074, p is the smallest subnormal and its lower neighbour is 0.0; at e = 1023 the
    // target 2 * p overflows to infinity, and nextafter still gives the double just above p.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)});
    }
    for (int e = -323; e <= 308; ++e) {
        // strtod gives the double nearest 1e<e>, at e = -323 a subnormal; its two neighbours are
        // the doubles just short of that text on either side.
        const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, limits::infinity())});
    }
    for (std::int64_t n = -1000; n <= 1000; ++n) values.push_back(static_cast<double>(n) / 100);  // amounts in fen
    return values;
}

// Every edge value in all four forms; ASSERT_TRUE stops at the first mismatch, whose message names
// the form and the bits.
TEST(DoubleChars, WritesEdgeValuesAsTheStandardLibraryDoes) {
    for (double value : edgeValues()) ASSERT_TRUE(sameText(value));
}

// Raw 64-bit patterns reach every exponent, subnormals, infinities and NaNs with payloads in their
// share of the bit space; the fixed seed brings a failing value back on the next run.
TEST(DoubleChars, WritesRandomBitPatternsAsTheStandardLibraryDoes) {
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 600'000; ++i) {
        const double value = std::bit_cast<double>(random());
        // The exact fixed form of a large or tiny double runs to hundreds of
        // digits and is slow on both sides: every 30th value checks it.
        ASSERT_TRUE(sameText(value, {.plain = true, .scientific = true, .fixed = i % 30 == 0, .general = true}));
    }
}

TEST(DoubleChars, WritesWholeNumbersAndAmountsAsTheStandardLibraryDoes) {
    std::mt19937_64 random(7);
    // random() >> 11 keeps 53 bits, which a double holds exactly, and ldexp by 0 to 17 scales them
    // to below 2^70; each pass checks one whole number and one amount in all four forms.
    for (int i = 0; i < 300'000; ++i) {
        // Whole numbers up to 2^70, where the fixed form needs exact digits
        // beyond the shortest ones, and amounts in fen up to a hundred billion.
        const double whole = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 18));
        // The remainder below 10^13 divided by 100 gives amounts from 0.00 to 99,999,999,999.99.
        const double amount = static_cast<double>(random() % 10'000'000'000'000) / 100;
        ASSERT_TRUE(sameText(whole));
        ASSERT_TRUE(sameText(amount));
    }
}

// The standard library's own shortest and scientific texts, for the edge values and 300,000 random
// bit patterns, are read back by both readers in general format; inf and nan texts are among them.
TEST(DoubleChars, ReadsBackEveryTextTheStandardLibraryWrites) {
    std::mt19937_64 random(11);
    std::vector<double> values = edgeValues();
    for (int i = 0; i < 300'000; ++i) values.push_back(std::bit_cast<double>(random()));
    for (double value : values) {
        ASSERT_TRUE(sameReading(stdText(value, nullptr)));
        const std::chars_format scientific = std::chars_format::scientific;
        ASSERT_TRUE(sameReading(stdText(value, &scientific)));
    }
}

// A minus sign on every odd i, 1 to 17 digits, a point somewhere among them and, on two of every
// three, an exponent from -345 to 315, which runs past both ends of the double range so underflow
// and overflow are read as well.
TEST(DoubleChars, ReadsRandomDecimalsOfUpTo17DigitsAsTheStandardLibraryDoes) {
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> digitCount(1, 17);
    std::uniform_int_distribution<int> exponent(-345, 315);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) {
        text.clear();
        if (i % 2) text += '-';
        const int count = digitCount(random);
        const int point = static_cast<int>(random() % static_cast<unsigned>(count + 1));
        for (int k = 0; k < count; ++k) {
            // A point goes before digit k only when k equals `point` and is not 0, so point 0 and
            // point == count both leave a whole number; with count 3 and point 1 the text is d.dd.
            if (k == point && k > 0) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (i % 3) text += "e" + std::to_string(exponent(random));
        ASSERT_TRUE(sameReading(text));
    }
}

// The texts exactly halfway between two neighbouring doubles, and just
// above and below: the rounding to even and its edges.
TEST(DoubleChars, ReadsHalfwayCasesAsTheStandardLibraryDoes) {
    std::mt19937_64 random(3);
    // The lower of each pair of neighbours: the smallest subnormal, the largest subnormal, the
    // smallest normal, 2^53 (above which doubles are 2 apart), 1.0 and 0.1; the random values
    // added below are finite and below the largest double, so their upper neighbour is finite too.
    std::vector<double> lows = {std::numeric_limits<double>::denorm_min(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                std::numeric_limits<double>::min(), 9007199254740992.0, 1.0, 0.1};
    for (int i = 0; i < 20'000; ++i) {
        const double value = std::fabs(std::bit_cast<double>(random()));
        if (std::isfinite(value) && value < std::numeric_limits<double>::max()) lows.push_back(value);
    }
    char exact[1200];
    for (double low : lows) {
        const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
        // long double holds the midpoint of two doubles exactly; glibc prints
        // its exact decimal digits.
        const long double middle = (static_cast<long double>(low) + static_cast<long double>(high)) / 2;
        // 1100 digits after the point run past the midpoint's exact expansion, so stripping the
        // trailing zeros below leaves exactly its digits.
        std::snprintf(exact, sizeof exact, "%.1100Le", middle);
        std::string text(exact);
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        const std::string tail = text.substr(e);
        while (mantissa.back() == '0') mantissa.pop_back();
        // The exact midpoint, which must round to whichever of low and high is even; at low = 2^53
        // the midpoint is 2^53 + 1 and the result is 2^53.
        ASSERT_TRUE(sameReading(mantissa + tail));
        // A 1 far past the last digit puts the text just above the midpoint, where it must round
        // up to high.
        ASSERT_TRUE(sameReading(mantissa + "0000000001" + tail));
        // Cut to 19 characters (a digit, the point and 17 more) or to 25, the mantissa lies just
        // below the midpoint whenever the cut drops a nonzero digit, so the reading must round
        // down to low.
        ASSERT_TRUE(sameReading(mantissa.substr(0, 19) + tail));
        ASSERT_TRUE(sameReading(mantissa.substr(0, 25) + tail));
    }
}

// Malformed, signed, out-of-range, special and very long texts, each read in general, fixed and
// scientific format; EXPECT_TRUE carries on, so one run lists every disagreement.
TEST(DoubleChars, ReadsTheSameSyntaxAsTheStandardLibrary) {
    const std::vector<std::string> texts = {
        "", "-", ".", "-.", "1", "-1", "+1", " 1", "1 ", "1.", ".5", "-.5", "1.5x", "00012", "0.000",
        "-0", "1e", "1e+", "1e-", "1E5", "1e+05", "1e-5", "1.e5", "1.5e3.2", "e5", "0e999", "0.000e-999",
        "1e-400", "-1e-400", "1e400", "2e-324", "3e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1.7976931348623158e308", "1.7976931348623159e308",
        "1e-5000000000000", "1e99999999999999999999", "0x1p3", "inf", "-Infinity", "INF", "infin", "infinityx",
        "nan", "-nan", "NaN(abc_1)", "nan(", "nan(a b)", "nanx", "i", "in", "n", "na",
        std::string(400, '9'), "0." + std::string(400, '0') + "1", std::string(800, '1') + "e-800"};
    for (const std::string& text : texts) {
        for (const std::chars_format format :
             {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
            EXPECT_TRUE(sameReading(text, format));
        }
    }
}

// Buffers of 0 to 11 characters are too small for some of these texts and large enough for others,
// -0.125 needs 6 and 123456789 needs 9; both writers must agree on the error and on where ptr
// points, and the 16-byte arrays keep every write inside them.
TEST(DoubleChars, RefusesTooSmallABufferAsTheStandardLibraryDoes) {
    for (const double value : {1.5e300, -0.125, 123456789.0, 5e-324}) {
        for (std::size_t size = 0; size < 12; ++size) {
            char expected[16], actual[16];
            const auto e = std::to_chars(expected, expected + size, value);
            const auto a = port::to_chars(actual, actual + size, value);
            ASSERT_EQ(e.ec, a.ec) << value << " in " << size;
            ASSERT_EQ(e.ptr - expected, a.ptr - actual) << value << " in " << size;
        }
    }
}

}  // namespace
