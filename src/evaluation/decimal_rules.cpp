/*
 * Ceiling and floor of a double taken first to 9 decimals by toNano, so binary noise below the
 * ninth decimal cannot push a whole number up or down.
 */
#include "evaluation/decimal_rules.h"

namespace bidsim::evaluation {

namespace {

constexpr std::int64_t kNanoPerUnit = 1'000'000'000;

}  // namespace

double ceilDecimal(double value) {
    const std::int64_t nano = toNano(value);
    std::int64_t whole = nano / kNanoPerUnit;
    if (nano % kNanoPerUnit > 0) ++whole;
    return static_cast<double>(whole);
}

double floorDecimal(double value) {
    const std::int64_t nano = toNano(value);
    std::int64_t whole = nano / kNanoPerUnit;
    // Division truncates toward zero, so a negative remainder means one step down: −1.5 gives −1,
    // then −2.
    if (nano % kNanoPerUnit < 0) --whole;
    return static_cast<double>(whole);
}

}  // namespace bidsim::evaluation
