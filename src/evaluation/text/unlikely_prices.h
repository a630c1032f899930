#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::evaluation {

// A price as it was read: the text of its cell and the plain number text it became.
struct ReadPrice {
    std::string_view typed;
    std::string_view price;  // empty: the line has no price
};

// A price that is read exactly but is unlikely to be what the bidder offered.
struct SuspectPrice {
    std::size_t index = 0;  // into the prices given
    std::string text;       // why, as the user reads it
    bool operator==(const SuspectPrice&) const = default;
};

// The prices a user should look at before trusting a run: negative ones, zero,
// ones written with an exponent ("1.2345E+07", what a narrow spreadsheet column
// saves to CSV, which may have lost digits), and ones under 1 % of the median
// of the positive prices.
std::vector<SuspectPrice> suspectPrices(const std::vector<ReadPrice>& prices);

}  // namespace bidsim::evaluation
