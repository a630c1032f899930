#include "evaluation/method/exact_number.h"
#include "port/charconv.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <numeric>

namespace bidsim::evaluation {

ExactRangeError::ExactRangeError() : EvaluationError("数值超出精确计算的范围，无法计算") {}

namespace {

using Int = ExactNumber::Int;
using U = unsigned __int128;

// Keeping magnitudes below 2^127 lets any stored numerator or denominator be negated without
// overflowing Int.
constexpr U kLimit = U(1) << 127;  // magnitudes stay below it

[[noreturn]] void outOfRange() { throw ExactRangeError(); }

// Negating in unsigned arithmetic also handles the most negative Int.
U magnitude(Int x) { return x < 0 ? U(0) - U(x) : U(x); }

int bitLength(U x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// x * y when it stays below 2^127.
bool multiplyMagnitudes(U x, U y, U& out) {
    const auto xh = static_cast<std::uint64_t>(x >> 64), yh = static_cast<std::uint64_t>(y >> 64);
    const auto xl = static_cast<std::uint64_t>(x), yl = static_cast<std::uint64_t>(y);
    if (xh == 0 && yh == 0) {
        out = U(xl) * yl;
        return out < kLimit;
    }
    // Two non-zero high parts make the product at least 2^128.
    if (xh != 0 && yh != 0) return false;
    // One factor has a high part: (h·2^64 + l)·s.
    const std::uint64_t h = xh != 0 ? xh : yh, l = xh != 0 ? xl : yl, s = xh != 0 ? yl : xl;
    const U high = U(h) * s;
    if (high >> 63 != 0) return false;  // high·2^64 ≥ 2^127
    const U low = U(l) * s;
    const U sum = (high << 64) + low;
    // sum < low catches a wrap of the 128-bit addition.
    if (sum < low || sum >= kLimit) return false;
    out = sum;
    return true;
}

bool multiply(Int a, Int b, Int& out) {
    U m;
    if (!multiplyMagnitudes(magnitude(a), magnitude(b), m)) return false;
    out = (a < 0) != (b < 0) ? -Int(m) : Int(m);
    return true;
}

bool add(Int a, Int b, Int& out) {
    if (__builtin_add_overflow(a, b, &out)) return false;
    // Even without builtin overflow, the sum must stay under the magnitude limit.
    return magnitude(out) < kLimit;
}

U gcd(U a, U b) {
    if ((a >> 64) == 0 && (b >> 64) == 0) return std::gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    if (a == 0) return b;
    if (b == 0) return a;
    // Binary gcd.
    auto trailingZeros = [](U x) {
        const auto low = static_cast<std::uint64_t>(x);
        return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
    };
    // shift is the power of two common to both numbers. The loop keeps a odd, strips b's twos, and
    // subtracts the smaller from the larger until b is 0.
    const int shift = trailingZeros(a | b);
    a >>= trailingZeros(a);
    do {
        b >>= trailingZeros(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

Int floorRemainder(Int a, Int b) {  // b > 0
    // C++ % truncates toward zero, so a negative remainder is lifted into [0, b): -7 % 3 = -1
    // becomes 2.
    const Int r = a % b;
    return r < 0 ? r + b : r;
}

Int floorDivide(Int a, Int b) {  // b > 0
    constexpr Int kSmall = Int(1) << 62;
    // Operands below 2^62 in magnitude use the cheaper 64-bit division.
    if (a < kSmall && a > -kSmall && b < kSmall) {
        const auto x = static_cast<std::int64_t>(a), y = static_cast<std::int64_t>(b);
        std::int64_t q = x / y;
        // Truncation toward zero is moved down one for an inexact negative quotient: -7 / 2 = -3
        // becomes -4.
        if (x % y != 0 && x < 0) --q;
        return q;
    }
    Int q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

// 10^k for k up to 38. Unsigned arithmetic throughout: a signed 128-bit
// product would need a run-time helper that not every compiler's library has.
Int powerOfTen(int k) {
    U p = 1;
    // Callers pass k up to 38, and 10^38 is still below 2^127.
    for (int i = 0; i < k; ++i) p *= 10;
    return Int(p);
}

}  // namespace

// The operations on numbers in their stored form; the public operators try
// the unreduced form first and come here.
struct ExactSlow {
    static ExactNumber make(Int num, Int den) {
        ExactNumber x;
        x.num_ = num;
        x.den_ = den;
        return x;
    }

    static void requirePresent(const ExactNumber& a, const ExactNumber& b) {
        if (a.den_ == 0 || b.den_ == 0) outOfRange();
    }

    // a + b without reducing; false on overflow.
    static bool trySum(const ExactNumber& a, const ExactNumber& b, ExactNumber& out) {
        Int num = 0;
        // Equal denominators add the numerators: 3/100 + 4/100 = 7/100.
        if (a.den_ == b.den_) {
            if (!add(a.num_, b.num_, num)) return false;
            out = make(num, a.den_);
            return true;
        }
        // Over the larger denominator when one divides the other, as powers of ten do.
        const U ad = U(a.den_), bd = U(b.den_);
        Int scaled = 0;
        // A whole number, with denominator 1, is scaled up to the other denominator.
        if (ad == 1 || bd == 1) {
            const bool scaleA = ad == 1;
            if (!multiply(scaleA ? a.num_ : b.num_, scaleA ? b.den_ : a.den_, scaled) ||
                !add(scaled, scaleA ? b.num_ : a.num_, num))
                return false;
            out = make(num, scaleA ? b.den_ : a.den_);
            return true;
        }
        if ((ad >> 64) == 0 && (bd >> 64) == 0) {
            const auto x = static_cast<std::uint64_t>(ad), y = static_cast<std::uint64_t>(bd);
            // For example, 1/10 + 3/100 has factor 10 and gives 10/100 + 3/100 = 13/100.
            if (x < y ? y % x == 0 : x % y == 0) {
                const bool scaleA = x < y;
                const Int factor = scaleA ? Int(y / x) : Int(x / y);
                if (!multiply(scaleA ? a.num_ : b.num_, factor, scaled) || !add(scaled, scaleA ? b.num_ : a.num_, num))
                    return false;
                out = make(num, scaleA ? b.den_ : a.den_);
                return true;
            }
        }
        // The general case cross-multiplies, and the result is left unreduced.
        Int left = 0, right = 0, den = 0;
        if (!multiply(a.num_, b.den_, left) || !multiply(b.num_, a.den_, right) || !multiply(a.den_, b.den_, den) ||
            !add(left, right, num))
            return false;
        out = make(num, den);
        return true;
    }

    static bool tryProduct(const ExactNumber& a, const ExactNumber& b, ExactNumber& out) {
        Int num = 0, den = 0;
        if (!multiply(a.num_, b.num_, num) || !multiply(a.den_, b.den_, den)) return false;
        out = make(num, den);
        return true;
    }

    static bool tryQuotient(const ExactNumber& a, const ExactNumber& b, ExactNumber& out) {
        Int num = 0, den = 0;
        // Equal denominators cancel: (a/d) / (b/d) = a/b.
        if (a.den_ == b.den_) {
            num = a.num_;
            den = b.num_;
        } else if (!multiply(a.num_, b.den_, num) || !multiply(a.den_, b.num_, den)) {
            return false;
        }
        // Moves the sign to the numerator so the denominator stays positive, as floorDivide and
        // compareByDivision need.
        if (den < 0) num = -num, den = -den;
        out = make(num, den);
        return true;
    }

    // a·b with common factors cancelled across the two fractions first.
    static ExactNumber productReduced(ExactNumber a, ExactNumber b) {
        a = a.reduced();
        b = b.reduced();
        // Cancels across the fractions: for (4/9)·(3/8), g1 = 4 gives 1/9 and 3/2, then g2 = 3
        // gives 1/3 and 1/2, so 1/6.
        const Int g1 = Int(gcd(magnitude(a.num_), U(b.den_)));
        const Int g2 = Int(gcd(magnitude(b.num_), U(a.den_)));
        if (g1 > 1) a.num_ /= g1, b.den_ /= g1;
        if (g2 > 1) b.num_ /= g2, a.den_ /= g2;
        ExactNumber out;
        if (!tryProduct(a, b, out)) outOfRange();
        return out;
    }

    // -1, 0, 1 for a/b against c/d (b, d > 0) without any product: by the
    // integer parts, then the reciprocals of the remainders.
    static int compareByDivision(Int a, Int b, Int c, Int d) {
        // Compares the integer parts, then the fractional parts through their reciprocals.
        // Swapping sides undoes the order that reciprocals reverse. For 7/3 against 9/4, the
        // floors are both 2 and the remainders both 1, so the next round compares 4/1 with 3/1 and
        // returns 1.
        for (;;) {
            const Int q1 = floorDivide(a, b), q2 = floorDivide(c, d);
            if (q1 != q2) return q1 < q2 ? -1 : 1;
            const Int r1 = floorRemainder(a, b), r2 = floorRemainder(c, d);  // 0 ≤ r < den
            // A zero remainder is the smaller fractional part; two zero remainders are equal.
            if (r1 == 0 || r2 == 0) return r1 == r2 ? 0 : (r1 == 0 ? -1 : 1);
            // r1/b against r2/d compares as d/r2 against b/r1.
            const Int oldB = b;
            a = d;
            b = r2;
            c = oldB;
            d = r1;
        }
    }
};

ExactNumber ExactNumber::fraction(Int numerator, Int denominator) {
    // Rejects a zero denominator and any magnitude at or above the limit, then moves the sign onto
    // the numerator.
    if (denominator == 0 || magnitude(numerator) >= kLimit || magnitude(denominator) >= kLimit) outOfRange();
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    return ExactSlow::make(numerator, denominator);
}

ExactNumber ExactNumber::ofDouble(double value) {
    if (std::isnan(value)) return absent();
    if (!std::isfinite(value)) outOfRange();
    // Amounts in fen, the common case, without any text: c/100 is the
    // shortest decimal of a value it reads back as when c has at most 15 digits.
    if (std::fabs(value) < 1e13) {
        const double fen = std::nearbyint(value * 100);
        if (fen / 100 == value) return ExactSlow::make(static_cast<Int>(fen), 100);
    }
    char buffer[64];
    const auto result = port::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::uint64_t digits = 0;  // at most 17
    int count = 0;
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    // The digits before the 'e' are read as one integer with the point skipped. For the text
    // 1.5e-05 that is digits 15 and count 2, so scale = -5 - 1 = -6 and the value is 15/10^6.
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p == '.') continue;
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        ++count;
    }
    int exponent = 0;
    if (p < result.ptr) {
        const char* first = p + 1;
        if (first < result.ptr && *first == '+') ++first;
        std::from_chars(first, result.ptr, exponent);
    }
    const int scale = exponent - (count - 1);  // value = digits · 10^scale
    // A scale beyond ±38 would need a power of ten above 10^38.
    if (scale > 38 || scale < -38) outOfRange();
    Int num = negative ? -Int(digits) : Int(digits);
    Int den = 1;
    if (scale >= 0) {
        if (!multiply(num, powerOfTen(scale), num)) outOfRange();
    } else {
        den = powerOfTen(-scale);
    }
    return ExactSlow::make(num, den);
}

double ExactNumber::toDouble() const {
    if (den_ == 0) return std::nan("");
    if (num_ == 0) return 0.0;
    constexpr Int kExactInDouble = Int(1) << 53;
    // When both parts are exact in a double, a single division rounds correctly.
    if (magnitude(num_) <= U(kExactInDouble) && den_ <= kExactInDouble)
        return static_cast<double>(num_) / static_cast<double>(den_);  // one correctly rounded division
    // Long division to 64 significant bits, the rest kept as a sticky bit, so
    // that the one rounding to 53 bits is the rounding of the exact value.
    const U n = magnitude(num_), d = U(den_);
    U q = n / d, r = n % d;
    int exponent = 0;
    // A quotient wider than 64 bits drops its low bits, and the sticky bit records whether any
    // dropped bit or remainder was non-zero.
    if (bitLength(q) > 64) {
        const int shift = bitLength(q) - 64;
        const bool sticky = (q & ((U(1) << shift) - 1)) != 0 || r != 0;
        q = (q >> shift) | U(sticky);
        exponent = shift;
    } else if ((d >> 64) == 0) {
        // r < d < 2^64: up to 63 bits of the quotient at a time.
        while (bitLength(q) < 64) {
            // With r < d < 2^64, shifting by at most 63 keeps r << k below 2^127.
            const int k = std::min(63, 64 - bitLength(q));
            const U t = r << k;
            q = (q << k) | (t / d);
            r = t % d;
            exponent -= k;
        }
        q |= U(r != 0);
    } else {
        // A wide divisor takes one quotient bit per step.
        while (bitLength(q) < 64) {
            r <<= 1;  // r < d < 2^127
            q <<= 1;
            if (r >= d) {
                r -= d;
                q |= 1;
            }
            --exponent;
        }
        q |= U(r != 0);
    }
    // The 64-bit q with its sticky bit rounds once to 53 bits, so an exact half is not mistaken
    // for a tie.
    const double value = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(q)), exponent);
    return num_ < 0 ? -value : value;
}

ExactNumber ExactNumber::operator-() const {
    if (den_ == 0) outOfRange();
    return ExactSlow::make(-num_, den_);
}

ExactNumber ExactNumber::sumSlowly(const ExactNumber& a, const ExactNumber& b) {
    ExactSlow::requirePresent(a, b);
    ExactNumber out;
    if (ExactSlow::trySum(a, b, out)) return out;
    // On overflow, both operands are reduced and added over the least common denominator. For
    // example, 1/6 + 1/10 has g = 2 and gives 5/30 + 3/30 = 8/30.
    const ExactNumber ra = a.reduced(), rb = b.reduced();
    // Over the least common denominator.
    const Int g = Int(gcd(U(ra.den_), U(rb.den_)));
    Int left = 0, right = 0, num = 0, den = 0;
    if (!multiply(ra.num_, rb.den_ / g, left) || !multiply(rb.num_, ra.den_ / g, right) || !add(left, right, num) ||
        !multiply(ra.den_, rb.den_ / g, den))
        outOfRange();
    return ExactSlow::make(num, den);
}

// Subtraction adds the negation, and negating throws on a missing value.
ExactNumber operator-(const ExactNumber& a, const ExactNumber& b) { return a + -b; }

ExactNumber operator*(const ExactNumber& a, const ExactNumber& b) {
    ExactSlow::requirePresent(a, b);
    ExactNumber out;
    if (ExactSlow::tryProduct(a, b, out)) return out;
    return ExactSlow::productReduced(a, b);
}

ExactNumber operator/(const ExactNumber& a, const ExactNumber& b) {
    ExactSlow::requirePresent(a, b);
    if (b.num_ == 0) outOfRange();
    ExactNumber out;
    if (ExactSlow::tryQuotient(a, b, out)) return out;
    // The reciprocal carries b's sign on its numerator, keeping the denominator positive.
    const ExactNumber reciprocal = b.num_ < 0 ? ExactSlow::make(-b.den_, -b.num_) : ExactSlow::make(b.den_, b.num_);
    return ExactSlow::productReduced(a, reciprocal);
}

int ExactNumber::compareSlowly(const ExactNumber& a, const ExactNumber& b) {
    ExactSlow::requirePresent(a, b);
    if (a.sign() != b.sign()) return a.sign() < b.sign() ? -1 : 1;
    Int left = 0, right = 0;
    // The cross products are used when both fit; otherwise the comparison falls back to repeated
    // division.
    if (multiply(a.num_, b.den_, left) && multiply(b.num_, a.den_, right)) return left < right ? -1 : left > right ? 1 : 0;
    return ExactSlow::compareByDivision(a.num_, a.den_, b.num_, b.den_);
}

ExactNumber ExactNumber::floor() const {
    if (den_ == 0) outOfRange();
    return ExactSlow::make(floorDivide(num_, den_), 1);
}

ExactNumber ExactNumber::ceil() const {
    if (den_ == 0) outOfRange();
    // Ceil is the negated floor of the negation: 7/2 gives -floor(-7/2) = -(-4) = 4.
    return ExactSlow::make(-floorDivide(-num_, den_), 1);
}

ExactNumber ExactNumber::roundHalfUp(int decimals) const {
    if (den_ == 0 || decimals < 0 || decimals > 18) outOfRange();
    const Int scale = powerOfTen(decimals);
    ExactNumber x = *this;
    Int scaled = 0;
    // On overflow the multiplication is retried with the reduced form.
    if (!multiply(x.num_, scale, scaled)) {
        x = reduced();
        if (!multiply(x.num_, scale, scaled)) outOfRange();
    }
    const U m = magnitude(scaled), d = U(x.den_);
    U q = 0, r = 0;
    if ((m >> 64) == 0 && (d >> 64) == 0) {
        q = static_cast<std::uint64_t>(m) / static_cast<std::uint64_t>(d);
        r = static_cast<std::uint64_t>(m) % static_cast<std::uint64_t>(d);
    } else {
        q = m / d;
        r = m % d;
    }
    // r ≥ d - r means the remainder is at least half. For 1/8 to 2 decimals, 100/8 gives q 12 and
    // r 4, and 4 ≥ 4 makes 13, so the result is 13/100. -1/8 gives -13/100 in the same way.
    if (r >= d - r) ++q;  // the half goes away from zero
    return ExactSlow::make(scaled < 0 ? -Int(q) : Int(q), scale);
}

ExactNumber ExactNumber::reduced() const {
    if (den_ == 0) return *this;
    // gcd(0, den) is den, so zero reduces to 0/1.
    const Int g = Int(gcd(magnitude(num_), U(den_)));
    if (g <= 1) return *this;
    return ExactSlow::make(num_ / g, den_ / g);
}

}  // namespace bidsim::evaluation
