// The score step: the standard run's score or a score curve, for every valid bid in row order.
#include <cmath>

#include "evaluation/judgement.h"
#include "evaluation/score_curves.h"
#include "evaluation/scoring.h"

namespace bidsim::evaluation {

// Scores the bids of sets_[0] in row order. The standard style goes to standardScore; every other
// style copies its curve settings from the step and calls curveScore once per bid.
bool Judge::score(const MethodStep& step) {
    if (step.scoreStyle == ScoreStyle::Standard) return standardScore(step);
    const double base = j_.basePrice;
    CurveSettings s;
    s.curve = static_cast<ScoreCurve>(word(step.curve));
    // A zero base price ends the run for every curve but Ratio, so only a Ratio curve is scored
    // against a zero base.
    if (base == 0 && s.curve != ScoreCurve::Ratio) return end(JudgementEnd::BasePriceZero);
    s.fullScore = value(step.fullScore);
    s.aboveDeduction = value(step.aboveDeduction);
    s.belowDeduction = value(step.belowDeduction);
    s.maxAboveDeduction = value(step.maxAboveDeduction);
    s.maxBelowDeduction = value(step.maxBelowDeduction);
    // A negative table index leaves points as CurveSettings sets it; a Curve step then meets the
    // check below.
    if (step.table >= 0) s.points = &values_->tables[static_cast<std::size_t>(step.table)];
    s.leftSlope = value(step.leftSlope);
    s.rightSlope = value(step.rightSlope);
    s.minScore = value(step.minScore);
    s.maxScore = value(step.maxScore);
    s.percentStep = static_cast<PercentStep>(word(step.percentStep));
    s.deviationDecimals = value(step.deviationDecimals);
    s.scoreDecimals = value(step.scoreDecimals);
    // Only the judgement's decimals are clamped, and s keeps the step's value: 0 to 9 is used as
    // it stands, while 12 or a negative value gives 2.
    j_.scoreDecimals = s.scoreDecimals >= 0 && s.scoreDecimals <= 9 ? static_cast<int>(s.scoreDecimals) : 2;
    // The Curve style needs a point table with at least one point; without one the run ends as if
    // no bid were valid.
    if (s.curve == ScoreCurve::Curve && (s.points == nullptr || s.points->empty())) return end(JudgementEnd::NoValidBid);
    for (int i : sets_[0]) {
        const auto row = static_cast<std::size_t>(i);
        const double score = curveScore(bids_[row].price, base, s);
        // The loop stops at the first non-finite score, so the bids before it keep their stored
        // scores and the flag set below.
        if (!std::isfinite(score)) return outOfRange(RangeFigure::Score);
        // Curve scores are stored unchanged as both the raw and the shown score.
        j_.rawScores[row] = j_.scores[row] = score;
        j_.scored[row] = 1;
    }
    j_.reached = JudgementStage::Scores;
    return true;
}

// Under the highest-score award only. A price equal to the base price is not
// computed: its score is 100. The run stops at the first score that
// overflows; the scores above it stay.
bool Judge::standardScore(const MethodStep& step) {
    j_.standardScores = true;
    j_.highestScoreAward = static_cast<StandardAward>(word(step.award)) == StandardAward::HighestScore;
    // Any other award returns true with standardScores set and no bid scored, and reached is left
    // as it was.
    if (!j_.highestScoreAward) return true;
    const double base = j_.basePrice;
    if (base == 0) return end(JudgementEnd::BasePriceZero);
    const double below = value(step.belowDeduction);
    const double above = value(step.aboveDeduction);
    const ScoreReadBack& readBack = *inputs_->scoreReadBack;
    for (int i : sets_[0]) {
        const auto row = static_cast<std::size_t>(i);
        const double price = bids_[row].price;
        if (price == base) {
            j_.rawScores[row] = j_.scores[row] = 100.0;
        } else {
            const double score = scoreFor(price, base, below, above);
            if (!std::isfinite(score)) return outOfRange(RangeFigure::Score);
            j_.rawScores[row] = score;
            // The raw score is kept as computed, while the shown score goes through the input's
            // read-back function.
            j_.scores[row] = readBack(score);
        }
        j_.scored[row] = 1;
    }
    j_.reached = JudgementStage::Scores;
    return true;
}

}  // namespace bidsim::evaluation
