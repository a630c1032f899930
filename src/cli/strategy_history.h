#pragma once

#include <memory>
#include <string>

#include "cli/arguments.h"
#include "evaluation/project.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_plan.h"

namespace bidsim::cli {

// The rivals of --rivals history: each bid row's law from the model fitted
// to the history (by the firm's name after joins; the pooled law for a firm
// without records), around the project's upper limit price as its own run
// computes it. Throws FileError for the history file, StrategyError when the
// project has no upper limit price or the history no usable price.
struct HistoryRivalsChoice {
    std::shared_ptr<const strategy::HistoryRivals> rivals;
    std::string db;
    std::int64_t tenders = 0;
    double commonShare = 0.0;
};
HistoryRivalsChoice historyRivalsFor(const StrategyOptions& options, const evaluation::Project& project,
                                     const strategy::ProjectBids& bids);

}  // namespace bidsim::cli
