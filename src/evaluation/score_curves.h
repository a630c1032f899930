#pragma once

#include <span>
#include <vector>

#include "evaluation/method_program.h"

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

// The deviation d = 100 (P - D) / D as the curve uses it: taken to 9
// decimals, rounded to the deviation decimals, then stepped to whole per cents.
double steppedDeviation(double price, double basePrice, const CurveSettings& settings);

// The score of a price against the base price D, clamped and rounded half up
// to the score decimals. Not finite when the arithmetic overflows.
double curveScore(double price, double basePrice, const CurveSettings& settings);

}  // namespace bidsim::evaluation
