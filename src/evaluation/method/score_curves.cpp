/*
 * Scores a bid price against a base price on one of three curves, both exactly and by a fast
 * binary path. loadExactCurve turns the double settings into exact numbers. curveScore then either
 * scores by ratio, or takes the percent deviation (optionally rounded and stepped) through the
 * two-slope or broken-line curve; it then clamps and rounds half up. quickCurveScore repeats these
 * steps in doubles while tracking an error bound, and returns false whenever a rounding or step
 * decision lies within that bound.
 */
#include "evaluation/method/score_curves.h"

#include <algorithm>
#include <cmath>

namespace bidsim::evaluation {

namespace {

ExactNumber capped(const ExactNumber& deduction, const ExactNumber& cap) {
    return cap.isAbsent() ? deduction : min(deduction, cap);
}

ExactNumber twoSlope(const ExactNumber& d, const ExactCurve& c) {
    const int sign = d.sign();
    // Example: with full score 100 and 0.5 deducted per percent, d = 4 gives 98; with a cap of 1
    // it gives 99.
    if (sign > 0) return c.fullScore - capped(c.aboveDeduction * d, c.maxAboveDeduction);
    if (sign < 0) return c.fullScore - capped(c.belowDeduction * -d, c.maxBelowDeduction);
    return c.fullScore;
}

// Straight lines between the breakpoints, the slopes outside them.
ExactNumber brokenLine(const ExactNumber& d, const ExactCurve& c) {
    const auto& points = c.points;
    const auto& first = points.front();
    const auto& last = points.back();
    // Past either end the line continues at leftSlope or rightSlope from the end point. Points
    // must be non-empty and sorted by deviation, as readParameterValue sorts a points table.
    if (d <= first.first) return first.second + c.leftSlope * (d - first.first);
    if (d >= last.first) return last.second + c.rightSlope * (d - last.first);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& right = points[i];
        // The first breakpoint at or past d closes the segment. Since both ends were handled, d is
        // strictly above the left point, so the segment's width is positive.
        if (d > right.first) continue;
        const auto& left = points[i - 1];
        // Example: points (0,100) and (10,80) with d = 4 give 100 + (−20)·4/10 = 92.
        return left.second + (right.second - left.second) * (d - left.first) / (right.first - left.first);
    }
    return last.second;
}

const ExactNumber kHundred(100);
const ExactNumber kOne(1);

}  // namespace

int curveDecimals(double value, int none) {
    if (std::isnan(value)) return none;
    // Example: NaN gives `none`, 2.7 gives 2, 12 gives 9 and -3 gives 0, so kPowers is never
    // indexed past 9.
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
    // Rows with fewer than two numbers are skipped; a null points pointer leaves the curve with no
    // breakpoints.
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
    // Rounding comes before stepping, so the step works on the rounded deviation.
    if (c.deviationDecimals >= 0) d = d.roundHalfUp(c.deviationDecimals);
    switch (c.percentStep) {
    case PercentStep::Linear: return d;
    // Steps act on the size of d: Ceil moves away from zero and Floor toward it. So -2.3 becomes
    // -3 under Ceil and -2 under Floor.
    case PercentStep::Ceil: return d.sign() < 0 ? -(-d).ceil() : d.ceil();
    case PercentStep::Floor: return d.sign() < 0 ? -(-d).floor() : d.floor();
    }
    return d;
}

ExactNumber curveScore(const ExactNumber& price, const ExactNumber& basePrice, const ExactCurve& c) {
    ExactNumber score;
    if (c.curve == ScoreCurve::Ratio) {
        // The ratio score ignores the deviation settings; for example, full score 100, base 90 and
        // price 100 give 90.
        score = c.fullScore * basePrice / price;
    } else {
        const ExactNumber d = steppedDeviation(price, basePrice, c);
        score = c.curve == ScoreCurve::Curve ? brokenLine(d, c) : twoSlope(d, c);
    }
    // Clamps apply before the final rounding, each bound only when present.
    if (!c.minScore.isAbsent() && score < c.minScore) score = c.minScore;
    if (!c.maxScore.isAbsent() && score > c.maxScore) score = c.maxScore;
    return score.roundHalfUp(c.scoreDecimals);
}

namespace {

// The binary error of a few operations is below 1e-15 of the magnitudes they
// work on; a decision is left to binary arithmetic only when it lies farther
// than this share of those magnitudes from its boundary.
constexpr double kSlack = 1e-9;
// Beyond this a double's whole part and its half are no longer sure.
constexpr double kWholeLimit = 1e15;
constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

double cappedQuickly(double deduction, double cap) { return std::isnan(cap) ? deduction : std::min(deduction, cap); }

// Rounds half away from zero when the value is farther than `error` from a
// half; false otherwise.
bool roundQuickly(double value, double error, double& whole) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < kWholeLimit)) return false;
    const double below = std::floor(magnitude);
    // A value within `error` of a half could round either way in exact arithmetic, so it is
    // refused. The negated tests also refuse NaN.
    if (!(std::fabs(magnitude - below - 0.5) > error)) return false;
    // Example: -2.5000001, with an error below 1e-7, rounds to -3.
    whole = std::copysign(below + (magnitude - below > 0.5 ? 1 : 0), value);
    return true;
}

}  // namespace

bool quickCurveScore(double price, double basePrice, const CurveSettings& s, const ExactCurve& c,
                     std::int64_t& units) {
    double score = 0, error = 0;
    if (c.curve == ScoreCurve::Ratio) {
        score = s.fullScore * basePrice / price;
        error = kSlack * (std::fabs(score) + 1);
    } else {
        const double ratio = price / basePrice;
        double d = 100 * (ratio - 1);
        double dError = kSlack * (100 * std::fabs(ratio) + std::fabs(d) + 1);
        if (c.deviationDecimals >= 0) {
            const double scale = kPowers[c.deviationDecimals];
            double whole = 0;
            // d is rounded to m decimals as d·10^m, so the check uses the error scaled by the same
            // factor.
            if (!roundQuickly(d * scale, dError * scale, whole)) return false;
            d = whole / scale;
            dError = kSlack * (std::fabs(d) + 1);  // only the division's error is left
            if (c.percentStep != PercentStep::Linear) {
                // Whole per cents of an exact count of 10^-m: in integers.
                const auto n = static_cast<std::int64_t>(std::fabs(whole));
                const auto unit = static_cast<std::int64_t>(scale);
                // Example: m = 1 and whole 23 (2.3 percent) give 2 steps under Floor and 3 under
                // Ceil; the sign of whole is then restored.
                const std::int64_t steps = n / unit + (c.percentStep == PercentStep::Ceil && n % unit != 0 ? 1 : 0);
                d = std::copysign(static_cast<double>(steps), whole);
                dError = 0;
            }
        } else if (c.percentStep != PercentStep::Linear) {
            const double magnitude = std::fabs(d);
            if (!(magnitude < kWholeLimit)) return false;
            // Without decimals, a d too close to a whole number cannot be stepped with certainty,
            // so the fast path gives up.
            if (!(std::fabs(magnitude - std::round(magnitude)) > dError)) return false;
            d = std::copysign(c.percentStep == PercentStep::Ceil ? std::ceil(magnitude) : std::floor(magnitude), d);
            dError = 0;
        }
        // The curve is continuous: an error in d moves the score by at most its steepest slope times it.
        double steepest = 0, size = std::fabs(d);
        if (c.curve == ScoreCurve::Curve) {
            const std::vector<std::vector<double>>& points = *s.points;
            if (points.empty()) return false;
            // The steepest slope, over the end slopes and every segment, bounds how far an error
            // in d can move the score.
            steepest = std::max(std::fabs(s.leftSlope), std::fabs(s.rightSlope));
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (points[i].size() < 2) return false;
                size += std::fabs(points[i][0]) + std::fabs(points[i][1]);
                if (i > 0) {
                    const double run = points[i][0] - points[i - 1][0];
                    // Breakpoints that do not increase give a zero or negative run, which would
                    // break the slope bound.
                    if (!(run > 0)) return false;  // equal breakpoints: the exact path decides
                    steepest = std::max(steepest, std::fabs((points[i][1] - points[i - 1][1]) / run));
                }
            }
            const std::vector<double>& first = points.front();
            const std::vector<double>& last = points.back();
            if (d <= first[0]) {
                score = first[1] + s.leftSlope * (d - first[0]);
            } else if (d >= last[0]) {
                score = last[1] + s.rightSlope * (d - last[0]);
            } else {
                std::size_t i = 1;
                while (d > points[i][0]) ++i;
                const std::vector<double>& left = points[i - 1];
                const std::vector<double>& right = points[i];
                score = left[1] + (right[1] - left[1]) * (d - left[0]) / (right[0] - left[0]);
            }
            size *= 1 + steepest;
        } else {
            steepest = std::max(std::fabs(s.aboveDeduction), std::fabs(s.belowDeduction));
            if (d > 0) score = s.fullScore - cappedQuickly(s.aboveDeduction * d, s.maxAboveDeduction);
            else if (d < 0) score = s.fullScore - cappedQuickly(s.belowDeduction * -d, s.maxBelowDeduction);
            else score = s.fullScore;
            size = std::fabs(s.fullScore) + steepest * size;
        }
        // The bound adds the deviation error carried through the curve to a share of every
        // magnitude the arithmetic touched.
        error = steepest * dError + kSlack * (size + std::fabs(score) + 1);
    }
    if (!std::isnan(s.minScore) && score < s.minScore) score = s.minScore;
    if (!std::isnan(s.maxScore) && score > s.maxScore) score = s.maxScore;
    // Infinity or NaN, for example from a zero price or base price, ends the fast path.
    if (!std::isfinite(score) || !std::isfinite(error)) return false;
    const double scale = kPowers[c.scoreDecimals];
    double whole = 0;
    // units is the rounded score counted in steps of 10^-scoreDecimals; for example, 92.35 with
    // two decimals gives 9235.
    if (!roundQuickly(score * scale, (error + kSlack * (std::fabs(score) + 1)) * scale, whole)) return false;
    units = static_cast<std::int64_t>(whole);
    return true;
}

double curveScore(double price, double basePrice, const CurveSettings& settings) {
    ExactCurve curve;
    loadExactCurve(settings, curve);
    // A broken-line curve with no breakpoints gives NaN instead of a score.
    if (curve.curve == ScoreCurve::Curve && curve.points.empty()) return kNoValue;
    return curveScore(ExactNumber::ofDouble(price), ExactNumber::ofDouble(basePrice), curve).toDouble();
}

}  // namespace bidsim::evaluation
