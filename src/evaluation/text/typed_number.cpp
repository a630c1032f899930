/*
 * Folds the characters of a typed number to plain ASCII and reads a decimal typed into a parameter
 * field strictly. readTypedDecimal runs the text through plainNumberText, trims it, takes a sign,
 * the comma-grouped whole digits and a fraction, and refuses any text left over.
 */
#include "evaluation/text/typed_number.h"

#include "evaluation/text/utf8.h"

namespace bidsim::evaluation {

namespace {

bool isBlank(char32_t c) {
    return c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0xFEFF;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char32_t plainNumberForm(char32_t c) {
    // U+FF01 to U+FF5E line up one to one with ASCII 0x21 to 0x7E, so the offset maps "０" to "0"
    // and "．" to ".".
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
    if (c == U'。') return U'.';
    if (c == U'−') return U'-';
    // Only non-ASCII blanks become a space; ASCII control characters stay as they are.
    if (c != U' ' && isBlank(c) && c > 0x7F) return U' ';
    return c;
}

std::string plainNumberText(std::string_view utf8) {
    const std::optional<std::u32string> decoded = decodeUtf8(utf8);
    if (!decoded) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : *decoded) appendUtf8(out, plainNumberForm(c));
    return out;
}

std::optional<std::string> readTypedDecimal(std::string_view typed) {
    const std::string plain = plainNumberText(typed);
    std::string_view s = plain;
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    std::string out;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        if (s.front() == '-') out.push_back('-');
        s.remove_prefix(1);
    }
    // The whole part: digits, with commas only between groups of three.
    std::size_t digits = 0, group = 0;
    bool grouped = false;
    while (!s.empty() && (isDigit(s.front()) || s.front() == ',')) {
        if (s.front() == ',') {
            // Refuses a comma after no digits, after more than three digits in the first group, or
            // after other than three in a later group.
            if (group == 0 || (grouped ? group != 3 : group > 3)) return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            out.push_back(s.front());
            ++digits;
            ++group;
        }
        s.remove_prefix(1);
    }
    if (grouped && group != 3) return std::nullopt;
    if (!s.empty() && s.front() == '.') {
        out.push_back('.');
        s.remove_prefix(1);
        while (!s.empty() && isDigit(s.front())) {
            out.push_back(s.front());
            ++digits;
            s.remove_prefix(1);
        }
    }
    // `digits` counts whole and fraction digits together, so ".95" and "1." pass while "." or "-"
    // alone is refused.
    if (!s.empty() || digits == 0) return std::nullopt;
    return out;
}

}  // namespace bidsim::evaluation
