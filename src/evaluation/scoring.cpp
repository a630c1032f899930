/*
 * Holds the scoring end of a standard-method run. validBidsOf collects the rows whose hidden mark
 * is the valid one, together with their prices. scoreAndAward passes those prices to the standard
 * method's judge and copies its first and second verdicts back to the sheet rows. It then lets
 * writeJudgement write the outcome and reports whether the run ended.
 */
#include "evaluation/scoring.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "evaluation/judgement.h"
#include "evaluation/judgement_outcome.h"
#include "evaluation/sheet.h"
#include "evaluation/standard_method.h"
#include "evaluation/sheet_rows.h"

namespace bidsim::evaluation {


double scoreFor(double price, double basePrice, double belowDeduction, double aboveDeduction) {
    // Example: base 1000, price 950 and below-deduction 0.5 give a distance of 5 and a score of
    // 97.5. A price of 1030 with above-deduction 1 gives 97.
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
    // The prices are read for the same rows, in the same order, so prices[i] belongs to rows[i].
    bids.prices = numbersIn(sheet, kPriceColumn, bids.rows);
    return bids;
}

AwardEnd scoreAndAward(const ValidBids& bids, const Parameters& parameters, double basePrice,
                       EvaluationOutcome& outcome, std::vector<double>& scores) {
    std::vector<BidInput> inputs(bids.prices.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i].price = bids.prices[i];
    const ScoreReadBack readBack(outcome.results.lastScoreFormat);
    RunInputs runInputs = runInputsOf(parameters);
    // The read-back object is local, so it has to live until the judge call below, which it does.
    runInputs.scoreReadBack = &readBack;
    Judge judge(standardMethod());
    const Judgement& j = judge.scoreAndAward(inputs, basePrice, runInputs, standardValuesOf(parameters));
    // Only scored bids contribute, so an index in scores need not match the bid's index in bids.
    scores.clear();
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (j.scored[i]) scores.push_back(j.scores[i]);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const RowVerdict verdict = j.verdicts[i];
        if (verdict == RowVerdict::First || verdict == RowVerdict::Second)
            outcome.rows[static_cast<std::size_t>(bids.rows[i])].verdict = verdict;
    }
    const RunEnd end = writeJudgement(j, inputs, bids.rows, outcome.results.lastScoreFormat, standardMethod(), outcome, false);
    return end == RunEnd::Ended ? AwardEnd::RunEnds : AwardEnd::RunGoesOn;
}

AwardEnd scoreAndAward(const ValidBids& bids, const Parameters& parameters, double basePrice,
                       EvaluationOutcome& outcome) {
    std::vector<double> scores;
    // For callers that do not want the scores list.
    return scoreAndAward(bids, parameters, basePrice, outcome, scores);
}

}  // namespace bidsim::evaluation
