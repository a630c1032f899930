#include "evaluation/decimal_rules.h"

#include <cmath>
#include <limits>

namespace bidsim::evaluation {

namespace {

constexpr double kNano = 1e9;
constexpr std::int64_t kNanoPerUnit = 1'000'000'000;
constexpr std::int64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000,
                                         1'000'000'000};
constexpr double kSaturation = 9.2e18;

}  // namespace

std::int64_t toNano(double value) {
    const double scaled = value * kNano;
    if (!(scaled < kSaturation)) return std::numeric_limits<std::int64_t>::max();
    if (!(scaled > -kSaturation)) return std::numeric_limits<std::int64_t>::min();
    // Half away from zero; the difference to the truncated value is exact.
    const double whole = std::trunc(scaled);
    const double rest = scaled - whole;
    return static_cast<std::int64_t>(whole) + (rest >= 0.5 ? 1 : rest <= -0.5 ? -1 : 0);
}

double fromNano(std::int64_t nano) {
    // Whole and fractional parts apart keep the quotient exact as a decimal.
    const std::int64_t whole = nano / kNanoPerUnit;
    const std::int64_t part = nano % kNanoPerUnit;
    return static_cast<double>(whole) + static_cast<double>(part) / kNano;
}

namespace {

// With the step a constant, the divisions become multiplications.
template <int Decimals>
double roundNanoHalfUp(std::int64_t nano) {
    constexpr std::int64_t step = kPowersOfTen[9 - Decimals];
    const std::int64_t magnitude = nano < 0 ? -nano : nano;
    std::int64_t steps = magnitude / step;
    if (magnitude % step * 2 >= step) ++steps;
    return static_cast<double>(nano < 0 ? -steps : steps) / static_cast<double>(kPowersOfTen[Decimals]);
}

}  // namespace

double roundHalfUp(double value, int decimals) {
    const std::int64_t nano = toNano(value);
    switch (decimals) {
    case 0: return roundNanoHalfUp<0>(nano);
    case 1: return roundNanoHalfUp<1>(nano);
    case 2: return roundNanoHalfUp<2>(nano);
    case 3: return roundNanoHalfUp<3>(nano);
    case 4: return roundNanoHalfUp<4>(nano);
    case 5: return roundNanoHalfUp<5>(nano);
    case 6: return roundNanoHalfUp<6>(nano);
    case 7: return roundNanoHalfUp<7>(nano);
    case 8: return roundNanoHalfUp<8>(nano);
    default: return decimals < 0 ? roundNanoHalfUp<0>(nano) : roundNanoHalfUp<9>(nano);
    }
}

double ceilDecimal(double value) {
    const std::int64_t nano = toNano(value);
    std::int64_t whole = nano / kNanoPerUnit;
    if (nano % kNanoPerUnit > 0) ++whole;
    return static_cast<double>(whole);
}

double floorDecimal(double value) {
    const std::int64_t nano = toNano(value);
    std::int64_t whole = nano / kNanoPerUnit;
    if (nano % kNanoPerUnit < 0) --whole;
    return static_cast<double>(whole);
}

}  // namespace bidsim::evaluation
