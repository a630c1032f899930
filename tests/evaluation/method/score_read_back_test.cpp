// Reading a score back without its text gives the number the text gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "evaluation/text/numbers.h"
#include "evaluation/method/score_read_back.h"

namespace bidsim::evaluation {
namespace {

double throughText(const std::string& format, double score) {
    return readNumber(formatScoreIn(format, score));
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const std::string kFormats[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "", "0.#"};

TEST(ScoreReadBack, HalvesAndTheirNeighboursReadAsTheirText) {
    // Decimal halves that a double holds just below or above (1.005 is
    // 1.00499999…, yet its text rounds up), exact halves, and negatives.
    const double cases[] = {1.005, 2.675, 0.145, 97.125, 96.5, 99.995, 0.5, 1.5, 2.5, -0.5, -2.675, -0.004,
                            -0.005, 100, 0, 1e9 + 0.5, 123456.7850000001, 0x1.0p40 + 0.5, 1e300, -1e300, 5e-7};
    for (const std::string& format : kFormats) {
        const ScoreReadBack readBack(format);
        for (double score : cases) {
            for (double value : {score, std::nextafter(score, -INFINITY), std::nextafter(score, INFINITY)}) {
                EXPECT_TRUE(sameBits(readBack(value), throughText(format, value)))
                    << "format '" << format << "', score " << value;
            }
        }
    }
}

TEST(ScoreReadBack, RandomScoresNearEveryRoundingHalfReadAsTheirText) {
    std::mt19937_64 random(7);
    for (int d = 0; d <= 6; ++d) {
        const std::string format = d == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(d), '0');
        const ScoreReadBack readBack(format);
        const double unit = std::pow(10.0, -d);
        for (int i = 0; i < 20000; ++i) {
            // k + 1/2 units, nudged by a few steps of the double either way.
            const long long k = std::uniform_int_distribution<long long>(-20'000'000, 20'000'000)(random);
            double value = (static_cast<double>(k) + 0.5) * unit;
            const int nudge = std::uniform_int_distribution<int>(-3, 3)(random);
            for (int n = 0; n < std::abs(nudge); ++n) value = std::nextafter(value, nudge < 0 ? -INFINITY : INFINITY);
            ASSERT_TRUE(sameBits(readBack(value), throughText(format, value))) << "format " << format << ", score " << value;
            // And anywhere at all.
            const double any = std::uniform_real_distribution<double>(-1e7, 1e7)(random);
            ASSERT_TRUE(sameBits(readBack(any), throughText(format, any))) << "format " << format << ", score " << any;
        }
    }
}

}  // namespace
}  // namespace bidsim::evaluation
