/*
 * Runs the price pattern checks. checkPrices sorts a copy of the bids by price, then by row, and
 * passes that one sorted span to each detector in a fixed order. Each detector appends findings
 * whose rows are stored flat in result.rows, at an offset with a count. The abnormally-low test
 * lives here and uses __int128 integer arithmetic against the upper limit converted to 10^-9
 * units. The user-invalid rows are gathered last and sorted so the explanation text can
 * binary-search them.
 */
#include "evaluation/checks/price_checks.h"

#include <algorithm>
#include <cmath>

#include "evaluation/text/numbers.h"
#include "evaluation/checks/price_check_parts.h"

namespace bidsim::evaluation {

using price_check_parts::Wide;

namespace price_check_parts {

// Builds the digits of |units| from the most significant end. It pads them to at least one whole
// digit, splits off `decimals` digits and trims the trailing fraction zeros. Examples: (12500000,
// 2) gives "125000"; (5, 2) gives "005", then "0.05".
std::string decimalText(Wide units, int decimals) {
    const bool negative = units < 0;
    if (negative) units = -units;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
        units /= 10;
    } while (units > 0);
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    if (negative && text != "0") text.insert(0, 1, '-');
    return text;
}

// (2n + d) / (2d) equals floor(n/d + 1/2) for the non-negative inputs required. Example: 5/3 gives
// 13/6 = 2, and 4/3 gives 11/6 = 1.
Wide roundedQuotient(Wide numerator, Wide denominator) { return (2 * numerator + denominator) / (2 * denominator); }

// The finding records the current end of result.rows as its offset, and the rows are appended
// right after, so the offset and count locate exactly these rows.
void addFinding(PriceCheckResult& result, PricePattern kind, std::span<const int> rows, std::int64_t figure,
                std::int64_t meanShare) {
    result.findings.push_back({kind, static_cast<std::uint32_t>(result.rows.size()),
                               static_cast<std::uint32_t>(rows.size()), figure, meanShare});
    result.rows.insert(result.rows.end(), rows.begin(), rows.end());
}

}  // namespace price_check_parts

namespace {

constexpr Wide kNanoPerYuan = 1'000'000'000;
// The limit share is in millionths of a per cent, like ExactPercent; the mean share is in whole
// per cent and is compared with an extra factor of 100.
constexpr Wide kTwoConditionsLimitShare = 90'000'000;  // millionths of a per cent
constexpr Wide kTwoConditionsMeanShare = 95;          // per cent
// Above this the limit decides nothing: any ratio that is not 0 puts every
// price the checks take below it. Capping keeps the products in range.
constexpr double kLimitCapYuan = 1e21;

// The run's upper limit taken to 9 decimals, as every comparison with it is.
Wide nanoYuanOf(double limit) {
    // Keeping only the digits of the 9-decimal text turns the limit into an integer count of 10^-9
    // units. Example: 100.000000000 gives 10^11.
    const std::string text = formatScore(std::min(limit, kLimitCapYuan), 9);
    Wide units = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') units = units * 10 + (c - '0');
    return text.starts_with('-') ? -units : units;
}

void findAbnormallyLow(std::span<const CheckedBid> byPrice, double upperLimit, const PriceCheckThresholds& thresholds,
                       PriceCheckResult& out) {
    const Wide limitNano = nanoYuanOf(upperLimit);
    // A limit that is zero or negative marks no price as abnormally low.
    if (limitNano <= 0) return;
    const bool twoConditions = thresholds.lowRule == LowPriceRule::TwoConditions;
    const Wide limitShare = twoConditions ? kTwoConditionsLimitShare : Wide{thresholds.lowRatio.millionths};
    Wide total = 0;
    for (const CheckedBid& bid : byPrice) total += bid.fen;
    const Wide count = static_cast<Wide>(byPrice.size());
    // P < share % of L, with P in fen, L in 10^-9 元 and the share in millionths of a per cent.
    // Shares are shown cut, not rounded, to two decimals: a price below 85 % never reads "85%".
    for (const CheckedBid& bid : byPrice) {
        const Wide fen = bid.fen;
        // P fen is P×10^7 nano, and s millionths of a per cent is s×10^-8, so P < s% of L becomes
        // P×10^15 < s×L. Example: limit 100 (10^11 nano) at 85 % gives 8.5×10^18, so 8499 fen
        // (8.499×10^18) is low. The cap on the limit keeps both products below the __int128 range.
        if (!(fen * 1'000'000'000'000'000 < limitShare * limitNano)) break;  // in price order: none further
        if (twoConditions && !(fen * count * 100 < kTwoConditionsMeanShare * total)) continue;
        // The share of the limit in hundredths of a per cent, truncated. Example: 8499 fen against
        // 10^11 nano gives 8499, shown as "84.99".
        const auto limitShareShown = static_cast<std::int64_t>(fen * 100 * kNanoPerYuan / limitNano);
        const auto meanShareShown = twoConditions ? static_cast<std::int64_t>(fen * count * 10'000 / total) : 0;
        price_check_parts::addFinding(out, PricePattern::AbnormallyLow, std::span(&bid.row, 1), limitShareShown,
                                      meanShareShown);
    }
}

}  // namespace

PriceCheckResult checkPrices(const std::vector<CheckedBid>& bids, std::optional<double> upperLimit,
                             const PriceCheckThresholds& thresholds) {
    // Ties are broken by row so that every detector sees the same order.
    std::vector<CheckedBid> byPrice = bids;
    std::sort(byPrice.begin(), byPrice.end(),
              [](const CheckedBid& a, const CheckedBid& b) { return a.fen != b.fen ? a.fen < b.fen : a.row < b.row; });
    PriceCheckResult result;
    result.thresholds = thresholds;
    // The call order fixes the order of the findings in the result.
    price_check_parts::findEqualPrices(byPrice, result);
    price_check_parts::findSameTails(byPrice, thresholds.tailDigits, result);
    price_check_parts::findArithmeticSeries(byPrice, thresholds, result);
    price_check_parts::findGeometricSeries(byPrice, thresholds, result);
    price_check_parts::findFixedRatios(byPrice, result);
    if (upperLimit) findAbnormallyLow(byPrice, *upperLimit, thresholds, result);
    // Collected in input order and then sorted, for the binary_search in the text.
    for (const CheckedBid& bid : bids)
        if (bid.userInvalid) result.userInvalidRows.push_back(bid.row);
    std::sort(result.userInvalidRows.begin(), result.userInvalidRows.end());
    return result;
}

// SameTail is padded with leading zeros to tailDigits (12 with 4 digits gives "0012").
// GeometricSeries is in millionths and shown with 6 decimals. Every other kind is in hundredths
// and shown with 2.
std::string figureText(const PriceCheckResult& result, const PriceFinding& finding) {
    switch (finding.kind) {
    case PricePattern::SameTail: {
        std::string tail = std::to_string(finding.figure);
        const auto width = static_cast<std::size_t>(result.thresholds.tailDigits);
        if (tail.size() < width) tail.insert(0, width - tail.size(), '0');
        return tail;
    }
    case PricePattern::GeometricSeries: return price_check_parts::decimalText(finding.figure, 6);
    case PricePattern::EqualPrices:
    case PricePattern::ArithmeticSeries:
    case PricePattern::FixedRatio:
    case PricePattern::AbnormallyLow: break;
    }
    return price_check_parts::decimalText(finding.figure, 2);
}

// Stable lowercase identifiers for each kind; an empty view for a value outside the enum.
std::string_view patternName(PricePattern kind) {
    switch (kind) {
    case PricePattern::EqualPrices: return "equalPrices";
    case PricePattern::SameTail: return "sameTail";
    case PricePattern::ArithmeticSeries: return "arithmeticSeries";
    case PricePattern::GeometricSeries: return "geometricSeries";
    case PricePattern::FixedRatio: return "fixedRatio";
    case PricePattern::AbnormallyLow: return "abnormallyLow";
    }
    return {};
}

std::string_view patternCaption(PricePattern kind) {
    switch (kind) {
    case PricePattern::EqualPrices: return "报价相同";
    case PricePattern::SameTail: return "尾数相同";
    case PricePattern::ArithmeticSeries: return "等差数列";
    case PricePattern::GeometricSeries: return "等比数列";
    case PricePattern::FixedRatio: return "固定倍数";
    case PricePattern::AbnormallyLow: return "异常低价";
    }
    return {};
}

}  // namespace bidsim::evaluation
