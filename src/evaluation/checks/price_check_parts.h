#pragma once
// The detectors behind checkPrices, one per family of patterns. Each takes
// the bids sorted by price (then row) and adds its findings to the result.

#include <span>
#include <string>
#include <vector>

#include "evaluation/checks/price_checks.h"

namespace bidsim::evaluation::price_check_parts {

using Wide = __int128;

// units × 10^-decimals as plain text without trailing zeros ("125000", "1.05").
std::string decimalText(Wide units, int decimals);

// numerator / denominator rounded half up; both ≥ 0, denominator > 0.
Wide roundedQuotient(Wide numerator, Wide denominator);

// Appends a finding with these rows, in this order.
void addFinding(PriceCheckResult& result, PricePattern kind, std::span<const int> rows, std::int64_t figure,
                std::int64_t meanShare = 0);

void findEqualPrices(std::span<const CheckedBid> byPrice, PriceCheckResult& out);
void findSameTails(std::span<const CheckedBid> byPrice, int tailDigits, PriceCheckResult& out);
void findFixedRatios(std::span<const CheckedBid> byPrice, PriceCheckResult& out);
void findArithmeticSeries(std::span<const CheckedBid> byPrice, const PriceCheckThresholds& thresholds,
                          PriceCheckResult& out);
void findGeometricSeries(std::span<const CheckedBid> byPrice, const PriceCheckThresholds& thresholds,
                         PriceCheckResult& out);

}  // namespace bidsim::evaluation::price_check_parts
