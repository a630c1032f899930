#pragma once

#include <cstdint>

namespace bidsim::grid {

// A grid colour value: 0x00BBGGRR for a colour given by its red, green and blue
// parts, 0xFF0000nn for system colour number nn, kColorNone for "no colour".
using Color = std::uint32_t;

constexpr Color kColorNone = 0x1FFFFFFF;
constexpr Color kColorWindow = 0xFF000005;      // system window background
constexpr Color kColorWindowText = 0xFF000008;  // system window text

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}

constexpr std::uint8_t redOf(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t greenOf(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr bool isSystemColor(Color c) { return (c & 0xFF000000u) == 0xFF000000u; }

}  // namespace bidsim::grid
