#pragma once
// The real evaluation run of a project with our quote and one scenario typed
// in by hand, read back as a strategy reads its outcome.

#include <string>

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"
#include "strategy/project_bids.h"
#include "strategy/scenarios.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy::testing {

// What the reference run showed beyond our outcome, to see which paths a
// set of random cases went through.
struct ReferenceRun {
    Verdict verdict;
    bool endedAtCheck = false;   // a check message before any bid was judged
    bool endedOtherwise = false; // a later message or an arithmetic error
    int secondCandidates = 0;
    int validBids = 0;           // rows named or valid after a completed run
};

ReferenceRun referenceRun(const grid::Grid& sheet, const evaluation::Parameters& parameters,
                          const evaluation::Results& results, const StrategyPlan& plan, const Scenario& scenario,
                          const Quote& quote);

}  // namespace bidsim::strategy::testing
