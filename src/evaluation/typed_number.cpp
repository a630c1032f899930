/*
 * Turns a price typed in mixed scripts into plain ASCII decimal text. The text is decoded from
 * UTF-8 and each character is folded: full-width forms, the ideographic full stop and the minus
 * sign become their ASCII peers, and non-ASCII blanks become a plain space. readTypedDecimal then
 * trims blanks, keeps a leading minus, checks thousands groups and accepts an optional point with
 * digits. It returns nothing if any other text is left.
 */
#include "evaluation/typed_number.h"

namespace bidsim::evaluation {

namespace {

bool isBlank(char32_t c) {
    return c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0xFEFF;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char32_t plainNumberForm(char32_t c) {
    // Full-width ASCII variants map by a fixed offset, e.g. U+FF11 becomes '1' (0x31).
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
    if (c == U'。') return U'.';
    if (c == U'−') return U'-';
    if (c != U' ' && isBlank(c) && c > 0x7F) return U' ';
    return c;
}

// Returns nothing for a byte that cannot lead a sequence, for a continuation byte not of the form
// 10xxxxxx, or for a sequence cut off by the end, e.g. a lone 0xE4 as the last byte.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string plainNumberText(std::string_view utf8) {
    const std::optional<std::u32string> decoded = decodeUtf8(utf8);
    // Text that is not valid UTF-8 comes back unchanged, so readTypedDecimal judges the raw bytes.
    if (!decoded) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : *decoded) appendUtf8(out, plainNumberForm(c));
    return out;
}

std::optional<std::string> readTypedDecimal(std::string_view typed) {
    const std::string plain = plainNumberText(typed);
    // The trims below work byte by byte on the folded text, where the wider blanks have already
    // become plain spaces.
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
            // A comma is refused when it comes first or doubled (group 0), after more than three
            // leading digits, or after a group that is not three. The digits after the last comma
            // must also number three. E.g. '1,234,567' gives '1234567', while '12,34' and
            // '1234,567' are refused.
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
    // Leftover text fails, and so does a string with no digit: '-' or '.' alone is refused. '5.'
    // and '.5' pass as typed, leading zeros included.
    if (!s.empty() || digits == 0) return std::nullopt;
    return out;
}

}  // namespace bidsim::evaluation
