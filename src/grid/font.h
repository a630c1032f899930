#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bidsim::grid {

enum FontStyleBits : std::uint8_t {
    kFontBold = 0x01,
    kFontItalic = 0x02,
    kFontUnderline = 0x04,
    kFontStrikeOut = 0x08,
};

enum class FontPitch : std::uint8_t { Default = 0, Variable = 1, Fixed = 2 };

constexpr std::uint8_t kCharsetAnsi = 0;
constexpr std::uint8_t kCharsetDefault = 1;
constexpr std::uint8_t kCharsetGb2312 = 134;

// A grid font without its colour (the colour travels with the cell, row or column).
// The face name is UTF-8; files store it in code page 936.
struct Font {
    std::int32_t height = -12;  // negative: character height in pixels (-12 is 9 pt at 96 dpi)
    FontPitch pitch = FontPitch::Default;
    std::uint8_t style = 0;     // FontStyleBits
    std::uint8_t charset = kCharsetGb2312;
    std::string face = "宋体";

    bool operator==(const Font&) const = default;

    bool strikeOut() const { return (style & kFontStrikeOut) != 0; }
};

// Converts between point sizes and the negative pixel heights of grid fonts.
std::int32_t fontHeightFromPoints(int points, int pixelsPerInch = 96);
int fontPointsFromHeight(std::int32_t height, int pixelsPerInch = 96);

struct FontHash {
    std::size_t operator()(const Font& f) const noexcept;
};

}  // namespace bidsim::grid
