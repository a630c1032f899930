#pragma once

#include <cstdint>
#include <stdexcept>

namespace bidsim::strategy {

// What one analysis left in our bid row.
enum class Outcome : std::uint8_t {
    First,         // named first winning candidate
    Second,        // named second winning candidate
    Valid,         // valid, not named
    AboveLimit,    // invalid: at or above the upper limit price
    BelowWarning,  // invalid: below the cost warning value
    NoResult,      // the run ended at a check, a message that ends it, or an error
};
inline constexpr int kOutcomeCount = 6;

// Our outcome in one scenario, with our score when the run wrote one (a run
// may write scores and still end, when the highest score is 0).
struct Verdict {
    Outcome outcome = Outcome::NoResult;
    bool scored = false;
    double score = 0.0;
};

// Inputs a strategy cannot be computed from; the text says what is wrong, in
// the words the program shows its user.
class StrategyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A candidate that reads as a number the parameter does not allow.
class StrategyRangeError : public StrategyError {
public:
    using StrategyError::StrategyError;
};

}  // namespace bidsim::strategy
