#pragma once

#include <optional>
#include <string>
#include <vector>

#include "evaluation/method/method_catalog.h"
#include "storage/history_records.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_plan.h"

namespace bidsim::strategy {

// A recorded opening made ready to run again: its bids as rows, the page's
// parameters and the method it was judged by, as stored with it.
struct ReplayedTender {
    ProjectBids bids;
    std::vector<MethodCandidates> methods;  // empty: the standard run
    evaluation::AwardRule awardRule = evaluation::AwardRule::HighestScore;
};

// None when the record keeps no method (an opening table) or its method can
// no longer be had; `why` then says which.
std::optional<ReplayedTender> replayTender(const storage::HistoryTender& tender, const evaluation::MethodCatalog& catalog,
                                           std::string* why = nullptr);

// A price as the sheet writes it: whole 元, or up to two decimals.
std::string priceText(double price);

}  // namespace bidsim::strategy
