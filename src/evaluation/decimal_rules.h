#pragma once

#include <cstdint>

namespace bidsim::evaluation {

// Amounts and percentages of the evaluation methods are decimal numbers. A
// binary double is taken to 9 decimals first, so that 2 % computed as
// 1.9999999999999998 compares and rounds as 2.

// The value in billionths, rounded half away from zero; values beyond about
// ±9.2e9 saturate.
std::int64_t toNano(double value);
double fromNano(std::int64_t nano);

// The value rounded half away from zero to `decimals` (0 to 9) decimals.
double roundHalfUp(double value, int decimals);

// ceil and floor of the value taken to 9 decimals.
double ceilDecimal(double value);
double floorDecimal(double value);

// Comparisons of the two values taken to 9 decimals.
inline bool decimalLess(double a, double b) { return toNano(a) < toNano(b); }
inline bool decimalLessOrEqual(double a, double b) { return toNano(a) <= toNano(b); }

}  // namespace bidsim::evaluation
