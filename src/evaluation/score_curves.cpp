#include "evaluation/score_curves.h"

#include <cmath>

#include "evaluation/decimal_rules.h"

namespace bidsim::evaluation {

namespace {

constexpr double kDecimalLimit = 1e9;

// A count of decimals from 0 to 9.
int decimalsOf(double value) { return value >= 0 && value <= 9 ? static_cast<int>(value) : value > 9 ? 9 : 0; }

double capped(double deduction, double cap) { return std::isnan(cap) ? deduction : std::min(deduction, cap); }

double twoSlope(double d, const CurveSettings& s) {
    if (d > 0) return s.fullScore - capped(s.aboveDeduction * d, s.maxAboveDeduction);
    if (d < 0) return s.fullScore - capped(s.belowDeduction * -d, s.maxBelowDeduction);
    return s.fullScore;
}

// Straight lines between the breakpoints, the slopes outside them.
double brokenLine(double d, const CurveSettings& s) {
    const std::vector<std::vector<double>>& points = *s.points;
    if (points.empty()) return kNoValue;
    const std::vector<double>& firstPoint = points.front();
    const std::vector<double>& lastPoint = points.back();
    if (d <= firstPoint[0]) return firstPoint[1] + s.leftSlope * (d - firstPoint[0]);
    if (d >= lastPoint[0]) return lastPoint[1] + s.rightSlope * (d - lastPoint[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::vector<double>& right = points[i];
        if (d > right[0]) continue;
        const std::vector<double>& left = points[i - 1];
        return left[1] + (right[1] - left[1]) * (d - left[0]) / (right[0] - left[0]);
    }
    return lastPoint[1];
}

}  // namespace

double steppedDeviation(double price, double basePrice, const CurveSettings& settings) {
    const double exact = 100 * (price - basePrice) / basePrice;
    // Beyond this the 9-decimal form would not hold the deviation.
    if (!(std::fabs(exact) < kDecimalLimit)) return std::copysign(HUGE_VAL, exact);
    double d = fromNano(toNano(exact));
    if (!std::isnan(settings.deviationDecimals)) d = roundHalfUp(d, decimalsOf(settings.deviationDecimals));
    switch (settings.percentStep) {
    case PercentStep::Linear: return d;
    case PercentStep::Ceil: return d < 0 ? -ceilDecimal(-d) : ceilDecimal(d);
    case PercentStep::Floor: return d < 0 ? -floorDecimal(-d) : floorDecimal(d);
    }
    return d;
}

double curveScore(double price, double basePrice, const CurveSettings& settings) {
    double score = 0;
    if (settings.curve == ScoreCurve::Ratio) {
        score = settings.fullScore * basePrice / price;
    } else {
        const double d = steppedDeviation(price, basePrice, settings);
        score = settings.curve == ScoreCurve::Curve ? brokenLine(d, settings) : twoSlope(d, settings);
    }
    if (!(std::fabs(score) < kDecimalLimit)) return HUGE_VAL;
    if (!std::isnan(settings.minScore) && score < settings.minScore) score = settings.minScore;
    if (!std::isnan(settings.maxScore) && score > settings.maxScore) score = settings.maxScore;
    return roundHalfUp(score, decimalsOf(settings.scoreDecimals));
}

}  // namespace bidsim::evaluation
