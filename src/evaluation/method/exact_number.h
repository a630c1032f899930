#pragma once

#include <cstdint>

#include "evaluation/evaluation_types.h"

namespace bidsim::evaluation {

// A figure beyond what ExactNumber holds, a division by zero or a value that
// is absent. The run that meets it ends with its out-of-range message.
class ExactRangeError : public EvaluationError {
public:
    ExactRangeError();
};

// An exact rational number for the decisions of the evaluation methods: every
// amount and percentage a user types is a decimal, and a mean of decimals is a
// fraction, so comparisons, ceil, floor and half-up rounding decide as exact
// decimal arithmetic does. Numerator and denominator are 128-bit integers, not
// kept reduced: the figures of a run share denominators that are powers of ten
// (fen), and a fraction is reduced only when an operation would overflow.
// Overflow is never wrapped: it throws ExactRangeError.
class ExactNumber {
public:
    using Int = __int128;

    constexpr ExactNumber() = default;  // zero
    constexpr explicit ExactNumber(std::int64_t whole) : num_(whole) {}

    // numerator / denominator; the denominator must not be zero.
    static ExactNumber fraction(Int numerator, Int denominator);
    // The value a missing optional figure has; any arithmetic on it throws.
    static constexpr ExactNumber absent() {
        ExactNumber x;
        x.den_ = 0;
        return x;
    }
    // The decimal a double stands for: its shortest round-trip decimal text,
    // which for a value of at most 15 significant digits is the very decimal
    // that was typed. NaN gives absent(); an infinity or a value too large or
    // too small to hold throws.
    static ExactNumber ofDouble(double value);

    bool isAbsent() const { return den_ == 0; }
    Int numerator() const { return num_; }
    Int denominator() const { return den_; }
    int sign() const { return num_ > 0 ? 1 : num_ < 0 ? -1 : 0; }

    // The nearest double (ties to even); NaN when absent.
    double toDouble() const;
    // A double within a few units in the last place, for a first look that
    // leaves close calls to the exact numbers.
    double approximate() const { return static_cast<double>(num_) / static_cast<double>(den_); }

    ExactNumber operator-() const;
    ExactNumber abs() const { return num_ < 0 ? -*this : *this; }
    // Sums and comparisons over one denominator, as prices in fen are, stay inline.
    friend ExactNumber operator+(const ExactNumber& a, const ExactNumber& b) {
        Int sum = 0;
        if (a.den_ == b.den_ && a.den_ != 0 && !__builtin_add_overflow(a.num_, b.num_, &sum) && sum != kMinimum) {
            ExactNumber out;
            out.num_ = sum;
            out.den_ = a.den_;
            return out;
        }
        return sumSlowly(a, b);
    }
    friend ExactNumber operator-(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator*(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator/(const ExactNumber& a, const ExactNumber& b);

    // -1, 0 or 1. Never overflows.
    friend int compare(const ExactNumber& a, const ExactNumber& b) {
        if (a.den_ == b.den_ && a.den_ != 0) return a.num_ < b.num_ ? -1 : a.num_ > b.num_ ? 1 : 0;
        return compareSlowly(a, b);
    }
    friend bool operator==(const ExactNumber& a, const ExactNumber& b) { return compare(a, b) == 0; }
    friend bool operator<(const ExactNumber& a, const ExactNumber& b) { return compare(a, b) < 0; }
    friend bool operator<=(const ExactNumber& a, const ExactNumber& b) { return compare(a, b) <= 0; }
    friend bool operator>(const ExactNumber& a, const ExactNumber& b) { return compare(a, b) > 0; }
    friend bool operator>=(const ExactNumber& a, const ExactNumber& b) { return compare(a, b) >= 0; }

    ExactNumber floor() const;
    ExactNumber ceil() const;
    // Rounded half away from zero to `decimals` (0 to 18) decimals.
    ExactNumber roundHalfUp(int decimals) const;
    // The same value with numerator and denominator divided by their greatest common divisor.
    ExactNumber reduced() const;

private:
    friend struct ExactSlow;
    static constexpr Int kMinimum = -(Int(1) << 126) * 2;  // -2^127, the one value not allowed
    static ExactNumber sumSlowly(const ExactNumber& a, const ExactNumber& b);
    static int compareSlowly(const ExactNumber& a, const ExactNumber& b);
    // Both below 2^127 in magnitude, so that negation never overflows; den_ > 0 unless absent.
    Int num_ = 0;
    Int den_ = 1;
};

inline ExactNumber min(const ExactNumber& a, const ExactNumber& b) { return b < a ? b : a; }
inline ExactNumber max(const ExactNumber& a, const ExactNumber& b) { return a < b ? b : a; }

}  // namespace bidsim::evaluation
