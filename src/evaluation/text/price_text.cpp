/*
 * Turns a price as typed into the plain number text the sheet stores, refusing what it cannot read
 * without guessing. The text is decoded to code points, each folded by plainForm, then trimmed,
 * stripped of a trailing 元 and of leading sign and currency marks, and split at the first e or E
 * and the first point. takeIntegerPart and takeDigits check the parts while the ASCII result is
 * built, and readNumber decides at the end whether that result is a number.
 */
#include "evaluation/text/price_text.h"

#include "evaluation/text/numbers.h"
#include "evaluation/text/typed_number.h"
#include "evaluation/text/utf8.h"

namespace bidsim::evaluation {

namespace {

constexpr char32_t kCurrency = U'¥';
constexpr char32_t kYuan = U'元';
constexpr std::u32string_view kRenminbi = U"人民币";

bool isSpace(char32_t c) {
    // ASCII control characters count as blanks too, so a tab or line break inside a cell trims
    // like a space.
    return c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0xFEFF;
}

// Full-width forms and look-alikes as their plain characters, as every typed number reads them.
char32_t plainForm(char32_t c) {
    if (c == U'￥') return kCurrency;
    const char32_t plain = plainNumberForm(c);
    return isSpace(plain) ? U' ' : plain;
}

void trimSpaces(std::u32string_view& s) {
    while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Appends the digits of an integer part, checking that commas group them by three.
bool takeIntegerPart(std::u32string_view part, std::string& out) {
    // The first group may hold one to three digits, each later one exactly three: "1,234,567"
    // passes, "12,34" fails at the end and "1234,567" at its comma; an empty part passes, so ".5"
    // is kept.
    bool grouped = false;
    std::size_t groupLength = 0;
    for (char32_t c : part) {
        if (c == U',') {
            if (groupLength == 0) return false;  // leading or doubled comma
            if (!grouped) {
                if (groupLength > 3) return false;
                grouped = true;
            } else if (groupLength != 3) {
                return false;
            }
            groupLength = 0;
            continue;
        }
        if (!isDigit(c)) return false;
        out.push_back(static_cast<char>(c));
        ++groupLength;
    }
    return !grouped || groupLength == 3;
}

bool takeDigits(std::u32string_view part, std::string& out) {
    for (char32_t c : part) {
        if (!isDigit(c)) return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

}  // namespace

std::optional<std::string> normalizePriceText(std::string_view typed) {
    const std::optional<std::u32string> decoded = decodeUtf8(typed);
    if (!decoded) return std::nullopt;
    std::u32string plain;
    plain.reserve(decoded->size());
    for (char32_t c : *decoded) plain.push_back(plainForm(c));

    std::u32string_view s = plain;
    trimSpaces(s);
    if (s.empty()) return std::string();
    if (s.back() == kYuan) {
        s.remove_suffix(1);
        trimSpaces(s);
    }
    // Sign and currency, in either order, before the number.
    char sign = 0;
    bool currency = false;
    // Repeats until neither a sign nor a currency mark is taken, so "-¥5", "¥-5" and "人民币 -5" all
    // give "-5"; blanks are trimmed only after a currency mark, so "- 5" keeps its blank and is
    // refused.
    for (bool progressed = true; progressed && !s.empty();) {
        progressed = false;
        if (!sign && (s.front() == U'+' || s.front() == U'-')) {
            sign = static_cast<char>(s.front());
            s.remove_prefix(1);
            progressed = true;
        } else if (!currency && s.front() == kCurrency) {
            s.remove_prefix(1);
            currency = progressed = true;
        } else if (!currency && s.starts_with(kRenminbi)) {
            s.remove_prefix(kRenminbi.size());
            currency = progressed = true;
        }
        if (progressed && currency) trimSpaces(s);
    }

    std::u32string_view exponent;
    if (const auto e = s.find_first_of(U"eE"); e != std::u32string_view::npos) {
        exponent = s.substr(e);
        s = s.substr(0, e);
    }
    const auto point = s.find(U'.');
    const std::u32string_view integerPart = s.substr(0, point);
    const std::u32string_view fractionPart =
        point == std::u32string_view::npos ? std::u32string_view() : s.substr(point + 1);

    std::string out;
    if (sign == '-') out.push_back('-');
    if (!takeIntegerPart(integerPart, out)) return std::nullopt;
    if (point != std::u32string_view::npos) {
        out.push_back('.');
        if (!takeDigits(fractionPart, out)) return std::nullopt;
    }
    // The exponent is copied as it stands, checked only to be ASCII; whether it is well formed is
    // left to readNumber.
    for (char32_t c : exponent) {
        if (c > 0x7F) return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    // What is left must be a number the run reads, not its fallback.
    if (readNumber(out, 0.0) != readNumber(out, 1.0)) return std::nullopt;
    return out;
}

}  // namespace bidsim::evaluation
