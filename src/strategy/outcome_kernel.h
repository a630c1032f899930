#pragma once

#include <memory>
#include <string>
#include <vector>

#include "evaluation/method/judgement.h"
#include "strategy/project_bids.h"
#include "strategy/scenarios.h"
#include "evaluation/method/score_read_back.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

// The evaluation run of a project reduced to what decides our outcome: the
// scenario's numbers go into the run's own judgement, which is read at our
// row. One kernel per thread: it keeps working buffers.
class OutcomeKernel {
public:
    OutcomeKernel(const ProjectBids& bids, const StrategyPlan& plan);

    // Fixes everything that does not depend on our quote.
    void setScenario(const Scenario& scenario);

    // Our outcome with the quote in our price cell, in the current scenario.
    Verdict verdictFor(const Quote& quote);

private:
    const StrategyPlan& plan_;
    std::size_t ourIndex_;
    evaluation::ScoreReadBack scoreReadBack_;
    // One judge per method the plan tries (the standard run alone when it names none).
    std::vector<std::unique_ptr<evaluation::Judge>> judges_;
    std::vector<evaluation::MethodValues> methodValues_;
    evaluation::Judge* judge_ = nullptr;

    // Fixed by the project.
    bool fixedChecksFail_ = false;  // the standard run's own checks
    bool referenceBlank_ = false;
    std::vector<char> sheetPriceKeepsGeneralForm_;

    // Candidate values read as numbers.
    std::vector<double> kFactors_, limitReductions_, warningReductions_;
    std::vector<char> limitBlank_, warningBlank_;

    // The current scenario.
    bool scenarioEnds_ = true;  // a parameter check ends the run before it judges any bid
    evaluation::RunInputs inputs_;
    evaluation::MethodValues values_;
    std::vector<evaluation::BidInput> scenarioBids_;
};

// Whether a value written in the general form (15 significant digits) reads
// back as the very same number.
bool keepsGeneralForm(double value);

}  // namespace bidsim::strategy
