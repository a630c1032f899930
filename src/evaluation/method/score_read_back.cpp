#include "evaluation/method/score_read_back.h"

#include <cmath>

#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr int kMaxFixedDecimals = 6;

// The written decimal is the shortest decimal of the score rounded half away
// from zero. Below 2^40 the product of a score and 10^d lies within 2^-11 of
// that decimal times 10^d, so away from a half by more than 2^-9 both round
// to the same whole number.
constexpr double kExactScaledLimit = 0x1.0p40;
constexpr double kHalfMargin = 0x1.0p-9;

int fixedDecimalsOf(const std::string& format) {
    for (int d = 0; d <= kMaxFixedDecimals; ++d) {
        if (scoreFormatFromDecimals(std::to_string(d)) == format) return d;
    }
    return -1;
}

}  // namespace

ScoreReadBack::ScoreReadBack(std::string scoreFormat)
    : format_(std::move(scoreFormat)), decimals_(fixedDecimalsOf(format_)) {}

double ScoreReadBack::operator()(double score) const {
    if (decimals_ >= 0) {
        const double scaled = score * kPowersOfTen[decimals_];
        const double magnitude = std::fabs(scaled);
        if (magnitude < kExactScaledLimit && std::fabs(magnitude - std::floor(magnitude) - 0.5) > kHalfMargin) {
            // The text holds round(scaled) / 10^d, and dividing two exact
            // numbers rounds just as reading the text back does.
            return std::round(scaled) / kPowersOfTen[decimals_] + 0.0;
        }
    }
    return readNumber(formatScoreIn(format_, score));
}

}  // namespace bidsim::evaluation
