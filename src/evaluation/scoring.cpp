#include "evaluation/scoring.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "evaluation/averaging.h"
#include "evaluation/finite_figure.h"
#include "evaluation/numbers.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_rows.h"

namespace bidsim::evaluation {

namespace {

// Gives every valid bid its score and returns the scores as they read back
// from their texts.
std::vector<double> giveScores(const ValidBids& bids, const Parameters& parameters, const std::string& scoreFormat,
                               double basePrice, EvaluationOutcome& outcome) {
    if (basePrice == 0) throw EvaluationError("评标基准价为0，无法计算商务标得分");
    const double belowDeduction = readNumber(parameters.belowDeduction);
    const double aboveDeduction = readNumber(parameters.aboveDeduction);
    std::vector<double> readBack;
    readBack.reserve(bids.rows.size());
    for (std::size_t i = 0; i < bids.rows.size(); ++i) {
        const double price = bids.prices[i];
        std::string text = "100";
        if (price != basePrice) {
            const double score = requireFinite(scoreFor(price, basePrice, belowDeduction, aboveDeduction), "商务标得分");
            text = formatScoreIn(scoreFormat, score);
        }
        readBack.push_back(readNumber(text));
        outcome.rows[static_cast<std::size_t>(bids.rows[i])].score = std::move(text);
    }
    return readBack;
}

// Names the candidates: a row whose value equals the first value becomes first
// winning candidate; one whose value equals the second value then becomes
// second winning candidate, also in place of first. Returns how many rows were
// named second.
int nameCandidates(std::span<const int> rows, std::span<const double> values, double first,
                   std::optional<double> second, EvaluationOutcome& outcome) {
    int secondCount = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowVerdict& verdict = outcome.rows[static_cast<std::size_t>(rows[i])].verdict;
        if (values[i] == first) verdict = RowVerdict::First;
        if (second && values[i] == *second) {
            verdict = RowVerdict::Second;
            ++secondCount;
        }
    }
    return secondCount;
}

void reportSharedSecondPlace(int secondCount, EvaluationOutcome& outcome) {
    if (secondCount <= 1) return;
    outcome.messages.push_back({"\"第二中标候选人\"共：" + std::to_string(secondCount) + "家,可能需要由评标委会投标决定!",
                                std::string(kPromptCaption), MessageIcon::Information});
}

}  // namespace

double scoreFor(double price, double basePrice, double belowDeduction, double aboveDeduction) {
    if (price < basePrice) {
        const double distance = (basePrice - price) / basePrice * 100;
        return 100 - belowDeduction * distance;
    }
    const double distance = (price - basePrice) / basePrice * 100;
    return 100 - aboveDeduction * distance;
}

ValidBids validBidsOf(const grid::Grid& sheet) {
    ValidBids bids;
    bids.rows = rowsMarked(sheet, kMarkValid);
    bids.prices = numbersIn(sheet, kPriceColumn, bids.rows);
    return bids;
}

AwardEnd scoreAndAward(const ValidBids& bids, const Parameters& parameters, double basePrice,
                       EvaluationOutcome& outcome) {
    Results& results = outcome.results;
    const bool highestScore = parameters.awardRule == AwardRule::HighestScore;
    // The award list: the scores as they read back from their texts, or the prices.
    const std::vector<double> values =
        highestScore ? giveScores(bids, parameters, results.lastScoreFormat, basePrice, outcome) : bids.prices;
    if (values.empty()) return AwardEnd::RunGoesOn;
    const SortedEnds ends = sortedEndsOf(values);
    results.awardCaption = highestScore ? kHighestScoreCaption : kLowestPriceCaption;
    results.awardFigure = formatGeneral(highestScore ? ends.highest : ends.lowest);

    if (highestScore && results.awardFigure == "0") {
        outcome.messages.push_back(
            {"商务标最高得分都为0,无法进行评标", std::string(kPromptCaption), MessageIcon::Information});
        return AwardEnd::RunEnds;
    }

    // The first value is the award figure as written; the second the entry next
    // to the best one in the sorted list, so bids sharing the best value share
    // the second place too.
    const double first = readNumber(results.awardFigure);
    std::optional<double> second;
    if (values.size() > 1) second = highestScore ? ends.secondHighest : ends.secondLowest;
    reportSharedSecondPlace(nameCandidates(bids.rows, values, first, second, outcome), outcome);
    return AwardEnd::RunGoesOn;
}

}  // namespace bidsim::evaluation
