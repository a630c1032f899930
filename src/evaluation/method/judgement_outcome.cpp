/*
 * Turns a finished Judgement into the figure texts, score texts and messages of an
 * EvaluationOutcome. writeJudgement writes each figure only once the judgement's reached stage
 * shows it was computed, then the score text of every scored bid, then the award. Only after all
 * of that does it act on the way the run ended, so a run that stops with a message or an exception
 * still leaves what it decided in the outcome. An out-of-range end goes through failOutOfRange,
 * which turns the figure kind or value slot into the name that requireFinite reports.
 */
#include "evaluation/method/judgement_outcome.h"

#include <cmath>
#include <string>

#include "evaluation/method/finite_figure.h"
#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

namespace {

// Queues a message with the question icon under the prompt caption; the end where the floor left
// no bid uses it.
void askToCorrect(EvaluationOutcome& outcome, std::string message) {
    outcome.messages.push_back({std::move(message), std::string(kPromptCaption), MessageIcon::Question});
}

// Reports an overflowed figure by handing an infinite value and the figure's name to
// requireFinite, which throws, so each named kind stops in its own case. A RangeFigure::Figure
// finds its name by slot: value slots hold the parameters first, so slot minus the parameter count
// indexes figureNames, and a negative slot stands for the method's range.
[[noreturn]] void failOutOfRange(RangeFigure figure, const MethodProgram& program, int slot) {
    switch (figure) {
    case RangeFigure::UpperLimit: requireFinite(HUGE_VAL, "商务标最高限价"); break;
    case RangeFigure::WarningValue: requireFinite(HUGE_VAL, "成本警戒值"); break;
    case RangeFigure::BasePrice: requireFinite(HUGE_VAL, "评标基准价"); break;
    case RangeFigure::Score: requireFinite(HUGE_VAL, "商务标得分"); break;
    case RangeFigure::Figure: break;
    }
    const std::size_t figureIndex = static_cast<std::size_t>(slot) - program.parameters.size();
    requireFinite(HUGE_VAL, slot < 0 ? "评标办法的区间" : program.figureNames[figureIndex]);
    throw EvaluationError("");  // not reached: requireFinite throws
}

// The score text a row receives: the standard run writes a price equal to the
// base price as "100" and the others in the score format; a method writes
// its rounded score with its decimals.
std::string scoreText(const Judgement& j, const BidInput& bid, std::size_t row, const std::string& scoreFormat) {
    // Example: with a base price of 1,000,000, a bid of exactly 1,000,000 shows "100" whatever the
    // score format would write. Other standard scores are written from the raw score, not the
    // read-back one, so the format rounds each of them once.
    if (j.standardScores) return bid.price == j.basePrice ? "100" : formatScoreIn(scoreFormat, j.rawScores[row]);
    return formatScore(j.scores[row], j.scoreDecimals);
}

}  // namespace

RunEnd writeJudgement(const Judgement& j, std::span<const BidInput> bids, std::span<const int> rows,
                      const std::string& scoreFormat, const MethodProgram& program, EvaluationOutcome& outcome,
                      bool withFigures) {
    Results& results = outcome.results;
    // The limit stage writes the valid count after the limit; if the floor stage was also reached,
    // the next lines overwrite it with the count after the floor.
    if (withFigures && j.reached >= JudgementStage::Limit) {
        results.upperLimit = formatMoney(j.upperLimit);
        results.validCount = std::to_string(j.validAfterLimit);
    }
    // The warning value follows its own flag rather than a stage, because only methods with the
    // standard floor compute one.
    if (withFigures && j.hasWarningValue) results.warningValue = formatMoney(j.warningValue);
    if (withFigures && j.reached >= JudgementStage::Floor) results.validCount = std::to_string(j.validCount);
    if (withFigures && j.reached >= JudgementStage::Base) results.basePrice = formatMoney(j.basePrice);
    // rows maps each bid index to its sheet row; only bids with a score get a text, so unscored
    // rows keep what they already had.
    for (std::size_t i = 0; i < bids.size(); ++i)
        if (j.scored[i]) outcome.rows[static_cast<std::size_t>(rows[i])].score = scoreText(j, bids[i], i, scoreFormat);
    if (j.reached >= JudgementStage::Award) {
        results.awardCaption = j.highestScoreAward ? kHighestScoreCaption : kLowestPriceCaption;
        results.awardFigure = formatGeneral(j.awardFigure);
    }

    // Completed, too few bid rows and a blank price fall through to the second-place count; every
    // other end returns Ended or throws here.
    switch (j.end) {
    case JudgementEnd::Completed:
    case JudgementEnd::TooFewBidRows:
    case JudgementEnd::BlankPrice: break;
    case JudgementEnd::TooFewValid:
        outcome.messages.push_back({"有效标个数不能小于3家", std::string(kApplicationTitle), MessageIcon::None});
        return RunEnd::Ended;
    case JudgementEnd::NoneAboveWarning:
        askToCorrect(outcome, "低于成本警戒值后已无有效标，无法确定评标基准价");
        return RunEnd::Ended;
    case JudgementEnd::NoValidBid:
        outcome.messages.push_back(
            {"没有有效投标，无法计算评标基准价。", std::string(kPromptCaption), MessageIcon::Information});
        return RunEnd::Ended;
    // failOutOfRange never returns, so this case needs no break.
    case JudgementEnd::OutOfRange: failOutOfRange(j.outOfRange, program, j.outOfRangeSlot);
    case JudgementEnd::RuleShortfall:
        throw EvaluationError(averagingShortfall(j.shortfall.use, j.shortfall.rule, j.shortfall.count));
    case JudgementEnd::BasePriceZero: throw EvaluationError("评标基准价为0，无法计算商务标得分");
    case JudgementEnd::HighestScoreZero:
        outcome.messages.push_back(
            {"商务标最高得分都为0,无法进行评标", std::string(kPromptCaption), MessageIcon::Information});
        return RunEnd::Ended;
    }
    // Only the standard award can count more than one second place, since orderedAward sets
    // secondCount to 1 at most.
    if (j.secondCount > 1) {
        outcome.messages.push_back({"\"第二中标候选人\"共：" + std::to_string(j.secondCount) +
                                        "家,可能需要由评标委会投标决定!",
                                    std::string(kPromptCaption), MessageIcon::Information});
    }
    return RunEnd::Completed;
}

}  // namespace bidsim::evaluation
