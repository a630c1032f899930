/*
 * Hashes a CellStyle with 64-bit FNV-1a over every field that operator== compares, so equal styles
 * hash alike.
 */
#include "grid/cell_style.h"

namespace bidsim::grid {

std::size_t CellStyleHash::operator()(const CellStyle& s) const noexcept {
    std::uint64_t h = 1469598103934665603ULL;  // 64-bit FNV-1a, also where size_t has 32 bits
    // Each field is mixed as one 64-bit value rather than byte by byte.
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    for (Color c : s.lineColors) mix(c);
    for (std::uint8_t k : s.lineKinds) mix(k);
    mix(static_cast<std::uint64_t>(s.horzAlign));
    mix(static_cast<std::uint64_t>(s.vertAlign));
    mix(s.options);
    mix(s.styleValue60);
    mix(s.background);
    mix(s.setMask);
    return static_cast<std::size_t>(h);
}

}  // namespace bidsim::grid
