#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/price_check_thresholds.h"

namespace bidsim::evaluation {

enum class PricePattern { EqualPrices, SameTail, ArithmeticSeries, GeometricSeries, FixedRatio, AbnormallyLow };

// One bid as the checks see it: its sheet row, its price in whole fen, and
// whether the user invalidated it (such bids are checked like the others and
// named as invalidated).
struct CheckedBid {
    int row = 0;
    std::int64_t fen = 0;
    bool userInvalid = false;
};

// One pattern found among the prices. `figure` is the number that shows it,
// as plain decimal text: the common price (equal prices), the shared tail
// digits, the mean gap in 元, the mean ratio, the coefficient c of
// P(rows[0]) ≈ c × P(rows[1]), or the price's share of the upper limit in per
// cent. `meanShare` is the share of the mean of all prices in per cent (two-
// condition rule only). Rows are sheet rows.
struct PriceFinding {
    PricePattern kind = PricePattern::EqualPrices;
    std::vector<int> rows;
    std::string figure;
    std::string meanShare;
    bool operator==(const PriceFinding&) const = default;
};

// The findings in the order of the kinds above; within a kind, in price order.
// Findings are facts to show: they never change a bid's validity.
struct PriceCheckResult {
    std::vector<PriceFinding> findings;
    std::vector<int> userInvalidRows;  // ascending, for naming them in texts
};

// Bids need not be in any order; every bid must have a price ≥ 0 below 10^15
// fen. The upper limit is the run's figure in 元 (none: no abnormally-low check).
PriceCheckResult checkPrices(const std::vector<CheckedBid>& bids, std::optional<double> upperLimit,
                             const PriceCheckThresholds& thresholds);

// The kind's name as bidsim-cli prints it ("equalPrices", "sameTail", …).
std::string_view patternName(PricePattern kind);
// The kind's name as the desktop shows it ("报价相同", "尾数相同", …).
std::string_view patternCaption(PricePattern kind);

// The finding explained in one Chinese sentence, e.g.
// "第3、5、8、11行报价呈等差数列，公差约125,000元（偏差≤2%）".
std::string findingText(const PriceFinding& finding, const PriceCheckResult& result,
                        const PriceCheckThresholds& thresholds);

}  // namespace bidsim::evaluation
