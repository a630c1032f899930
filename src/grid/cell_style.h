#pragma once

#include <array>
#include <cstdint>

#include "grid/color.h"

namespace bidsim::grid {

enum class HorzAlign : std::uint8_t {
    General = 0,
    Left = 1,
    Center = 2,
    Right = 3,
    Fill = 4,
    Justify = 5,
    CenterAcrossSelection = 6,
};

enum class VertAlign : std::uint8_t { Top = 0, Center = 1, Bottom = 2, Justify = 3 };

enum CellOptionBits : std::uint32_t {
    kCellLocked = 0x01,
    kCellHidden = 0x02,
    kCellWrapText = 0x04,
    kCellShrinkToFit = 0x08,
    kCellNotPrint = 0x10,
};

// Which property groups a style sets itself; a group that is not set is taken
// from the column's style, else from the grid default.
enum StyleSetBits : std::uint8_t {
    kSetsNumberFormat = 0x01,
    kSetsAlignment = 0x04,
    kSetsLines = 0x08,
    kSetsBackground = 0x10,
    kSetsOptions = 0x40,
};

constexpr std::size_t kLineCount = 10;  // four edges, two diagonals, four half diagonals

enum class LineKind : std::uint8_t { None = 0, Thin = 1, Medium = 2, Dashed = 3, Dotted = 4, Thick = 5 };

// A complete cell style. The default-constructed value is the library default
// style that every cell, row and column has until something else is set.
struct CellStyle {
    std::array<Color, kLineCount> lineColors{kColorNone, kColorNone, kColorNone, kColorNone, kColorNone,
                                             kColorNone, kColorNone, kColorNone, kColorNone, kColorNone};
    std::array<std::uint8_t, kLineCount> lineKinds{};  // LineKind in bits 0-6; bit 7 carried unchanged
    HorzAlign horzAlign = HorzAlign::General;
    VertAlign vertAlign = VertAlign::Center;
    std::uint32_t options = 0;       // CellOptionBits
    std::uint32_t styleValue60 = 0;  // carried unchanged through files
    Color background = kColorWindow;
    std::uint8_t setMask = 0;        // StyleSetBits

    bool operator==(const CellStyle&) const = default;
    bool isDefault() const { return *this == CellStyle{}; }
};

struct CellStyleHash {
    std::size_t operator()(const CellStyle& s) const noexcept;
};

}  // namespace bidsim::grid
