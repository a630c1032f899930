/*
 * Converts between point sizes and the negative pixel heights that fonts store at a given
 * resolution, and hashes fonts for interning.
 */
#include "grid/font.h"

#include <cmath>

namespace bidsim::grid {

std::int32_t fontHeightFromPoints(int points, int pixelsPerInch) {
    // Example: 9 pt at 96 dpi gives 9 * 96 / 72 = 12, stored as -12.
    return -static_cast<std::int32_t>(std::lround(points * pixelsPerInch / 72.0));
}

int fontPointsFromHeight(std::int32_t height, int pixelsPerInch) {
    // A positive height is read as a pixel size too. Example: -16 at 96 dpi gives 16 * 72 / 96 =
    // 12 pt.
    const double pixels = height < 0 ? -static_cast<double>(height) : static_cast<double>(height);
    return static_cast<int>(std::lround(pixels * 72.0 / pixelsPerInch));
}

std::size_t FontHash::operator()(const Font& f) const noexcept {
    // Mixed in 64 bits, also where size_t has 32.
    const std::uint64_t h = std::hash<std::string>{}(f.face);
    // The height fills the low 32 bits, and pitch, style and charset take the bytes at bits 32, 40
    // and 48, so no two fields overlap.
    const std::uint64_t bits = static_cast<std::uint32_t>(f.height) ^
                               (static_cast<std::uint64_t>(f.pitch) << 32) ^
                               (static_cast<std::uint64_t>(f.style) << 40) ^
                               (static_cast<std::uint64_t>(f.charset) << 48);
    // The shifted face hash is folded in, so the same other fields under different faces still
    // spread.
    return static_cast<std::size_t>(h ^ (bits + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)));
}

}  // namespace bidsim::grid
