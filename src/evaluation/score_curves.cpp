/*
 * Scores a price against the base price under one of three curves: a ratio, a two-slope deduction
 * or a broken line through breakpoints. Each uses exact numbers. loadExactCurve turns the double
 * settings into an ExactCurve once. curveScore then takes a stepped deviation where the curve
 * needs one, clamps the score to the optional bounds and rounds it half up. The double overload
 * wraps these steps for callers holding CurveSettings.
 */
#include "evaluation/score_curves.h"

#include <cmath>

namespace bidsim::evaluation {

namespace {

// An absent cap leaves the deduction as it is; a present cap limits it.
ExactNumber capped(const ExactNumber& deduction, const ExactNumber& cap) {
    return cap.isAbsent() ? deduction : min(deduction, cap);
}

// Example: full score 100, above-deduction 1, d = +5 gives 95; with a cap of 3 it gives 97. d = 0
// keeps the full score.
ExactNumber twoSlope(const ExactNumber& d, const ExactCurve& c) {
    const int sign = d.sign();
    if (sign > 0) return c.fullScore - capped(c.aboveDeduction * d, c.maxAboveDeduction);
    if (sign < 0) return c.fullScore - capped(c.belowDeduction * -d, c.maxBelowDeduction);
    return c.fullScore;
}

// Straight lines between the breakpoints, the slopes outside them.
ExactNumber brokenLine(const ExactNumber& d, const ExactCurve& c) {
    const auto& points = c.points;
    const auto& first = points.front();
    const auto& last = points.back();
    // Outside the breakpoints the nearest end point is extended by its slope. For example, from
    // (-10, 80) with left slope 2, d = -15 gives 80 + 2·(-5) = 70.
    if (d <= first.first) return first.second + c.leftSlope * (d - first.first);
    if (d >= last.first) return last.second + c.rightSlope * (d - last.first);
    // Finds the first breakpoint at or past d and interpolates from the one before it. For
    // example, between (0, 100) and (10, 90), d = 5 gives 95. This depends on the points being in
    // ascending order of d.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& right = points[i];
        if (d > right.first) continue;
        const auto& left = points[i - 1];
        return left.second + (right.second - left.second) * (d - left.first) / (right.first - left.first);
    }
    return last.second;
}

const ExactNumber kHundred(100);
const ExactNumber kOne(1);

}  // namespace

int curveDecimals(double value, int none) {
    if (std::isnan(value)) return none;
    // NaN gives the fallback, 3.7 truncates to 3, 12 is held at 9, and a negative value gives 0.
    return value >= 0 && value <= 9 ? static_cast<int>(value) : value > 9 ? 9 : 0;
}

void loadExactCurve(const CurveSettings& s, ExactCurve& out) {
    out.curve = s.curve;
    out.fullScore = ExactNumber::ofDouble(s.fullScore);
    out.aboveDeduction = ExactNumber::ofDouble(s.aboveDeduction);
    out.belowDeduction = ExactNumber::ofDouble(s.belowDeduction);
    out.maxAboveDeduction = ExactNumber::ofDouble(s.maxAboveDeduction);
    out.maxBelowDeduction = ExactNumber::ofDouble(s.maxBelowDeduction);
    out.leftSlope = ExactNumber::ofDouble(s.leftSlope);
    out.rightSlope = ExactNumber::ofDouble(s.rightSlope);
    out.minScore = ExactNumber::ofDouble(s.minScore);
    out.maxScore = ExactNumber::ofDouble(s.maxScore);
    out.points.clear();
    // Entries with fewer than two numbers are skipped; numbers after the first two are ignored.
    if (s.points != nullptr)
        for (const std::vector<double>& point : *s.points)
            if (point.size() >= 2) out.points.emplace_back(ExactNumber::ofDouble(point[0]), ExactNumber::ofDouble(point[1]));
    out.percentStep = s.percentStep;
    out.deviationDecimals = curveDecimals(s.deviationDecimals, -1);
    out.scoreDecimals = curveDecimals(s.scoreDecimals, 2);
}

ExactNumber steppedDeviation(const ExactNumber& price, const ExactNumber& basePrice, const ExactCurve& c) {
    // As 100·(P/D − 1): the quotient keeps the numbers smaller than (P − D)/D does.
    ExactNumber d = kHundred * (price / basePrice - kOne);
    if (c.deviationDecimals >= 0) d = d.roundHalfUp(c.deviationDecimals);
    switch (c.percentStep) {
    case PercentStep::Linear: return d;
    // Ceil moves away from zero and Floor toward it, with the same magnitude on both sides: -2.3
    // steps to -3 or -2, and 2.3 to 3 or 2.
    case PercentStep::Ceil: return d.sign() < 0 ? -(-d).ceil() : d.ceil();
    case PercentStep::Floor: return d.sign() < 0 ? -(-d).floor() : d.floor();
    }
    return d;
}

ExactNumber curveScore(const ExactNumber& price, const ExactNumber& basePrice, const ExactCurve& c) {
    ExactNumber score;
    if (c.curve == ScoreCurve::Ratio) {
        // Example: full score 100, base 1000 and price 1250 give 80. This curve uses no deviation.
        score = c.fullScore * basePrice / price;
    } else {
        const ExactNumber d = steppedDeviation(price, basePrice, c);
        score = c.curve == ScoreCurve::Curve ? brokenLine(d, c) : twoSlope(d, c);
    }
    // The lower bound is applied before the upper bound, and both are applied before rounding.
    if (!c.minScore.isAbsent() && score < c.minScore) score = c.minScore;
    if (!c.maxScore.isAbsent() && score > c.maxScore) score = c.maxScore;
    return score.roundHalfUp(c.scoreDecimals);
}

double curveScore(double price, double basePrice, const CurveSettings& settings) {
    ExactCurve curve;
    loadExactCurve(settings, curve);
    // A broken line with no breakpoints has nothing to evaluate, so it gives kNoValue instead of a
    // score.
    if (curve.curve == ScoreCurve::Curve && curve.points.empty()) return kNoValue;
    return curveScore(ExactNumber::ofDouble(price), ExactNumber::ofDouble(basePrice), curve).toDouble();
}

}  // namespace bidsim::evaluation
