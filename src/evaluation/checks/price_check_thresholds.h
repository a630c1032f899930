#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::evaluation {

// Which prices count as abnormally low: below lowRatio % of the upper limit,
// or below 90 % of it and below 95 % of the mean of all prices at once.
enum class LowPriceRule { LimitShare, TwoConditions };

// A percentage held exactly, as millionths of a per cent (2.5 % is 2,500,000).
struct ExactPercent {
    std::int64_t millionths = 0;
    bool operator==(const ExactPercent&) const = default;
};

// The thresholds of the price pattern checks, with their usual defaults.
struct PriceCheckThresholds {
    int tailDigits = 4;                         // same tail: digits of the whole 元 compared
    int runLength = 4;                          // series: fewest bids that make one
    ExactPercent tolerance{2'000'000};          // series: allowed deviation from the mean step
    ExactPercent lowRatio{85'000'000};          // abnormally low: share of the upper limit
    LowPriceRule lowRule = LowPriceRule::LimitShare;
    bool operator==(const PriceCheckThresholds&) const = default;
};

// A threshold name that does not exist, or a value it cannot take. what()
// names both and says what the threshold accepts.
class ThresholdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names by which thresholds are set and listed, in display order:
// tailDigits, runLength, tolerance, lowRatio, lowRule.
const std::vector<std::string_view>& thresholdNames();

// Sets one threshold from its text ("tolerance", "2.5"). Whole numbers for
// tailDigits (1 to 9) and runLength (3 to 1000); per cents from 0 to 100 with
// at most 6 decimals for tolerance and lowRatio; "ratio" or "twoConditions"
// for lowRule. Throws ThresholdError and leaves the thresholds as they were.
void setThreshold(PriceCheckThresholds& thresholds, std::string_view name, std::string_view value);

// Empty when the checks read threshold `name` with these thresholds; else the
// setting under which they leave it unread ("lowRule=twoConditions").
std::string unreadThreshold(const PriceCheckThresholds& thresholds, std::string_view name);

// The value of a threshold as setThreshold reads it back ("2", "87.5", "ratio").
std::string thresholdText(const PriceCheckThresholds& thresholds, std::string_view name);

// A percentage as plain decimal text without trailing zeros ("2", "87.5").
std::string percentText(ExactPercent percent);

}  // namespace bidsim::evaluation
