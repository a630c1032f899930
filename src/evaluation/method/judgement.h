#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "evaluation/method/averaging.h"
#include "evaluation/method/exact_number.h"
#include "evaluation/method/method_program.h"
#include "evaluation/row_verdict.h"
#include "evaluation/method/score_curves.h"
#include "evaluation/method/score_read_back.h"

namespace bidsim::evaluation {

// One bid row as the judgement reads it.
struct BidInput {
    double price = 0.0;
    bool blank = false;        // no price: the run ends at this row
    bool userInvalid = false;  // invalidated by the user: never judged
    // Written in the general form the price reads back unchanged. False is
    // always safe: the figure then goes through its text.
    bool generalFormExact = false;
};

// The project's figures every method reads.
struct RunInputs {
    double referencePrice = 0.0;
    double limitReduction = 0.0;
    double warningFactor = 1.0;  // 1 - warning reduction / 100
    double warningReduction = 0.0;  // the per cent itself, for the methods that decide as decimals
    int warningRule = 0;
    const ScoreReadBack* scoreReadBack = nullptr;  // the standard score's rounding
};

enum class JudgementEnd : std::uint8_t {
    Completed,
    TooFewBidRows,     // fewer than 3 bid rows
    BlankPrice,        // at `blankIndex`
    TooFewValid,       // fewer than the method's minimum under the upper limit
    NoneAboveWarning,  // the standard run's floor left no bid
    NoValidBid,        // no bid left valid, or an empty set with nothing in its place
    OutOfRange,        // `outOfRange` overflowed
    RuleShortfall,     // an averaging rule had too few bids (`shortfall`)
    BasePriceZero,     // a score needs a base price other than 0
    HighestScoreZero,  // the standard award: every score is 0
};

enum class RangeFigure : std::uint8_t { UpperLimit, WarningValue, BasePrice, Score, Figure };

struct RuleShortfall {
    int rule = 0;
    RuleUse use = RuleUse::BasePrice;
    std::size_t count = 0;
};

// How far the run went: a figure is set once the stage that computes it is passed.
enum class JudgementStage : std::uint8_t { Started, Limit, Floor, Base, Scores, Award };

// The judgement of one run, by bid (index 0 = the first bid row).
struct Judgement {
    JudgementEnd end = JudgementEnd::Completed;
    JudgementStage reached = JudgementStage::Started;
    std::size_t blankIndex = 0;
    RangeFigure outOfRange = RangeFigure::Figure;
    int outOfRangeSlot = -1;
    RuleShortfall shortfall;

    std::vector<RowVerdict> verdicts;
    std::vector<double> rawScores;  // the score as computed
    std::vector<double> scores;     // the score as it stands (read back, or rounded)
    std::vector<char> scored;
    std::vector<char> averaged;     // took part in the method's average
    bool averages = false;          // the method has an average at all
    bool standardScores = false;    // scored as the standard run, read back through the score format
    int scoreDecimals = 2;          // a method's score decimals

    std::size_t validAfterLimit = 0;
    std::size_t validCount = 0;
    double upperLimit = 0.0;
    double floorRatio = 0.0;  // the per cent of the upper limit below which bids are invalid, under a ratio floor
    double warningValue = 0.0;  // when the method has the standard floor
    bool hasWarningValue = false;
    double basePrice = 0.0;
    double awardFigure = 0.0;  // standard award: the highest score or the lowest price
    bool highestScoreAward = true;
    int secondCount = 0;
    std::vector<double> values;  // parameters and figures by slot
};

// Runs a method over bids. One per thread: it keeps its buffers, so a run
// allocates nothing once they have grown to the number of bids.
class Judge {
public:
    explicit Judge(const MethodProgram& program);

    const Judgement& run(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values);

    // Runs in which only bid `varying` changes its price: prepare() judges
    // everything that does not depend on it, rerun() the rest with its price
    // as `bids` then holds it. The same judgement as run() gives.
    void prepare(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values,
                 std::size_t varying);
    const Judgement& rerun();

    // Only the score and award steps, over bids that are all valid, with the base price given.
    const Judgement& scoreAndAward(std::span<const BidInput> bids, double basePrice, const RunInputs& inputs,
                                   const MethodValues& values);

    const MethodProgram& program() const { return program_; }

    // The last run's judgement, moved out, for a caller that keeps it: the
    // next run grows the buffers again.
    Judgement takeJudgement() { return std::move(j_); }

    // Whether runs also mark the bids the standard run's averaging rule took
    // part in; the strategy, which reads only its own row, leaves it off.
    void setDetailed(bool detailed) { detailed_ = detailed; }

private:
    void begin(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values);
    bool runSteps(bool fromScores);
    bool start(std::span<const BidInput> bids, const RunInputs& inputs, const MethodValues& values);
    bool upperLimit(const MethodStep& step, std::size_t skip);
    bool isAbove(std::size_t bid) const;
    bool validity(const MethodStep& step);
    bool trim(const MethodStep& step);
    bool statistic(const MethodStep& step);
    bool compose(const MethodStep& step);
    bool score(const MethodStep& step);
    bool award(const MethodStep& step);
    bool standardScore(const MethodStep& step);
    bool standardAward();
    bool orderedAward(const MethodStep& step);
    void markStandardAverage(const std::vector<int>& set, int rule);

    double value(const ValueRef& ref) const;
    int word(const ValueRef& ref) const;
    double evaluate(const Expression& expression);
    bool decimal() const { return program_.decimalArithmetic; }

    // The decimal methods decide with exact numbers and show their nearest doubles.
    void loadExact(bool convert);
    ExactNumber exactValue(const ValueRef& ref) const;
    ExactNumber evaluateExactly(const Expression& expression);
    void setFigure(int slot, const ExactNumber& figure);
    int comparePrice(std::size_t bid, const ExactNumber& figure, double nearest) const;
    bool validityExactly(const MethodStep& step);
    void keepMarked(const std::vector<int>& from, std::vector<int>& into);
    bool trimWindowExactly(const MethodStep& step);
    bool trimSeriesExactly(const MethodStep& step);
    bool statisticExactly(const MethodStep& step);
    bool composeExactly(const MethodStep& step);
    bool scoreExactly(const MethodStep& step);
    // Runs `steps` and turns an exact figure out of range into the run's out-of-range end.
    template <class Steps>
    bool guarded(Steps steps);
    void sortByPrice(std::vector<int>& set);
    bool end(JudgementEnd how);
    bool outOfRange(RangeFigure figure, int slot = -1);

    const MethodProgram& program_;
    std::span<const BidInput> bids_;
    const RunInputs* inputs_ = nullptr;
    const MethodValues* values_ = nullptr;
    bool detailed_ = true;
    double limit_ = 0.0;
    bool atOrAbove_ = false;
    // A prepared run.
    bool prepared_ = false;
    bool preparedEnds_ = false;
    std::size_t varying_ = 0;
    std::size_t varyingSlot_ = 0;
    std::vector<RowVerdict> preparedVerdicts_;
    std::vector<int> preparedValid_;
    Judgement j_;
    std::vector<std::vector<int>> sets_;  // bid indexes in row order
    std::vector<int> sorted_;
    std::vector<std::pair<double, int>> sortKeys_;
    std::vector<double> prices_;
    std::vector<double> stack_;
    std::vector<char> keep_;
    // Exact figures of a decimal method: the prices by bid, the parameters as
    // the values give them, the value slots, and what the steps work on.
    std::vector<ExactNumber> exactPrices_;
    std::vector<ExactNumber> exactParameters_;
    ExactNumber exactReference_;
    std::vector<ExactNumber> exact_;
    std::vector<ExactNumber> exactStack_;
    std::vector<ExactNumber> exactWork_;
    std::vector<ExactNumber> exactScores_;
    ExactNumber exactLimit_;
    bool scoredExactly_ = false;  // exactScores_ hold this run's scores
    ExactCurve curve_;
    CurveSettings curveDoubles_;
    // The figure an exact overflow is reported as.
    RangeFigure rangeFigure_ = RangeFigure::Figure;
    int rangeSlot_ = -1;
};

}  // namespace bidsim::evaluation
