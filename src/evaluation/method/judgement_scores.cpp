// The score step: the standard run's score or a score curve, for every valid bid in row order.
#include <cmath>

#include "evaluation/method/judgement.h"
#include "evaluation/method/score_curves.h"
#include "evaluation/method/scoring.h"

namespace bidsim::evaluation {

namespace {

// 10 to the power k by repeated multiplication: k = 2 gives 100, the unit that two-decimal scores
// are counted in, and k = 0 gives 1.
std::int64_t power10(int k) {
    std::int64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

}  // namespace

// Binary curve scoring reads every curve setting from the step's value references, then scores
// each bid of the valid set sets_[0] with curveScore. A zero base price ends the run unless the
// curve is Ratio, and a Curve with no table points ends as NoValidBid. The standard style and
// decimal methods branch off before any of this.
bool Judge::score(const MethodStep& step) {
    if (step.scoreStyle == ScoreStyle::Standard) return standardScore(step);
    if (decimal()) return scoreExactly(step);
    const double base = j_.basePrice;
    CurveSettings s;
    s.curve = static_cast<ScoreCurve>(word(step.curve));
    if (base == 0 && s.curve != ScoreCurve::Ratio) return end(JudgementEnd::BasePriceZero);
    s.fullScore = value(step.fullScore);
    s.aboveDeduction = value(step.aboveDeduction);
    s.belowDeduction = value(step.belowDeduction);
    s.maxAboveDeduction = value(step.maxAboveDeduction);
    s.maxBelowDeduction = value(step.maxBelowDeduction);
    if (step.table >= 0) s.points = &values_->tables[static_cast<std::size_t>(step.table)];
    s.leftSlope = value(step.leftSlope);
    s.rightSlope = value(step.rightSlope);
    s.minScore = value(step.minScore);
    s.maxScore = value(step.maxScore);
    s.percentStep = static_cast<PercentStep>(word(step.percentStep));
    s.deviationDecimals = value(step.deviationDecimals);
    s.scoreDecimals = value(step.scoreDecimals);
    // Shown decimals outside 0 to 9 fall back to 2: 3 gives 3, while -1 or 12 give 2, and a
    // fraction such as 2.5 is cut to 2.
    j_.scoreDecimals = s.scoreDecimals >= 0 && s.scoreDecimals <= 9 ? static_cast<int>(s.scoreDecimals) : 2;
    if (s.curve == ScoreCurve::Curve && (s.points == nullptr || s.points->empty())) return end(JudgementEnd::NoValidBid);
    for (int i : sets_[0]) {
        const auto row = static_cast<std::size_t>(i);
        const double score = curveScore(bids_[row].price, base, s);
        // An infinite or NaN score ends the run as out of range; the scores already written for
        // earlier rows stay.
        if (!std::isfinite(score)) return outOfRange(RangeFigure::Score);
        // Raw and shown scores are the same curve result here; only the standard style keeps them
        // apart.
        j_.rawScores[row] = j_.scores[row] = score;
        j_.scored[row] = 1;
    }
    j_.reached = JudgementStage::Scores;
    return true;
}

// The curve in exact arithmetic; the scores shown are the nearest doubles of the rounded scores.
bool Judge::scoreExactly(const MethodStep& step) {
    // The exact base is the base slot's exact figure when the program has a base slot, and
    // otherwise the double base price taken as it stands.
    const ExactNumber base =
        program_.baseSlot >= 0 ? exact_[static_cast<std::size_t>(program_.baseSlot)] : ExactNumber::ofDouble(j_.basePrice);
    ExactCurve& c = curve_;
    c.curve = static_cast<ScoreCurve>(word(step.curve));
    if (base.sign() == 0 && c.curve != ScoreCurve::Ratio) return end(JudgementEnd::BasePriceZero);
    c.fullScore = exactValue(step.fullScore);
    c.aboveDeduction = exactValue(step.aboveDeduction);
    c.belowDeduction = exactValue(step.belowDeduction);
    c.maxAboveDeduction = exactValue(step.maxAboveDeduction);
    c.maxBelowDeduction = exactValue(step.maxBelowDeduction);
    c.leftSlope = exactValue(step.leftSlope);
    c.rightSlope = exactValue(step.rightSlope);
    c.minScore = exactValue(step.minScore);
    c.maxScore = exactValue(step.maxScore);
    // curve_ is kept across runs, so its points are cleared before the table is loaded; table rows
    // with fewer than two entries are skipped.
    c.points.clear();
    if (step.table >= 0)
        for (const std::vector<double>& point : values_->tables[static_cast<std::size_t>(step.table)])
            if (point.size() >= 2) c.points.emplace_back(ExactNumber::ofDouble(point[0]), ExactNumber::ofDouble(point[1]));
    c.percentStep = static_cast<PercentStep>(word(step.percentStep));
    c.deviationDecimals = curveDecimals(value(step.deviationDecimals), -1);
    const double scoreDecimals = value(step.scoreDecimals);
    c.scoreDecimals = curveDecimals(scoreDecimals, 2);
    j_.scoreDecimals = scoreDecimals >= 0 && scoreDecimals <= 9 ? static_cast<int>(scoreDecimals) : 2;
    if (c.curve == ScoreCurve::Curve && c.points.empty()) return end(JudgementEnd::NoValidBid);
    // The same values as doubles, for the scores binary arithmetic decides beyond doubt.
    CurveSettings& s = curveDoubles_;
    s.curve = c.curve;
    s.fullScore = value(step.fullScore);
    s.aboveDeduction = value(step.aboveDeduction);
    s.belowDeduction = value(step.belowDeduction);
    s.maxAboveDeduction = value(step.maxAboveDeduction);
    s.maxBelowDeduction = value(step.maxBelowDeduction);
    s.points = step.table >= 0 ? &values_->tables[static_cast<std::size_t>(step.table)] : nullptr;
    s.leftSlope = value(step.leftSlope);
    s.rightSlope = value(step.rightSlope);
    s.minScore = value(step.minScore);
    s.maxScore = value(step.maxScore);
    // Scores are counted in units of 10 to the minus decimals: with two decimals, a quick result
    // of 8735 units is exactly 8735/100, shown as 87.35.
    const std::int64_t unit = power10(c.scoreDecimals);
    const double unitDouble = static_cast<double>(unit);
    exactScores_.resize(bids_.size());
    // scoredExactly_ makes orderedAward compare exactScores_ instead of the doubles.
    scoredExactly_ = true;
    for (int i : sets_[0]) {
        const auto row = static_cast<std::size_t>(i);
        std::int64_t units = 0;
        // When quickCurveScore returns true, it gives the rounded score as a whole count of units
        // from the double settings; otherwise the score is computed from the exact price and the
        // exact base.
        if (quickCurveScore(bids_[row].price, j_.basePrice, s, c, units)) {
            exactScores_[row] = ExactNumber::fraction(units, unit);
            j_.rawScores[row] = j_.scores[row] = static_cast<double>(units) / unitDouble;
        } else {
            const ExactNumber score = curveScore(exactPrices_[row], base, c);
            exactScores_[row] = score;
            j_.rawScores[row] = j_.scores[row] = score.toDouble();
        }
        j_.scored[row] = 1;
    }
    j_.reached = JudgementStage::Scores;
    return true;
}

// Under the highest-score award only. A price equal to the base price is not
// computed: its score is 100. The run stops at the first score that
// overflows; the scores above it stay.
bool Judge::standardScore(const MethodStep& step) {
    // Set before the award check, so even the lowest-price award, which computes no scores, is
    // marked as the standard run; highestScoreAward also tells standardAward which figure to award
    // on.
    j_.standardScores = true;
    j_.highestScoreAward = static_cast<StandardAward>(word(step.award)) == StandardAward::HighestScore;
    if (!j_.highestScoreAward) return true;
    const double base = j_.basePrice;
    if (base == 0) return end(JudgementEnd::BasePriceZero);
    const double below = value(step.belowDeduction);
    const double above = value(step.aboveDeduction);
    const ScoreReadBack& readBack = *inputs_->scoreReadBack;
    for (int i : sets_[0]) {
        const auto row = static_cast<std::size_t>(i);
        const double price = bids_[row].price;
        // A price equal to the base takes 100 as both its raw and its shown score, without calling
        // scoreFor.
        if (price == base) {
            j_.rawScores[row] = j_.scores[row] = 100.0;
        } else {
            const double score = scoreFor(price, base, below, above);
            if (!std::isfinite(score)) return outOfRange(RangeFigure::Score);
            j_.rawScores[row] = score;
            // The raw score is kept for the score text; the shown score is what the score format
            // reads back, and standardAward compares those shown scores.
            j_.scores[row] = readBack(score);
        }
        j_.scored[row] = 1;
    }
    j_.reached = JudgementStage::Scores;
    return true;
}

}  // namespace bidsim::evaluation
