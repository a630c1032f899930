/*
 * Formats and reads doubles with the double-conversion library. to_chars first handles nan and
 * infinity, then asks for the shortest digits and the position of the decimal point. It lays these
 * out in fixed or scientific form in a Writer and copies the text to the caller's buffer only when
 * all of it fits. from_chars reads the sign, the special words, the digits, the point and the
 * exponent itself. It drops leading zeros and rebuilds the number as a digit string with a plain
 * exponent, which the library's reader rounds. Range checks before and after the read decide
 * result_out_of_range.
 */
#include "port/double_chars.h"

#include <double-conversion/double-conversion.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace bidsim::port::double_chars {

namespace {

using double_conversion::DoubleToStringConverter;
using double_conversion::StringToDoubleConverter;

// The longest text of a double: the fixed form of the smallest subnormal,
// "-0." with 323 zeros and 17 digits, or 309 digits of the largest double.
constexpr int kLongest = 400;

// Digits d1 d2 ... dn of a finite non-negative value, which is
// 0.d1d2...dn · 10^point.
struct Digits {
    char digits[kLongest];
    int length = 0;
    int point = 0;
};

Digits shortestDigits(double magnitude) {
    Digits d;
    bool sign = false;
    // SHORTEST gives the fewest digits that read back as the same double. For example, 0.1 gives
    // the digits "1" with point 0. The sign is unused because the value is already non-negative.
    DoubleToStringConverter::DoubleToAscii(magnitude, DoubleToStringConverter::SHORTEST, 0, d.digits, kLongest,
                                           &sign, &d.length, &d.point);
    return d;
}

// The exact digits of a whole number (every digit before the point).
Digits wholeDigits(double magnitude) {
    Digits d;
    bool sign = false;
    // FIXED with no digits after the point may still return fewer digits than the point position,
    // leaving the trailing zeros for writeFixed to pad.
    DoubleToStringConverter::DoubleToAscii(magnitude, DoubleToStringConverter::FIXED, 0, d.digits, kLongest, &sign,
                                           &d.length, &d.point);
    return d;
}

class Writer {
public:
    // Writes are not checked. The buffer of kLongest + 16 bytes holds the longest digits plus the
    // sign, point and exponent.
    void put(char c) { text_[size_++] = c; }
    void put(const char* s, int n) {
        std::memcpy(text_ + size_, s, static_cast<std::size_t>(n));
        size_ += n;
    }
    void zeros(int n) {
        std::memset(text_ + size_, '0', static_cast<std::size_t>(n));
        size_ += n;
    }
    std::to_chars_result copyTo(char* first, char* last) const {
        // On failure nothing is written to the caller's buffer, and ptr is last, as the standard
        // specifies for value_too_large.
        if (last - first < size_) return {last, std::errc::value_too_large};
        std::memcpy(first, text_, static_cast<std::size_t>(size_));
        return {first + size_, std::errc()};
    }

private:
    char text_[kLongest + 16];
    int size_ = 0;
};

// d.ddde±XX, the exponent with at least two digits.
void writeScientific(Writer& out, const Digits& d) {
    out.put(d.digits[0]);
    if (d.length > 1) {
        out.put('.');
        out.put(d.digits + 1, d.length - 1);
    }
    // For example, the digits "125" with point 3 (that is, 125) give exponent 2 and the text
    // "1.25e+02".
    int exponent = d.point - 1;
    out.put('e');
    out.put(exponent < 0 ? '-' : '+');
    if (exponent < 0) exponent = -exponent;
    char e[4];
    int n = 0;
    do {
        e[n++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent > 0);
    // The exponent's digits are collected from the last one, so this extra '0' comes out in front,
    // as in "e+05".
    if (n < 2) e[n++] = '0';
    while (n > 0) out.put(e[--n]);
}

int scientificLength(const Digits& d) {
    const int exponent = d.point - 1;
    // Counts the digits, the '.' when there is more than one digit, the 'e' and its sign, and two
    // or three exponent digits. "125" with point 3 gives 3 + 1 + 2 + 2 = 8, the length of
    // "1.25e+02".
    return d.length + (d.length > 1 ? 1 : 0) + 2 + (exponent >= 100 || exponent <= -100 ? 3 : 2);
}

int fixedLength(const Digits& d) {
    // For a point at or below zero the text is "0." plus -point zeros plus the digits. The digits
    // "1" with point -2 give 2 + 2 + 1 = 5, the length of "0.001".
    if (d.point <= 0) return 2 - d.point + d.length;
    if (d.point < d.length) return d.length + 1;
    return d.point;
}

// The shortest digits in fixed form; a whole number beyond its shortest
// digits is written with its exact digits, as printf("%.0f") does.
void writeFixed(Writer& out, const Digits& d, double magnitude) {
    // There are four layouts: all digits after the point, the point among the digits, digits only,
    // or a whole number wider than its shortest digits.
    if (d.point <= 0) {
        out.put("0.", 2);
        out.zeros(-d.point);
        out.put(d.digits, d.length);
    } else if (d.point < d.length) {
        out.put(d.digits, d.point);
        out.put('.');
        out.put(d.digits + d.point, d.length - d.point);
    } else if (d.point == d.length) {
        out.put(d.digits, d.length);
    } else {
        // Padding the shortest digits with zeros could show zeros where the double has other
        // digits, so the exact integer digits are fetched instead.
        const Digits whole = wholeDigits(magnitude);
        out.put(whole.digits, whole.length);
        out.zeros(whole.point - whole.length);
    }
}

bool writeSpecial(Writer& out, double value) {
    if (std::isnan(value)) {
        if (std::signbit(value)) out.put('-');
        out.put("nan", 3);
        return true;
    }
    if (std::isinf(value)) {
        if (std::signbit(value)) out.put('-');
        out.put("inf", 3);
        return true;
    }
    return false;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || lower(*p) != *word) return false;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    Writer out;
    if (!writeSpecial(out, value)) {
        if (std::signbit(value)) out.put('-');
        const double magnitude = std::fabs(value);
        const Digits d = shortestDigits(magnitude);
        switch (format) {
        case std::chars_format::scientific:
            writeScientific(out, d);
            break;
        case std::chars_format::fixed:
            writeFixed(out, d, magnitude);
            break;
        case std::chars_format::general: {
            // printf's %g rule with its default precision of six digits.
            const int exponent = d.point - 1;
            // With precision 6, %g uses fixed form for exponents from -4 to 5. For example, 123456
            // stays "123456", while 1234567 becomes "1.234567e+06".
            if (exponent >= -4 && exponent < 6) writeFixed(out, d, magnitude);
            else writeScientific(out, d);
            break;
        }
        // Any format other than these three returns invalid_argument and writes nothing.
        default:
            return {last, std::errc::invalid_argument};
        }
    }
    return out.copyTo(first, last);
}

std::to_chars_result to_chars(char* first, char* last, double value) {
    Writer out;
    if (!writeSpecial(out, value)) {
        if (std::signbit(value)) out.put('-');
        const double magnitude = std::fabs(value);
        const Digits d = shortestDigits(magnitude);
        // The shorter form wins, and fixed wins a tie. For 125, fixed takes 3 characters against
        // 8. For 1e20, fixed takes 21 against 5, so the text is "1e+20".
        if (fixedLength(d) <= scientificLength(d)) writeFixed(out, d, magnitude);
        else writeScientific(out, d);
    }
    return out.copyTo(first, last);
}

std::from_chars_result from_chars(const char* first, const char* last, double& value, std::chars_format format) {
    // general sets both bits. fixed alone leaves an exponent unread, and scientific alone requires
    // one.
    const bool fixed = (format & std::chars_format::fixed) == std::chars_format::fixed;
    const bool scientific = (format & std::chars_format::scientific) == std::chars_format::scientific;
    if (!fixed && !scientific) return {first, std::errc::invalid_argument};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (startsWithWord(p, last, "inf")) {
        p += 3;
        // "infinity" is taken whole when present, otherwise only "inf"; case does not matter.
        if (startsWithWord(p, last, "inity")) p += 5;
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // The parenthesised part after "nan" is taken only when a closing ')' ends it. Otherwise
        // ptr stops right after "nan".
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
        return {p, std::errc()};
    }

    // The significant digits without leading zeros, and how many digits of
    // the number stand before its point.
    std::string significant;
    std::int64_t beforePoint = 0;
    bool anyDigit = false;
    // Leading zeros are skipped, and each digit kept before the point moves the point right. For
    // example, "0012.5" gives the significant digits "125" with beforePoint 2.
    for (; p != last && isDigit(*p); ++p) {
        anyDigit = true;
        if (significant.empty() && *p == '0') continue;
        significant.push_back(*p);
        ++beforePoint;
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && isDigit(*p); ++p) {
            anyDigit = true;
            // Zeros after the point and before the first significant digit move the point left.
            // For example, "0.005" gives "5" with beforePoint -2, which is 0.5 · 10^-2.
            if (significant.empty() && *p == '0') {
                --beforePoint;
                continue;
            }
            significant.push_back(*p);
        }
    }
    // Text such as "-" or "." holds no digit, so nothing is read and ptr stays at first.
    if (!anyDigit) return {first, std::errc::invalid_argument};

    std::int64_t exponent = 0;
    bool hasExponent = false;
    // An 'e' that is not followed by digits is left unread, and p stays before it.
    if (scientific && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool negativeExponent = q != last && *q == '-';
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            hasExponent = true;
            constexpr std::int64_t kCap = std::int64_t{1} << 40;  // far beyond any double
            for (; q != last && isDigit(*q); ++q) {
                // Digits past the cap are consumed but not added, so a very long exponent cannot
                // overflow and still ends far out of range.
                if (exponent < kCap) exponent = exponent * 10 + (*q - '0');
            }
            if (negativeExponent) exponent = -exponent;
            p = q;
        }
    }
    if (scientific && !fixed && !hasExponent) return {first, std::errc::invalid_argument};

    // Digits that are all zeros give a zero with the text's sign. For example, "-0.000" gives
    // -0.0.
    if (significant.empty()) {
        value = negative ? -0.0 : 0.0;
        return {p, std::errc()};
    }
    // The value is 0.significant · 10^decimalPoint.
    const std::int64_t decimalPoint = beforePoint + exponent;
    // 0.d · 10^311 is at least 10^310, above the largest double, and 0.d · 10^-331 is below the
    // smallest subnormal. Stopping here also keeps scale within an int.
    if (decimalPoint > 310 || decimalPoint < -330) return {p, std::errc::result_out_of_range};
    // For example, "12.5" has the significant digits "125" and decimalPoint 2, so scale is 2 - 3 =
    // -1 and the reader sees "125e-1".
    const int scale = static_cast<int>(decimalPoint - static_cast<std::int64_t>(significant.size()));
    significant += 'e';
    significant += std::to_string(scale);
    const StringToDoubleConverter reader(StringToDoubleConverter::NO_FLAGS, 0.0,
                                         std::numeric_limits<double>::quiet_NaN(), nullptr, nullptr);
    int used = 0;
    const double read = reader.StringToDouble(significant.data(), static_cast<int>(significant.size()), &used);
    // NaN is the reader's value for text it could not read, and a short count of characters used
    // means the same.
    if (used != static_cast<int>(significant.size()) || std::isnan(read)) return {first, std::errc::invalid_argument};
    // Overflow to infinity or underflow to zero leaves value untouched and reports
    // result_out_of_range, with ptr past the number.
    if (std::isinf(read) || read == 0.0) return {p, std::errc::result_out_of_range};
    value = negative ? -read : read;
    return {p, std::errc()};
}

}  // namespace bidsim::port::double_chars
