#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "evaluation/checks/price_check_thresholds.h"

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

// One pattern found among the prices, kept small: a sheet of 65,535 random
// prices holds hundreds of thousands of chance pairs. Its rows (sheet rows)
// lie in the result's row list; `figure` is the number that shows it, an
// exact decimal whose unit depends on the kind: the common price and the
// mean gap in fen, the shared tail digits, the mean ratio in millionths, the
// coefficient c of P(first row) ≈ c × P(second row) in hundredths, the share
// of the upper limit in hundredths of a per cent. `meanShare`: the share of
// the mean of all prices in hundredths of a per cent (two-condition rule).
struct PriceFinding {
    PricePattern kind = PricePattern::EqualPrices;
    std::uint32_t firstRow = 0;  // index into PriceCheckResult::rows
    std::uint32_t rowCount = 0;
    std::int64_t figure = 0;
    std::int64_t meanShare = 0;
    bool operator==(const PriceFinding&) const = default;
};

// The findings in the order of the kinds above; within a kind, in price order
// (fixed ratios by coefficient, then by price).
// Findings are facts to show: they never change a bid's validity.
struct PriceCheckResult {
    PriceCheckThresholds thresholds;   // those the check ran with
    std::vector<PriceFinding> findings;
    std::vector<int> rows;             // the findings' rows, one stretch each
    std::vector<int> userInvalidRows;  // ascending, for naming them in texts

    std::span<const int> rowsOf(const PriceFinding& finding) const {
        return std::span<const int>(rows).subspan(finding.firstRow, finding.rowCount);
    }
};

// Bids need not be in any order; every bid must have a price ≥ 0 below 10^15
// fen. The upper limit is the run's figure in 元 (none: no abnormally-low check).
PriceCheckResult checkPrices(const std::vector<CheckedBid>& bids, std::optional<double> upperLimit,
                             const PriceCheckThresholds& thresholds);

// The kind's name as bidsim-cli prints it ("equalPrices", "sameTail", …).
std::string_view patternName(PricePattern kind);
// The kind's name as the desktop shows it ("报价相同", "尾数相同", …).
std::string_view patternCaption(PricePattern kind);

// The figure as plain decimal text in 元, per cent or as a pure number:
// "125000", "0088", "1.05", "84.99".
std::string figureText(const PriceCheckResult& result, const PriceFinding& finding);

// The finding explained in one Chinese sentence, e.g.
// "第3、5、8、11行报价呈等差数列，公差约125,000元（偏差≤2%）".
std::string findingText(const PriceCheckResult& result, const PriceFinding& finding);

}  // namespace bidsim::evaluation
