#pragma once

#include <cstdint>

namespace bidsim::storage {

// Rounds numerator / denominator to the nearest whole number, halves away from zero.
inline std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t twice = 2 * (numerator < 0 ? -numerator : numerator) + denominator;
    const std::int64_t magnitude = twice / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

inline std::int64_t pixelsToTwips(std::int64_t pixels, int pixelsPerInch) {
    return roundedQuotient(pixels * 1440, pixelsPerInch);
}

inline std::int64_t twipsToPixels(std::int64_t twips, int pixelsPerInch) {
    return roundedQuotient(twips * pixelsPerInch, 1440);
}

}  // namespace bidsim::storage
