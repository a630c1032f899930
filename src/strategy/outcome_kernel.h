#pragma once

#include <optional>
#include <string>
#include <vector>

#include "strategy/project_bids.h"
#include "strategy/scenarios.h"
#include "strategy/score_read_back.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

// The evaluation run of a project, reduced to what decides our outcome: the
// same checks, passes, figures and comparisons on numbers, with the texts a
// run writes and reads back (scores in the score format, the award figure in
// the general form) worked out numerically wherever that gives the very same
// number, and through the texts where it might not. One kernel per thread:
// it keeps working buffers.
class OutcomeKernel {
public:
    OutcomeKernel(const ProjectBids& bids, const StrategyPlan& plan);

    // Fixes everything that does not depend on our quote.
    void setScenario(const Scenario& scenario);

    // Our outcome with the quote in our price cell, in the current scenario.
    Verdict verdictFor(const Quote& quote);

private:
    struct Bid {
        double price;
        bool keepsGeneralForm;  // the award figure written from it reads back as the same number
        bool ours;
    };

    // Scoring and award over the bids still valid; our outcome as the award names it.
    Verdict award(const std::vector<Bid>& valid, std::size_t ourPosition, double basePrice);

    const ProjectBids& bids_;
    const StrategyPlan& plan_;
    std::size_t ourIndex_;
    bool highestScore_;
    ScoreReadBack scoreReadBack_;

    // Fixed by the project.
    bool fixedChecksFail_ = false;
    double referencePrice_ = 0.0;
    double belowDeduction_ = 0.0;
    double aboveDeduction_ = 0.0;
    std::vector<char> sheetPriceKeepsGeneralForm_;

    // Candidate values read as numbers.
    std::vector<double> kFactors_, limitReductions_, warningReductions_;
    std::vector<char> limitBlank_, warningBlank_;

    // The current scenario.
    bool scenarioEnds_ = true;  // the run ends before it judges any bid
    double upperLimit_ = 0.0;
    double warningFactor_ = 1.0;
    double kFactor_ = 1.0;
    int costRule_ = -1;
    int normRule_ = -1;
    std::vector<Bid> rivalsBelowLimit_;  // judged rivals under the upper limit, in row order
    std::size_t ourSlot_ = 0;           // how many of them stand before our row

    // Working buffers.
    std::vector<Bid> valid_;
    std::vector<Bid> stillValid_;
    std::vector<double> prices_;
    std::vector<double> values_;
};

// Whether a value written in the general form (15 significant digits) reads
// back as the very same number.
bool keepsGeneralForm(double value);

}  // namespace bidsim::strategy
