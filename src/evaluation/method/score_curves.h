#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "evaluation/method/exact_number.h"
#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// The settings of a score curve, read from a method's parameters. Optional
// caps and bounds are NaN when absent.
struct CurveSettings {
    ScoreCurve curve = ScoreCurve::TwoSlope;
    double fullScore = 100;
    double aboveDeduction = 1;
    double belowDeduction = 0.5;
    double maxAboveDeduction = kNoValue;
    double maxBelowDeduction = kNoValue;
    const std::vector<std::vector<double>>* points = nullptr;  // [d, score] in order of d
    double leftSlope = 0;
    double rightSlope = 0;
    double minScore = 0;
    double maxScore = kNoValue;
    PercentStep percentStep = PercentStep::Linear;
    double deviationDecimals = kNoValue;
    double scoreDecimals = 2;
};

// The same settings as exact numbers, as a run computes with them; an
// optional value left out is ExactNumber::absent().
struct ExactCurve {
    ScoreCurve curve = ScoreCurve::TwoSlope;
    ExactNumber fullScore, aboveDeduction, belowDeduction, maxAboveDeduction, maxBelowDeduction;
    ExactNumber leftSlope, rightSlope, minScore, maxScore;
    std::vector<std::pair<ExactNumber, ExactNumber>> points;  // [d, score] in order of d
    PercentStep percentStep = PercentStep::Linear;
    int deviationDecimals = -1;  // none
    int scoreDecimals = 2;
};

// A count of decimals from 0 to 9 as a curve reads it; NaN reads as `none`.
int curveDecimals(double value, int none);

// The exact settings of `settings` (the points too), into `out` so that its buffers are reused.
void loadExactCurve(const CurveSettings& settings, ExactCurve& out);

// The deviation d = 100 (P - D) / D as the curve uses it: rounded half up to
// the deviation decimals, then stepped to whole per cents.
ExactNumber steppedDeviation(const ExactNumber& price, const ExactNumber& basePrice, const ExactCurve& curve);

// The score of a price against the base price D, clamped and rounded half up
// to the score decimals. Throws ExactRangeError when a figure leaves the range.
ExactNumber curveScore(const ExactNumber& price, const ExactNumber& basePrice, const ExactCurve& curve);

// The score curveScore gives, as a count of 10^-scoreDecimals, computed in
// binary arithmetic when no decision of the curve (deviation rounding, whole
// per-cent steps, the final half-up rounding) lies within a wide bound of the
// binary error of that computation; false when the exact path must decide.
// `settings` and `curve` hold the same values; price and base are the nearest
// doubles of the exact figures.
bool quickCurveScore(double price, double basePrice, const CurveSettings& settings, const ExactCurve& curve,
                     std::int64_t& units);

// The same from doubles read as the decimals they stand for, as the nearest double.
double curveScore(double price, double basePrice, const CurveSettings& settings);

}  // namespace bidsim::evaluation
