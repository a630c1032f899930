#pragma once

#include <cstdint>
#include <limits>

namespace bidsim::evaluation {

// Amounts and percentages of the evaluation methods are decimal numbers. A
// binary double is taken to 9 decimals first, so that 2 % computed as
// 1.9999999999999998 compares and rounds as 2.

// The value in billionths, rounded half away from zero; values beyond about
// ±9.2e9 saturate. Inline: the strategy calls these for every bid of every
// scenario.
inline std::int64_t toNano(double value) {
    const double scaled = value * 1e9;
    if (!(scaled < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
    if (!(scaled > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
    // Half away from zero. The conversion truncates; below 2^53 the whole part
    // converts back exactly and above it the value has no fraction, so the
    // rest is exact either way.
    const auto whole = static_cast<std::int64_t>(scaled);
    const double rest = scaled - static_cast<double>(whole);
    // Comparisons as numbers, not branches: the rest falls either way at random.
    return whole + static_cast<std::int64_t>(rest >= 0.5) - static_cast<std::int64_t>(rest <= -0.5);
}

inline double fromNano(std::int64_t nano) {
    // Whole and fractional parts apart keep the quotient exact as a decimal.
    constexpr std::int64_t nanoPerUnit = 1'000'000'000;
    return static_cast<double>(nano / nanoPerUnit) + static_cast<double>(nano % nanoPerUnit) / 1e9;
}

namespace detail {

constexpr std::int64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000,
                                         1'000'000'000};

// With the step a constant, the divisions become multiplications.
template <int Decimals>
double roundNanoHalfUp(std::int64_t nano) {
    constexpr std::int64_t step = kPowersOfTen[9 - Decimals];
    const std::int64_t sign = nano < 0 ? -1 : 1;
    const std::int64_t magnitude = nano * sign;
    // The carry as a number, not a branch: it falls either way at random.
    const std::int64_t steps = magnitude / step + static_cast<std::int64_t>(magnitude % step * 2 >= step);
    return static_cast<double>(steps * sign) / static_cast<double>(kPowersOfTen[Decimals]);
}

}  // namespace detail

// The value rounded half away from zero to `decimals` (0 to 9) decimals.
inline double roundHalfUp(double value, int decimals) {
    const std::int64_t nano = toNano(value);
    switch (decimals) {
    case 0: return detail::roundNanoHalfUp<0>(nano);
    case 1: return detail::roundNanoHalfUp<1>(nano);
    case 2: return detail::roundNanoHalfUp<2>(nano);
    case 3: return detail::roundNanoHalfUp<3>(nano);
    case 4: return detail::roundNanoHalfUp<4>(nano);
    case 5: return detail::roundNanoHalfUp<5>(nano);
    case 6: return detail::roundNanoHalfUp<6>(nano);
    case 7: return detail::roundNanoHalfUp<7>(nano);
    case 8: return detail::roundNanoHalfUp<8>(nano);
    default: return decimals < 0 ? detail::roundNanoHalfUp<0>(nano) : detail::roundNanoHalfUp<9>(nano);
    }
}

// ceil and floor of the value taken to 9 decimals.
double ceilDecimal(double value);
double floorDecimal(double value);

// Comparisons of the two values taken to 9 decimals.
inline bool decimalLess(double a, double b) { return toNano(a) < toNano(b); }
inline bool decimalLessOrEqual(double a, double b) { return toNano(a) <= toNano(b); }

}  // namespace bidsim::evaluation
