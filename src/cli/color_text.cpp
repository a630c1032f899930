/*
 * Converts grid colours to text and back. Default window text has no text, kColorNone is "none", a
 * system colour is "system:" with its low byte in decimal, and any other colour is "#RRGGBB" in
 * uppercase hex. parseColorText reads the same forms, taking hex digits in either case.
 */
#include "cli/color_text.h"

#include <charconv>
#include <cstdio>

namespace bidsim::cli {

namespace {

constexpr std::string_view kSystemPrefix = "system:";
constexpr std::string_view kNoColor = "none";

// Succeeds only when the whole text is consumed as base-16 digits, so trailing characters give
// nullopt.
std::optional<unsigned> parseHexByte(std::string_view two) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    if (ec != std::errc() || end != two.data() + two.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> colorText(grid::Color color) {
    if (color == grid::kColorWindowText) return std::nullopt;
    if (color == grid::kColorNone) return std::string(kNoColor);
    // parseColorText turns "system:5" into 0xFF000005, and this writes back its low byte, 5.
    if (grid::isSystemColor(color)) return std::string(kSystemPrefix) + std::to_string(color & 0xFFu);
    // Eight bytes: "#", six hex digits and the terminating NUL.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", grid::redOf(color), grid::greenOf(color),
                  grid::blueOf(color));
    return std::string(buffer);
}

std::optional<grid::Color> parseColorText(std::string_view text) {
    if (text == kNoColor) return grid::kColorNone;
    if (text.starts_with(kSystemPrefix)) {
        const std::string_view digits = text.substr(kSystemPrefix.size());
        unsigned number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The digits must be decimal, non-empty and at most 255: "system:" alone, "system:256" and
        // "system:5x" are all rejected.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || number > 0xFF)
            return std::nullopt;
        return 0xFF000000u | number;
    }
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    // Checking every digit first means each pair below parses, so dereferencing r, g and b always
    // finds a value. For example, "#1a2B3c" gives rgb(0x1A, 0x2B, 0x3C).
    for (char c : text.substr(1)) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return std::nullopt;
    }
    const auto r = parseHexByte(text.substr(1, 2));
    const auto g = parseHexByte(text.substr(3, 2));
    const auto b = parseHexByte(text.substr(5, 2));
    return grid::rgb(static_cast<std::uint8_t>(*r), static_cast<std::uint8_t>(*g), static_cast<std::uint8_t>(*b));
}

}  // namespace bidsim::cli
