#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/checks/price_checks.h"
#include "grid/grid.h"

namespace bidsim::evaluation {

// The largest price the checks take, exclusive: 10^15 fen (10^13 元), so that
// every product they form stays exact.
inline constexpr std::int64_t kCheckedFenLimit = 1'000'000'000'000'000;

// Why a price text was not read as an exact amount.
enum class UnreadReason { Blank, NotANumber, TooManyDecimals, Negative, TooLarge };

// A price text as an exact number of fen: "985000", "985000.5", "1.5E6" are
// read; anything with a non-zero digit below the fen is refused, not rounded.
std::variant<std::int64_t, UnreadReason> exactFenOf(std::string_view priceText);

// A bid row the checks leave out, with the reason in Chinese ("报价不是数字").
struct UnreadPrice {
    int row = 0;
    UnreadReason reason = UnreadReason::NotANumber;
};
std::string_view unreadReasonText(UnreadReason reason);

// What the checks take from a project: every bid row with an exact price,
// the rows left out, and the upper limit as a run computes it (none while the
// reference price or the limit reduction is blank, when a run refuses too).
struct PriceCheckInput {
    std::vector<CheckedBid> bids;
    std::vector<UnreadPrice> unread;
    std::optional<double> upperLimit;
};
PriceCheckInput priceCheckInputOf(const grid::Grid& sheet, const Parameters& parameters);

}  // namespace bidsim::evaluation
