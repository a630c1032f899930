/*
 * Decodes and encodes UTF-8; decodeUtf8At does all the validation that decodeUtf8 and isValidUtf8
 * rely on.
 */
#include "evaluation/text/utf8.h"

#include <cstdint>

namespace bidsim::evaluation {

bool decodeUtf8At(std::string_view text, std::size_t& i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    // Requires i < text.size(); the loops of decodeUtf8 and isValidUtf8 keep to it.
    const std::uint8_t b0 = byte(i);
    std::size_t len = 0;
    char32_t min = 0;
    char32_t value = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, value = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, value = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, value = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // Checked before any continuation byte is read, so a sequence cut off at the end fails instead
    // of reading past the text.
    if (text.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        // For 元, bytes E5 85 83, value goes 0x5, then 0x145, then 0x5143.
        value = (value << 6) | (b & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    cp = value;
    // i moves only on success, so on failure it still points at the offending lead byte.
    i += len;
    return true;
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!decodeUtf8At(text, i, cp)) return std::nullopt;
        out.push_back(cp);
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        // ASCII runs are the common case.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!decodeUtf8At(text, i, cp)) return false;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Writes one to four bytes by range, the inverse of decodeUtf8At for each code point that
    // function accepts.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace bidsim::evaluation
