#pragma once

#include <cstdint>

namespace bidsim::evaluation {

// What a run decided about one bid row.
enum class RowVerdict : std::uint8_t {
    Untouched,     // the user's invalid bids, and rows the run never reached
    Cleared,       // judgement of the last run removed, nothing new decided
    AboveLimit,    // invalid: at or above the upper limit price
    BelowWarning,  // invalid: below the cost warning value
    Valid,
    First,  // first winning candidate
    Second,  // second winning candidate
    BelowFloor,  // invalid: below a method's floor of a share of the upper limit price
};

}  // namespace bidsim::evaluation
