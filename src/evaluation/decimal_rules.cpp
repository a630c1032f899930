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
    return std::llround(scaled);
}

double fromNano(std::int64_t nano) {
    // Whole and fractional parts apart keep the quotient exact as a decimal.
    const std::int64_t whole = nano / kNanoPerUnit;
    const std::int64_t part = nano % kNanoPerUnit;
    return static_cast<double>(whole) + static_cast<double>(part) / kNano;
}

double roundHalfUp(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    const std::int64_t nano = toNano(value);
    const std::int64_t step = kPowersOfTen[9 - decimals];
    const std::int64_t magnitude = nano < 0 ? -nano : nano;
    std::int64_t rounded = (magnitude / step) * step;
    if (magnitude % step * 2 >= step) rounded += step;
    const std::int64_t steps = (nano < 0 ? -rounded : rounded) / step;
    return static_cast<double>(steps) / static_cast<double>(kPowersOfTen[decimals]);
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
