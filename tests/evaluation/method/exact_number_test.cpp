// The exact number against Boost's rational numbers: reading doubles as the
// decimals typed, arithmetic, comparisons, ceil, floor and half-up rounding,
// the nearest double, and overflow that ends in an error, never a wrapped value.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <random>

#include "evaluation/method/exact_number.h"

namespace bidsim::evaluation {
namespace {

using Rational = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;

// Converts a signed value to a Boost integer by way of its unsigned magnitude: negating in
// unsigned arithmetic keeps the most negative value from overflowing, and the magnitude is then
// rebuilt from its high and low 64-bit halves. For example, v = -5 gives m = 5, a high half of 0
// and a low half of 5, so r = 5 and the result is -5.
BigInt bigOf(ExactNumber::Int v) {
    const bool negative = v < 0;
    const auto m = negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(v)
                            : static_cast<unsigned __int128>(v);
    // The high half goes in first and is shifted up 64 bits, so that adding the low half fills the
    // bottom bits without carrying.
    BigInt r = static_cast<std::uint64_t>(m >> 64);
    r <<= 64;
    r += static_cast<std::uint64_t>(m);
    return negative ? BigInt(-r) : r;
}

// Boost's rational constructor reduces the fraction, so an unreduced numerator and denominator
// compare equal to the reduced Boost value.
Rational rationalOf(const ExactNumber& x) { return Rational(bigOf(x.numerator()), bigOf(x.denominator())); }

// The exact binary value of a double.
Rational rationalOfDouble(double d) {
    // frexp gives a mantissa in [0.5, 1). Scaling it by 2^53 makes it a whole number, and the
    // value is then whole × 2^(exponent − 53). For 12.5: mantissa 0.78125 and exponent 4, so whole
    // = 0.78125 × 2^53 and 12.5 = whole / 2^49.
    int exponent = 0;
    const double mantissa = std::frexp(d, &exponent);
    const auto whole = static_cast<std::int64_t>(std::ldexp(mantissa, 53));
    Rational r(whole);
    exponent -= 53;
    BigInt power = 1;
    power <<= std::abs(exponent);
    // A negative exponent divides, so the exact binary fraction is kept rather than rounded.
    return exponent >= 0 ? Rational(r * power) : Rational(r / power);
}

// Failures print both sides as Boost fraction text, such as "1/10", rather than a double.
std::string text(const Rational& r) { return r.str(); }

// Each double must read as the decimal a user typed, not as its binary value: 0.1 must become
// exactly 1/10 and not 3602879701896397/2^55.
TEST(ExactNumber, ADoubleReadsAsTheDecimalTyped) {
    struct Case {
        double value;
        long long num, den;
    };
    const Case cases[] = {
        {0.1, 1, 10},
        {3123374.2, 31233742, 10},
        {3023624.18, 302362418, 100},
        {999999999999.99, 99999999999999, 100},
        {-1.5, -3, 2},
        {1e-7, 1, 10000000},
        {1234.5678, 12345678, 10000},
        {0.97, 97, 100},
        {1e18, 1000000000000000000, 1},
        {12.5, 25, 2},
    };
    // Both sides are reduced before printing, so 31233742/10 and 15616871/5 produce the same text.
    for (const Case& c : cases)
        EXPECT_EQ(text(rationalOf(ExactNumber::ofDouble(c.value))), text(Rational(c.num, c.den))) << c.value;
    // NaN gives an absent value instead of throwing.
    EXPECT_TRUE(ExactNumber::ofDouble(std::nan("")).isAbsent());
}

TEST(ExactNumber, HalfUpRoundingCeilAndFloorAtExactHalvesAndWholes) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    const Case cases[] = {
        {96.45, 1, 96.5},   {-1.5, 0, -2},       {2.5, 0, 3},        {1.005, 2, 1.01}, {-0.125, 2, -0.13},
        {2.4999999999, 0, 2}, {99.495, 2, 99.5}, {999999999999.995, 2, 1000000000000}, {0.0000000005, 9, 0.000000001},
    };
    // Each case checks the double of the rounded value. 1.005 reads as 1005/1000, so half-up gives
    // 1.01 even though the double lies just below 1.005. -0.125 goes to -0.13, because halves
    // round away from zero by magnitude.
    for (const Case& c : cases)
        EXPECT_EQ(ExactNumber::ofDouble(c.value).roundHalfUp(c.decimals).toDouble(), c.rounded) << c.value;
    // 1/3 of 100 and its neighbours: ceil and floor of values a binary double cannot hold.
    const ExactNumber third = ExactNumber(100) / ExactNumber(3);
    // 100/3 = 33.333…, so ceil is 34 and floor is 33. For the negative value the directions swap,
    // giving -33 and -34.
    EXPECT_EQ(third.ceil().toDouble(), 34);
    EXPECT_EQ(third.floor().toDouble(), 33);
    EXPECT_EQ((-third).ceil().toDouble(), -33);
    EXPECT_EQ((-third).floor().toDouble(), -34);
    // In decimals, 1.122 / 1.1 = 1.02, so the result is exactly 2 and ceil and floor must agree.
    const ExactNumber two = ExactNumber::ofDouble(1.122) / ExactNumber::ofDouble(1.1) * ExactNumber(100) - ExactNumber(100);
    EXPECT_EQ(two.ceil().toDouble(), 2);  // exactly 2 %
    EXPECT_EQ(two.floor().toDouble(), 2);
}

// Random operands of the sizes a run meets, and chains that grow the
// denominators, against Boost; every result and comparison must agree.
TEST(ExactNumber, ArithmeticAndComparisonsAgreeWithBoost) {
    // A fixed seed makes every run draw the same operands.
    std::mt19937_64 random(26);
    auto operand = [&] {
        const int kind = static_cast<int>(random() % 4);
        // Values fall in [-2·10^13, 8·10^13); divided by 100 in case 0 they become two-decimal
        // amounts up to about 8·10^11.
        const auto fen = static_cast<long long>(random() % 100000000000000ULL) - 20000000000000LL;
        switch (kind) {
        case 0: return ExactNumber::ofDouble(static_cast<double>(fen) / 100);
        // Case 1 gives values from 0 to 199.999 with three decimals.
        case 1: return ExactNumber::ofDouble(static_cast<double>(random() % 200000) / 1000);
        // Case 2 gives fractions with denominators from 1 to 999, so chains of operations grow
        // mixed denominators.
        case 2: return ExactNumber::fraction(fen, static_cast<long long>(random() % 999 + 1));
        // Case 3 gives whole numbers from -10 to 10, including 0, which exercises the zero-divisor
        // guards below.
        default: return ExactNumber(static_cast<std::int64_t>(random() % 21) - 10);
        }
    };
    for (int i = 0; i < 20000; ++i) {
        const ExactNumber a = operand(), b = operand(), c = operand();
        const Rational ra = rationalOf(a), rb = rationalOf(b), rc = rationalOf(c);
        // The expected order comes from Boost as -1, 0 or 1, and compare() must give exactly that
        // value.
        const int side = ra < rb ? -1 : ra > rb ? 1 : 0;
        ASSERT_EQ(compare(a, b), side) << text(ra) << " vs " << text(rb);
        EXPECT_EQ(rationalOf(a + b), ra + rb);
        EXPECT_EQ(rationalOf(a - b), ra - rb);
        EXPECT_EQ(rationalOf(a * b), ra * rb);
        // Division is only checked when the Boost divisor is nonzero.
        if (rc != 0) {
            EXPECT_EQ(rationalOf(a * b / c), ra * rb / rc);
        }
        if (rb != 0) {
            // (a − c) / b produces quotients whose denominators no single operand has.
            const ExactNumber q = (a - c) / b;
            const Rational rq = (ra - rc) / rb;
            EXPECT_EQ(rationalOf(q), rq);
            // floor, ceil and half-up rounding of the quotient.
            const BigInt down = boost::multiprecision::numerator(rq) / boost::multiprecision::denominator(rq);
            const BigInt floor = rq < 0 && Rational(down) != rq ? BigInt(down - 1) : down;
            EXPECT_EQ(rationalOf(q.floor()), Rational(floor));
            // The ceiling is the floor itself when the quotient is whole, and the floor plus one
            // otherwise.
            EXPECT_EQ(rationalOf(q.ceil()), Rational(Rational(floor) == rq ? floor : BigInt(floor + 1)));
            // Half-up works on the magnitude and then restores the sign. For rq = -1/8: scaled is
            // 12.5, whole becomes 12, the remainder is 1/2 so whole becomes 13, and the result is
            // -13/100.
            const Rational scaled = abs(rq) * 100;
            BigInt whole = boost::multiprecision::numerator(scaled) / boost::multiprecision::denominator(scaled);
            if (scaled - Rational(whole) >= Rational(1, 2)) ++whole;
            EXPECT_EQ(rationalOf(q.roundHalfUp(2)), Rational(rq < 0 ? BigInt(-whole) : whole, 100));
        }
    }
}

// The cross products of the two fractions are near 10^74, far past the roughly 1.7·10^38 that 128
// bits can hold, so compare() must order them without plain 128-bit cross-multiplication.
TEST(ExactNumber, ComparesFractionsWhoseCrossProductsOverflow) {
    // (10^37 + 1) / (10^37 + 2) against (10^37 + 2) / (10^37 + 3): products near 10^74.
    // Unsigned products: a signed 128-bit product needs a helper some runtimes lack.
    const auto big = static_cast<ExactNumber::Int>(static_cast<unsigned __int128>(1000000000000000000ULL) *
                                                    10000000000000000000ULL);
    const ExactNumber a = ExactNumber::fraction(big + 1, big + 2);
    const ExactNumber b = ExactNumber::fraction(big + 2, big + 3);
    // (n+1)/(n+2) grows with n, so a lies below b.
    EXPECT_LT(compare(a, b), 0);
    EXPECT_GT(compare(b, a), 0);
    EXPECT_EQ(compare(a, ExactNumber::fraction(big + 1, big + 2)), 0);
    // Negation reverses the order.
    EXPECT_LT(compare(-b, -a), 0);
}

// The double shown is the nearest double of the exact value: no neighbour is closer.
TEST(ExactNumber, ShowsTheNearestDouble) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        using U = unsigned __int128;
        // The magnitude is a 64-bit random value times up to 100000, reaching about 1.8·10^24.
        const auto magnitude = static_cast<ExactNumber::Int>(U(random()) * U(random() % 100000 + 1));
        const auto num = i % 2 == 0 ? magnitude : -magnitude;
        // Denominators go up to 10^12; on every third draw they are also multiplied by up to 1000.
        const auto den = static_cast<ExactNumber::Int>(U(random() % 1000000000000ULL + 1) *
                                                       U(i % 3 == 0 ? random() % 1000 + 1 : 1));
        const ExactNumber x = ExactNumber::fraction(num, den);
        const double shown = x.toDouble();
        const Rational exact = rationalOf(x);
        // The exact error of the shown double must not exceed that of either neighbouring double.
        // A tie passes because the checks use less-or-equal.
        const Rational error = abs(rationalOfDouble(shown) - exact);
        EXPECT_LE(error, abs(rationalOfDouble(std::nextafter(shown, HUGE_VAL)) - exact)) << text(exact);
        EXPECT_LE(error, abs(rationalOfDouble(std::nextafter(shown, -HUGE_VAL)) - exact)) << text(exact);
    }
    // IEEE division rounds correctly, so the exact 2830/3 must show as the same double.
    EXPECT_EQ((ExactNumber(2830) / ExactNumber(3)).toDouble(), 2830.0 / 3);
    EXPECT_EQ(ExactNumber::ofDouble(999999999999.99).toDouble(), 999999999999.99);
}

TEST(ExactNumber, OverflowDivisionByZeroAndAbsentValuesThrow) {
    // 1e30 squared is 1e60, far past the 128-bit range, so the product must throw rather than
    // wrap.
    const ExactNumber huge = ExactNumber::ofDouble(1e30);
    EXPECT_THROW(huge * huge, ExactRangeError);
    EXPECT_THROW(ExactNumber::ofDouble(1e40), ExactRangeError);
    EXPECT_THROW(ExactNumber::ofDouble(HUGE_VAL), ExactRangeError);
    // Dividing by a default-constructed number throws.
    EXPECT_THROW(ExactNumber(1) / ExactNumber(), ExactRangeError);
    EXPECT_THROW(ExactNumber::absent() + ExactNumber(1), ExactRangeError);
    // Asking for 9 decimals of 1e30 throws instead of wrapping.
    EXPECT_THROW(huge.roundHalfUp(9), ExactRangeError);
    // Unreduced the product overflows, reduced it is 10^20.
    unsigned __int128 p20 = 1, p30 = 1;
    // After the loop, p30 = 10^30 and p20 = 10^20.
    for (int k = 0; k < 30; ++k) p30 *= 10, p20 *= k < 20 ? 10 : 1;
    // a is 10^30 / 10^20. Its square has a numerator of 10^60 unless it is reduced to 10^10 first,
    // which gives 10^20.
    const ExactNumber a = ExactNumber::fraction(static_cast<ExactNumber::Int>(p30), static_cast<ExactNumber::Int>(p20));
    EXPECT_EQ((a * a).toDouble(), 1e20);
    // The message a user reads is Chinese.
    try {
        (void)(huge * huge);
    } catch (const ExactRangeError& e) {
        // The try has no failure of its own, because the product above is already checked to
        // throw; this part only checks the wording of the message.
        EXPECT_NE(std::string(e.what()).find("超出"), std::string::npos);
    }
}

}  // namespace
}  // namespace bidsim::evaluation
