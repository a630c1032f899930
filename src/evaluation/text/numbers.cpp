#include "evaluation/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "evaluation/text/blank_text.h"
#include "port/charconv.h"

namespace bidsim::evaluation {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }


// The parts of a text that has the form of a decimal number.
struct NumberShape {
    bool valid = false;
    // Decimal exponent of the leading significant digit plus one (1 for 1..9.99,
    // 0 for 0.1..0.99); meaningless when every mantissa digit is zero.
    long long magnitude = 0;
};

NumberShape shapeOf(std::string_view s) {
    constexpr long long kExponentCap = 1'000'000'000;
    NumberShape shape;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    long long integerSignificant = 0;
    bool seenNonZero = false;
    long long fractionLeadingZeros = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) {
        if (s[i] != '0') seenNonZero = true;
        if (seenNonZero) ++integerSignificant;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits) {
            if (s[i] != '0') seenNonZero = true;
            if (!seenNonZero) ++fractionLeadingZeros;
        }
    }
    if (digits == 0) return shape;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        std::size_t exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits) {
            if (exponent < kExponentCap) exponent = exponent * 10 + (s[i] - '0');
        }
        if (exponentDigits == 0) return shape;
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return shape;
    shape.valid = true;
    shape.magnitude = (integerSignificant > 0 ? integerSignificant : -fractionLeadingZeros) + exponent;
    return shape;
}

// A non-negative decimal 0.DIGITS × 10^pointPosition without trailing zero
// digits; no digits means zero. A double needs at most 17 digits, one more
// may come from rounding up.
struct Decimal {
    char digits[24] = {};
    int count = 0;
    int pointPosition = 0;  // how many of the digits stand before the point

    void dropTrailingZeros() {
        while (count > 0 && digits[count - 1] == '0') --count;
        if (count == 0) pointPosition = 0;
    }
};

// The shortest decimal that reads back as exactly |value|.
Decimal shortestDecimal(double value) {
    char buffer[64];
    const auto result = port::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    Decimal d;
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    int exponent = 0;
    if (p < result.ptr) {
        const char* first = p + 1;
        if (first < result.ptr && *first == '+') ++first;
        std::from_chars(first, result.ptr, exponent);
    }
    d.pointPosition = exponent + 1;
    d.dropTrailingZeros();
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundToDigits(Decimal& d, long long keep) {
    if (keep >= d.count) return;
    if (keep < 0) {
        d.count = 0;
        d.pointPosition = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = static_cast<int>(keep);
    if (up) {
        int i = d.count;
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i > 0) {
            ++d.digits[i - 1];
        } else {
            // Every kept digit was a 9 (or none was kept): the carry makes a new leading 1.
            for (int j = d.count; j > 0; --j) d.digits[j] = d.digits[j - 1];
            d.digits[0] = '1';
            ++d.count;
            ++d.pointPosition;
        }
    }
    d.dropTrailingZeros();
}

char digitAt(const Decimal& d, long long index) { return index >= 0 && index < d.count ? d.digits[index] : '0'; }

std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// Writes a rounded decimal with exactly `decimals` fraction digits, or fewer
// when trailing zeros are dropped.
std::string fixedText(const Decimal& d, bool negative, int decimals, bool trimTrailingZeros) {
    // Written in place: a run formats one score per bid.
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max(d.pointPosition, 1)) + static_cast<std::size_t>(decimals) + 2);
    if (negative && d.count > 0) out.push_back('-');
    if (d.pointPosition <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.pointPosition; ++i) out.push_back(digitAt(d, i));
    }
    const std::size_t point = out.size();
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(digitAt(d, static_cast<long long>(d.pointPosition) + i));
    if (trimTrailingZeros) {
        while (out.size() > point + 1 && out.back() == '0') out.pop_back();
    }
    if (out.size() == point + 1) out.pop_back();  // no fraction digits: no point
    return out;
}

std::string writeFixed(double value, int decimals, bool trimTrailingZeros) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    Decimal d = shortestDecimal(value);
    roundToDigits(d, static_cast<long long>(d.pointPosition) + decimals);
    return fixedText(d, std::signbit(value), decimals, trimTrailingZeros);
}

}  // namespace

bool acceptNumericKey(char32_t key) { return key == 8 || key == U'.' || (key >= U'0' && key <= U'9'); }

double readNumber(std::string_view text, double fallback) {
    std::string_view s = trimmed(text, Blanks::Controls);
    const NumberShape shape = shapeOf(s);
    if (!shape.valid) return fallback;
    // from_chars takes no plus sign.
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0.0;
    const auto result = port::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large to hold is no number.
        return shape.magnitude > 0 ? fallback : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(value)) return fallback;
    return value + 0.0;  // turns -0 into 0
}

bool isBlankText(std::string_view text) { return trimmed(text, Blanks::Controls).empty(); }

std::string formatMoney(double value) { return writeFixed(value, 2, true); }

std::string formatScore(double value, int decimals) { return writeFixed(value, decimals < 0 ? 0 : decimals, false); }

std::string formatGeneral(double value) {
    constexpr int kSignificantDigits = 15;
    if (!std::isfinite(value)) return nonFiniteText(value);
    Decimal d = shortestDecimal(value);
    roundToDigits(d, kSignificantDigits);
    if (d.count == 0) return "0";
    if (d.pointPosition > kSignificantDigits || d.pointPosition < -4) {
        std::string out = std::signbit(value) ? "-" : "";
        out.push_back(d.digits[0]);
        if (d.count > 1) out += '.' + std::string(d.digits + 1, d.digits + d.count);
        out += 'E' + std::to_string(d.pointPosition - 1);
        return out;
    }
    const int decimals = std::max(0, d.count - d.pointPosition);
    return fixedText(d, std::signbit(value), decimals, true);
}

std::optional<std::string> scoreFormatFromDecimals(std::string_view decimalsText) {
    std::string_view s = trimmed(decimalsText, Blanks::Controls);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool whole = !s.empty();
    for (char c : s) whole = whole && isDigit(c);
    if (!whole) return std::string("0");
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    if (s.size() > 1 || (negative && s != "0")) return std::nullopt;
    const int decimals = s.front() - '0';
    if (decimals > 6) return std::nullopt;
    return decimals == 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

std::string formatScoreIn(std::string_view pattern, double value) {
    if (pattern == "0") return formatScore(value, 0);
    const bool fixedPattern = pattern.size() >= 3 && pattern.size() <= 8 && pattern.substr(0, 2) == "0." &&
                              pattern.find_first_not_of('0', 2) == std::string_view::npos;
    if (fixedPattern) return formatScore(value, static_cast<int>(pattern.size()) - 2);
    return formatGeneral(value);
}

std::string scoreDecimalsInRange(std::string_view text) {
    std::string_view digits = trimmed(text, Blanks::Controls);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long decimals = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
    const bool whole = error == std::errc() && end == digits.data() + digits.size();
    if (!whole) decimals = 0;
    return std::to_string(std::clamp<long long>(decimals, 0, 6));
}

std::string shortestText(double value) {
    char buffer[32];
    const auto result = port::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string shortestDecimalText(double value) {
    // Room for the longest fixed form of a double (some 310 integer digits).
    char buffer[400];
    const auto result = port::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace bidsim::evaluation
