// The decisions of the evaluation methods decide as exact decimals do: ties of
// distances, scores and prices, the upper limit and the floors at equality,
// window bounds met exactly, half-up rounding at .5 and ceil of a whole per
// cent, with prices up to 10^12 元. A table of cases and a differential test
// against a reference that states each rule plainly in Boost's rationals.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <numeric>
#include <random>

#include "evaluation/method/method_values.h"
#include "method_fixtures.h"

namespace bidsim::evaluation {
namespace {

using testing::preset;
using Rational = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;
using Settings = std::map<std::string, std::string>;

// Starts from the program's default values and overlays each setting by name from its typed text.
// Each price becomes a bid with all three flags false. The reference price and limit reduction go
// into RunInputs, and one Judge run gives the judgement.
Judgement runWith(const MethodProgram& program, const std::vector<double>& prices, const Settings& settings,
                  double referencePrice, double limitReduction = 0) {
    MethodValues values = defaultValuesOf(program);
    for (const auto& [name, text] : settings) setMethodValue(program, values, name, text);
    std::vector<BidInput> bids;
    for (double price : prices) bids.push_back({price, false, false, false});
    RunInputs inputs;
    inputs.referencePrice = referencePrice;
    inputs.limitReduction = limitReduction;
    Judge judge(program);
    return judge.run(bids, inputs, values);
}

// Untouched and Cleared leave the switch and share '-', so the letter strings cannot tell those
// two verdicts apart.
char verdictLetter(RowVerdict v) {
    switch (v) {
    case RowVerdict::First: return 'F';
    case RowVerdict::Second: return 'S';
    case RowVerdict::Valid: return 'V';
    case RowVerdict::AboveLimit: return 'A';
    case RowVerdict::BelowFloor: return 'B';
    case RowVerdict::BelowWarning: return 'W';
    case RowVerdict::Untouched:
    case RowVerdict::Cleared: break;
    }
    return '-';
}

// One letter per row in row order, e.g. "VFSV" means the second row was first and the third was
// second.
std::string lettersOf(const Judgement& j) {
    std::string letters;
    for (RowVerdict v : j.verdicts) letters += verdictLetter(v);
    return letters;
}

TEST(ExactDecisions, TiesLimitsFloorsAndRoundingDecideAsDecimals) {
    struct Case {
        const char* what;
        const char* method;
        Settings settings;
        double reference, reduction;
        std::vector<double> prices;
        const char* verdicts;
        std::vector<double> scores;  // empty: not checked
    };
    // First case: the middle two of four are kept, and their mean 6,146,998.38 / 2 = 3,073,499.19
    // lies 49,875.01 from each. The tie goes to the lower price, row 2. In the second case the
    // mean is 9,009,311.53, both kept bids are 163,636 away, and the lower price in row 3 wins.
    const Case cases[] = {
        {"closest: two bids as far from D, their mean", "trimmed-mean", {{"award", "closest"}}, 4000000, 0,
         {1000000, 3023624.18, 3123374.2, 3200000}, "VFSV", {}},
        {"closest: a tie above 9,007,199.25", "trimmed-mean", {{"award", "closest"}}, 10000000, 0,
         {5000000, 9172947.53, 8845675.53, 9500000}, "VSFV", {}},
        {"a price equal to the limit near 10^12 is valid", "lowest", {}, 999999999999.99, 0,
         {999999999999.99, 1000000000000, 999999999999.98, 500000000000}, "VASF", {}},
        {"at or above: the limit itself is invalid", "lowest", {{"limitRule", "atOrAbove"}}, 999999999999.99, 0,
         {999999999999.99, 1000000000000, 999999999999.98, 500000000000}, "AASF", {}},
        {"a limit after a reduction: 3,000,000,000 less 3 %", "lowest", {}, 3000000000, 3,
         {2910000000, 2910000000.01, 2000000000, 2500000000}, "VAFS", {}},
        {"a ratio floor of exactly 85 % of the limit", "lowest", {{"floor", "ratio"}}, 1111111111, 0,
         {944444444.35, 944444444.34, 1000000000, 1111111111}, "FBSV", {}},
        {"a ratio floor with decimals", "lowest", {{"floor", "ratio"}, {"floorRatio", "87.35"}}, 5000000000, 1.5,
         {4301987500, 4301987499.99, 4500000000, 4925000000}, "FBSV", {}},
        {"a score of 96.45 rounds to 96.5 at one decimal, 96.44999999999 to 96.4", "limit-draw",
         {{"r", "50"}, {"scoreDecimals", "1"}}, 200000000000, 0,
         {103550000000, 103550000000.01, 100000000000, 90000000000}, "SVFV", {96.5, 96.4, 100, 95}},
        {"ceil of a deviation of exactly 2 % is 2, of 2.00000000001 % is 3", "limit-draw",
         {{"r", "50"}, {"percentStep", "ceil"}}, 200000000000, 0,
         {102000000000, 102000000000.01, 100000000000, 90000000000}, "SVFV", {98, 97, 100, 95}},
        {"floor of a deviation a hair under 3 % is 2", "limit-draw", {{"r", "50"}, {"percentStep", "floor"}},
         200000000000, 0, {102999999999.99, 103000000000, 100000000000, 90000000000}, "SVFV", {98, 97, 100, 95}},
        {"equal scores after rounding: the lower price first", "limit-draw", {{"r", "50"}, {"scoreDecimals", "0"}},
         200000000000, 0, {100600000000.01, 98600000000, 120000000000, 130000000000}, "SFVV", {99, 99, 80, 70}},
        {"equal scores exactly, 1 above and 2 below D", "limit-draw", {{"r", "50"}}, 200000000000, 0,
         {100990099009.9, 98019801980.2, 130000000000, 130000000000}, "SFVV", {99.01, 99.01, 70, 70}},
    };
    // The listed scores imply one point lost per per cent above D and half a point per per cent
    // below. For example, 103,550,000,000 is 3.55 % above D = 100,000,000,000, giving 96.45, which
    // rounds half up to 96.5.
    for (const Case& c : cases) {
        const Judgement j = runWith(preset(c.method), c.prices, c.settings, c.reference, c.reduction);
        // ASSERT stops the loop at the first case that does not complete, since its verdicts and
        // scores would be meaningless.
        ASSERT_EQ(j.end, JudgementEnd::Completed) << c.what;
        EXPECT_EQ(lettersOf(j), c.verdicts) << c.what;
        // Exact comparison: each listed score is the double nearest its decimal, which the run
        // must produce exactly.
        for (std::size_t i = 0; i < c.scores.size(); ++i) EXPECT_EQ(j.scores[i], c.scores[i]) << c.what << ", bid " << i + 1;
    }
}

TEST(ExactDecisions, AWindowBoundMetExactlyHoldsTheBid) {
    // A1 = (300,000,000,000 + 300,000,000,000.20) / 2 = 300,000,000,000.10; its 90 % is 270,000,000,000.09.
    const auto at = runWith(preset("second-average"), {270000000000.09, 300000000000, 300000000000.2, 350000000000},
                            {}, 400000000000);
    // The bid equal to 90 % of A1 stays in the average, so D is the mean of all four:
    // 1,220,000,000,000.29 / 4 = 305,000,000,000.0725.
    EXPECT_TRUE(at.averaged[0]);
    EXPECT_EQ(at.basePrice, 305000000000.0725);
    const auto below = runWith(preset("second-average"),
                               {270000000000.08, 300000000000, 300000000000.2, 350000000000}, {}, 400000000000);
    // One fen lower falls out of the window, leaving the three other bids.
    EXPECT_FALSE(below.averaged[0]);
    EXPECT_EQ(below.basePrice, 316666666666.73334);  // the nearest double of 950,000,000,000.20 / 3
}

TEST(ExactDecisions, ASeriesBoundAndAGroupBandMetExactly) {
    // Series: 870,000,000,000 is exactly 13 % under 10^12 and joins series B.
    const auto series = runWith(preset("group-median"), {870000000000, 870000000000.01, 800000000000, 820000000000},
                                {}, 1000000000000);
    // The bid one fen above the 13 % bound stays out of series B.
    EXPECT_TRUE(series.averaged[0]);
    EXPECT_FALSE(series.averaged[1]);
    // Group band: B = 800,000,001.45, 845,121,951.54, 1,000,000,000, 1,000,000,000.01, 1,050,000,000
    // has avg = 939,024,390.6 and 0.9·avg = 845,121,951.54 exactly: that bid is a group of its own
    // and M = 1,000,000,000 (below the band it would join 800,000,001.45 and M would be 1,000,000,000.005).
    const auto band = runWith(preset("group-median"),
                              {800000001.45, 845121951.54, 1000000000, 1000000000.01, 1050000000}, {}, 2000000000);
    // Exact comparison: with the band bid on its own, M is a whole figure with no half fen.
    EXPECT_EQ(band.basePrice, 1000000000);
}

TEST(ExactDecisions, AFigureBeyondTheExactRangeEndsTheRunOutOfRange) {
    // A limit of 10^39 元 is beyond what the exact numbers hold (about 1.7 × 10^38): the run ends
    // with the limit's out-of-range message rather than deciding with rounded figures.
    const auto run = runWith(preset("limit-draw"), {1e36, 2e36, 3e36}, {}, 1e39);
    // The judgement names the upper limit as the figure out of range.
    EXPECT_EQ(run.end, JudgementEnd::OutOfRange);
    EXPECT_EQ(run.outOfRange, RangeFigure::UpperLimit);
    // 10^37 元 with a drawn rate of three decimals still runs.
    EXPECT_EQ(runWith(preset("limit-draw"), {1e36, 2e36, 3e36}, {{"r", "33.333"}}, 1e37).end, JudgementEnd::Completed);
}

// ---- The differential test: random cases built to tie, against a plain reference ----

Rational fen(long long f) { return Rational(f, 100); }

// A decimal with `decimals` places as the text a user types.
std::string decimalText(long long units, int decimals) {
    // Digits are built from the magnitude and the sign added back, e.g. units −1234 with 2
    // decimals gives "-12.34".
    const bool negative = units < 0;
    std::string digits = std::to_string(negative ? -units : units);
    if (decimals > 0) {
        // Pads with zeros so at least one digit precedes the point: units 5 with 2 decimals become
        // "005", then "0.05".
        if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    }
    return (negative ? "-" : "") + digits;
}

// Rounds the magnitude and restores the sign, so halves go away from zero: −2.5 at 0 decimals has
// whole 2 and remainder 0.5, becomes 3 and returns −3.
Rational roundHalfUp(const Rational& x, int decimals) {
    BigInt scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    const Rational scaled = abs(x) * scale;
    BigInt whole = boost::multiprecision::numerator(scaled) / boost::multiprecision::denominator(scaled);
    if (scaled - Rational(whole) >= Rational(1, 2)) ++whole;
    return Rational(x < 0 ? BigInt(-whole) : whole, scale);
}

Rational floorOf(const Rational& x) {
    // cpp_int division truncates toward zero, so a negative non-integer steps down one: −2.5
    // truncates to −2 and becomes −3.
    BigInt whole = boost::multiprecision::numerator(x) / boost::multiprecision::denominator(x);
    if (x < 0 && Rational(whole) != x) --whole;
    return Rational(whole);
}

// Ceiling through negation: ceilOf(2.1) = −floorOf(−2.1) = −(−3) = 3.
Rational ceilOf(const Rational& x) { return -floorOf(-x); }

// One case of a method as a reference computes it, straight from the rules.
struct Reference {
    // Base picks how D is formed: a K-scaled trimmed mean, the limit reduced by r, or the lowest
    // valid price.
    enum class Base { TrimmedMean, LimitDraw, Lowest } base = Base::TrimmedMean;
    enum class Award { Score, Closest } award = Award::Score;
    std::vector<long long> pricesFen;
    long long referenceFen = 0;
    // E.g. 150 means 1.5 %.
    long long reductionHundredths = 0;  // limit reduction in per cent, 2 decimals
    bool atOrAbove = false;
    // E.g. 8735 is a floor at 87.35 % of the limit.
    long long floorRatioHundredths = -1;  // -1: no floor
    // K in thousandths, so 1000 is a factor of 1.
    long long kThousandths = 1000;
    // r in thousandths of a per cent: 50000 is 50 %, halving the limit.
    long long rThousandths = 0;
    // Points lost per per cent of deviation, in tenths: 10 is one point, 5 half a point.
    long long aboveTenths = 10, belowTenths = 5;
    // 0, 1 and 2 select linear, ceil and floor, matching the text settings() writes.
    int percentStep = 0;  // linear, ceil, floor
    // −1 leaves the deviation unrounded; otherwise it is rounded half up to this many places
    // before the step.
    int deviationDecimals = -1;
    int scoreDecimals = 2;

    // Writes the fields as the texts a user would type. K is written only for the trimmed mean and
    // r only for the limit draw, so the other methods keep their own defaults for them.
    Settings settings() const {
        Settings s;
        s["award"] = award == Award::Closest ? "closest" : "score";
        if (atOrAbove) s["limitRule"] = "atOrAbove";
        if (floorRatioHundredths >= 0) {
            s["floor"] = "ratio";
            s["floorRatio"] = decimalText(floorRatioHundredths, 2);
        }
        if (base == Base::TrimmedMean) s["K"] = decimalText(kThousandths, 3);
        if (base == Base::LimitDraw) s["r"] = decimalText(rThousandths, 3);
        s["aboveDeduction"] = decimalText(aboveTenths, 1);
        s["belowDeduction"] = decimalText(belowTenths, 1);
        s["percentStep"] = percentStep == 0 ? "linear" : percentStep == 1 ? "ceil" : "floor";
        if (deviationDecimals >= 0) s["deviationDecimals"] = std::to_string(deviationDecimals);
        s["scoreDecimals"] = std::to_string(scoreDecimals);
        return s;
    }

    struct Result {
        bool completed = false;
        std::string verdicts;
        Rational base;
        std::vector<Rational> scores;
    };

    // Marks rows above the limit 'A' and rows below the ratio floor 'B'. D is taken from the
    // remaining valid rows, then each valid row is scored and the two best are awarded. completed
    // stays false when no row is valid or D is zero.
    Result run() const {
        const std::size_t n = pricesFen.size();
        Result out;
        out.verdicts.assign(n, 'V');
        out.scores.assign(n, Rational(0));
        // Upper limit L = reference × (1 − reduction / 100); P > L (or P ≥ L) is invalid.
        const Rational limit = fen(referenceFen) * (1 - Rational(reductionHundredths, 10000));
        std::vector<std::size_t> valid;
        for (std::size_t i = 0; i < n; ++i) {
            const Rational p = fen(pricesFen[i]);
            // A price equal to the limit is valid unless atOrAbove is set.
            if (atOrAbove ? p >= limit : p > limit) out.verdicts[i] = 'A';
        }
        // Ratio floor: P < r·L/100 is invalid.
        for (std::size_t i = 0; i < n; ++i) {
            // Rows already marked 'A' are not tested against the floor, so one row never gets both
            // marks.
            if (out.verdicts[i] != 'V') continue;
            if (floorRatioHundredths >= 0 && fen(pricesFen[i]) < Rational(floorRatioHundredths, 100) * limit / 100)
                out.verdicts[i] = 'B';
            else
                valid.push_back(i);
        }
        // No valid row leaves completed false, and expectSameAsReference then only requires the
        // engine not to complete.
        if (valid.empty()) return out;
        // Base price.
        std::vector<std::size_t> sorted = valid;
        // stable_sort keeps equal prices in row order, so the trimmed bids among equal prices are
        // taken by row.
        std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return pricesFen[a] < pricesFen[b]; });
        Rational d0;
        if (base == Base::TrimmedMean) {
            // Count table [0,0,0], [4,1,1], [10,2,1]; nothing dropped when it would drop every bid.
            const std::size_t m = sorted.size();
            // Four to nine valid bids drop one high and one low; ten or more drop two high and one
            // low.
            std::size_t high = m >= 10 ? 2 : m >= 4 ? 1 : 0, low = m >= 4 ? 1 : 0;
            if (high + low >= m) high = low = 0;
            Rational sum = 0;
            for (std::size_t k = low; k < m - high; ++k) sum += fen(pricesFen[sorted[k]]);
            // E.g. kept prices 10 and 20 with K 950 give 0.95 × 30 / 2 = 14.25.
            d0 = Rational(kThousandths, 1000) * sum / (m - high - low);
        } else if (base == Base::LimitDraw) {
            // 50000 thousandths gives 1 − 0.5, so D is half the limit.
            d0 = limit * (1 - Rational(rThousandths, 100000));
        } else {
            d0 = fen(pricesFen[sorted.front()]);
        }
        out.base = d0;
        // A zero D would make every deviation divide by zero, so the case counts as not completed.
        if (d0 == 0) return out;
        // Scores: two-slope, F = 100, clamped at 0, rounded half up.
        for (std::size_t i : valid) {
            // Deviation in per cent of D: a price of 103 with D 100 gives 3.
            Rational d = 100 * (fen(pricesFen[i]) - d0) / d0;
            if (deviationDecimals >= 0) d = roundHalfUp(d, deviationDecimals);
            // Ceil acts on the magnitude, away from zero: 2.3 becomes 3 and −2.3 becomes −3.
            if (percentStep == 1) d = d < 0 ? Rational(-ceilOf(-d)) : ceilOf(d);
            // Floor acts on the magnitude, toward zero: 2.9 becomes 2 and −2.9 becomes −2.
            if (percentStep == 2) d = d < 0 ? Rational(-floorOf(-d)) : floorOf(d);
            Rational score = 100;
            if (d > 0) score -= Rational(aboveTenths, 10) * d;
            if (d < 0) score -= Rational(belowTenths, 10) * -d;
            // A deviation that costs over 100 points yields 0, not a negative score.
            if (score < 0) score = 0;
            out.scores[i] = roundHalfUp(score, scoreDecimals);
        }
        // Award: highest score, or smallest |P − D|; then the lower price, then the upper row.
        std::vector<std::size_t> order = valid;
        // stable_sort leaves rows equal in score or distance and price in row order, which is the
        // upper-row rule.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (award == Award::Score && out.scores[a] != out.scores[b]) return out.scores[a] > out.scores[b];
            if (award == Award::Closest) {
                const Rational da = abs(fen(pricesFen[a]) - d0), db = abs(fen(pricesFen[b]) - d0);
                if (da != db) return da < db;
            }
            return pricesFen[a] < pricesFen[b];
        });
        out.verdicts[order[0]] = 'F';
        if (order.size() > 1) out.verdicts[order[1]] = 'S';
        out.completed = true;
        return out;
    }
};

// The exact binary value of a double.
Rational rationalOfDouble(double d) {
    int exponent = 0;
    const double mantissa = std::frexp(d, &exponent);
    // frexp gives a mantissa in [0.5, 1); times 2^53 it is an exact integer of at most 53 bits,
    // and the exponent is shifted to match. Zero gives mantissa 0 and so 0.
    Rational r(static_cast<long long>(std::ldexp(mantissa, 53)));
    exponent -= 53;
    BigInt power = 1;
    power <<= std::abs(exponent);
    return exponent >= 0 ? Rational(r * power) : Rational(r / power);
}

// True when neither neighbouring double is strictly closer to the exact value; a halfway tie
// passes either way.
bool isNearestDouble(double shown, const Rational& exact) {
    const Rational error = abs(rationalOfDouble(shown) - exact);
    return error <= abs(rationalOfDouble(std::nextafter(shown, HUGE_VAL)) - exact) &&
           error <= abs(rationalOfDouble(std::nextafter(shown, -HUGE_VAL)) - exact);
}

void expectSameAsReference(const Reference& ref, const char* family, int index) {
    std::vector<double> prices;
    // Prices become doubles from whole fen, so the engine sees the nearest double of each
    // two-decimal price.
    for (long long f : ref.pricesFen) prices.push_back(static_cast<double>(f) / 100);
    const char* id = ref.base == Reference::Base::TrimmedMean ? "trimmed-mean"
                     : ref.base == Reference::Base::LimitDraw ? "limit-draw"
                                                              : "lowest";
    const Judgement j = runWith(preset(id), prices, ref.settings(), static_cast<double>(ref.referenceFen) / 100,
                                static_cast<double>(ref.reductionHundredths) / 100);
    const Reference::Result expected = ref.run();
    // The failure text repeats the prices and reference as decimals so a failing case can be
    // retyped into a table case.
    std::string where = std::string(family) + " case " + std::to_string(index) + ": prices";
    for (long long f : ref.pricesFen) where += " " + decimalText(f, 2);
    where += ", reference " + decimalText(ref.referenceFen, 2);
    if (!expected.completed) {
        EXPECT_NE(j.end, JudgementEnd::Completed) << where;
        return;
    }
    ASSERT_EQ(j.end, JudgementEnd::Completed) << where;
    EXPECT_EQ(lettersOf(j), expected.verdicts) << where;
    EXPECT_TRUE(isNearestDouble(j.basePrice, expected.base)) << where << ": D " << j.basePrice;
    // Scores are compared only for rows not rejected by the limit or the floor; the reference
    // leaves those at 0.
    for (std::size_t i = 0; i < prices.size(); ++i)
        if (expected.verdicts[i] != 'A' && expected.verdicts[i] != 'B') {
            EXPECT_TRUE(isNearestDouble(j.scores[i], expected.scores[i])) << where << ": score of bid " << i + 1;
        }
}

// Magnitudes up to 10^12 元, in fen.
long long magnitudeFen(std::mt19937_64& random) {
    // Five scales with up to 999,999 fen added; the largest is just under 10^12 元.
    static const long long kMagnitudes[] = {100000, 100000000, 300000000000, 90000000000000, 99000000000000};
    return kMagnitudes[random() % 5] + static_cast<long long>(random() % 1000000);
}

long long spread(std::mt19937_64& random, long long around, long long width) {
    // Uniform over [around − width, around + width], both ends included.
    return around + static_cast<long long>(random() % static_cast<unsigned long long>(2 * width + 1)) - width;
}

TEST(ExactDecisionsDifferential, TrimmedMeanWithTheClosestAward) {
    std::mt19937_64 random(2601);
    for (int index = 0; index < 1500; ++index) {
        Reference ref;
        ref.base = Reference::Base::TrimmedMean;
        ref.award = Reference::Award::Closest;
        const long long d = magnitudeFen(random);
        const long long width = std::max(2LL, d / static_cast<long long>(random() % 50 + 20));
        // Three cases in four are built to tie; the fourth uses spread prices and a K between 0.95
        // and 1.05.
        const bool tie = index % 4 != 3;
        std::vector<long long> kept;
        const std::size_t keptCount = random() % 8 + 2;
        if (tie) {
            // A pair symmetric about D and the other kept bids with mean D: D is their mean exactly.
            const long long delta = static_cast<long long>(random() % static_cast<unsigned long long>(width)) + 1;
            kept = {d - delta, d + delta};
            long long sum = 2 * d;
            // Fills to one short of keptCount + 2, then the last entry makes the sum (keptCount +
            // 2) × d. The mean is d exactly, e.g. d 100 with 95, 105 and 98 takes 102.
            while (kept.size() + 1 < keptCount + 2) {
                kept.push_back(spread(random, d, width / 2));
                sum += kept.back();
            }
            kept.push_back(static_cast<long long>(kept.size() + 1) * d - sum);
        } else {
            for (std::size_t k = 0; k < keptCount + 2; ++k) kept.push_back(spread(random, d, width));
        }
        // The bids the count table drops lie beyond the kept ones.
        const long long lo = *std::min_element(kept.begin(), kept.end()), hi = *std::max_element(kept.begin(), kept.end());
        std::vector<long long> prices = kept;
        if (prices.size() >= 4 || random() % 2 == 0) {
            // The low bid sits one to 1,000 fen below every kept bid and the high bid above, so
            // the count table drops exactly these.
            prices.push_back(lo - 1 - static_cast<long long>(random() % 1000));
            prices.push_back(hi + 1 + static_cast<long long>(random() % 1000));
            // Ten or more bids drop two high, so a second high bid is added; a kept set of 8
            // reaches 11.
            if (prices.size() >= 10) prices.push_back(hi + 2 + static_cast<long long>(random() % 1000));
        }
        std::shuffle(prices.begin(), prices.end(), random);
        ref.pricesFen = prices;
        // K stays 1 for ties so D is exactly the kept mean and the symmetric pair are equally
        // close.
        ref.kThousandths = tie ? 1000 : 950 + static_cast<long long>(random() % 101);
        const long long top = *std::max_element(prices.begin(), prices.end());
        switch (random() % 3) {
        case 0: ref.referenceFen = top; break;  // the highest bid is exactly the limit
        case 1: ref.referenceFen = top + static_cast<long long>(random() % 100000); break;
        default:
            ref.reductionHundredths = static_cast<long long>(random() % 1000);
            // Adding top / 9 and then taking off under 10 % leaves the limit close to the highest
            // bid, on either side of it.
            ref.referenceFen = top + top / 9;
            break;
        }
        // One case in four makes a price equal to the limit invalid.
        ref.atOrAbove = random() % 4 == 0;
        expectSameAsReference(ref, "trimmed-mean", index);
        // Stops at the first failing case so one fault does not repeat 1,500 times.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ExactDecisionsDifferential, TwoSlopeScoresWithTiesAfterRounding) {
    std::mt19937_64 random(2602);
    for (int index = 0; index < 1500; ++index) {
        Reference ref;
        ref.base = Reference::Base::LimitDraw;
        ref.award = Reference::Award::Score;
        ref.aboveTenths = static_cast<long long>(random() % 30) + 1;
        ref.belowTenths = static_cast<long long>(random() % 30) + 1;
        ref.percentStep = static_cast<int>(random() % 3);
        ref.deviationDecimals = static_cast<int>(random() % 4) - 1;
        ref.scoreDecimals = static_cast<int>(random() % 3);
        const bool round = index % 2 == 0;
        // A round D (whole 100,000 元, half of the limit) makes deviations exact short decimals.
        ref.referenceFen = round ? static_cast<long long>(random() % 9999999 + 1) * 20000000 : magnitudeFen(random) * 2;
        ref.rThousandths = round ? 50000 : static_cast<long long>(random() % 10000);
        const Rational d0 = fen(ref.referenceFen) * (1 - Rational(ref.rThousandths, 100000));
        // D in whole fen, rounded down, as the centre the pairs are built around.
        const long long dFen = static_cast<long long>(boost::multiprecision::numerator(floorOf(d0 * 100)));
        std::vector<long long> prices;
        const std::size_t n = random() % 6 + 4;
        while (prices.size() < n) {
            // Deviations in thousandths of a per cent, as pairs that lose the same points on each side.
            const long long points = static_cast<long long>(random() % 2000);  // hundredths of a point
            // Each side loses points / 100 points. E.g. dFen 10,000,000 and 150 points: above with
            // 10 tenths adds 150,000 fen (1.5 %, 1.5 points), below with 5 tenths takes 300,000
            // fen (3 %, also 1.5 points).
            const long long above = dFen + dFen / 100 * points / ref.aboveTenths / 10;
            const long long below = dFen - dFen / 100 * points / ref.belowTenths / 10;
            // One above price in five moves by −1, 0 or +1 fen, to land just beside a tie.
            prices.push_back(above + (random() % 5 == 0 ? static_cast<long long>(random() % 3) - 1 : 0));
            prices.push_back(below);
        }
        std::shuffle(prices.begin(), prices.end(), random);
        ref.pricesFen = prices;
        expectSameAsReference(ref, "two-slope", index);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ExactDecisionsDifferential, RatioFloorAtExactlyRPerCentOfTheLimit) {
    std::mt19937_64 random(2603);
    for (int index = 0; index < 1500; ++index) {
        Reference ref;
        ref.base = Reference::Base::Lowest;
        ref.award = Reference::Award::Score;
        ref.floorRatioHundredths = 8000 + static_cast<long long>(random() % 1500);
        ref.atOrAbove = random() % 2 == 0;
        // A limit of whole 100 元 puts r % of it on a fen; a reduction with decimals puts it anywhere.
        ref.referenceFen = (magnitudeFen(random) / 10000 + 1) * 10000;
        if (index % 3 == 0) ref.reductionHundredths = static_cast<long long>(random() % 2000);
        const Rational limit = fen(ref.referenceFen) * (1 - Rational(ref.reductionHundredths, 10000));
        const Rational floor = Rational(ref.floorRatioHundredths, 100) * limit / 100;
        // The smallest fen price not below the floor; one fen less must be marked 'B'.
        const long long floorFen = static_cast<long long>(boost::multiprecision::numerator(ceilOf(floor * 100)));
        // The largest fen price not above the limit; one fen more must be marked 'A'.
        const long long limitFen = static_cast<long long>(boost::multiprecision::numerator(floorOf(limit * 100)));
        std::vector<long long> prices = {floorFen, floorFen - 1, limitFen, limitFen + 1};
        const std::size_t n = random() % 5 + 4;
        while (prices.size() < n) prices.push_back(spread(random, (floorFen + limitFen) / 2, (limitFen - floorFen) / 2 + 2));
        std::shuffle(prices.begin(), prices.end(), random);
        ref.pricesFen = prices;
        expectSameAsReference(ref, "ratio floor", index);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace bidsim::evaluation
