#pragma once

#include <string>
#include <vector>

#include "storage/history_records.h"
#include "strategy/rival_model.h"

namespace bidsim::strategy {

// The openings as the rival model reads them: each bid's price over the
// tender's upper limit price under its firm's key. A tender without an upper
// limit price or a readable date gives no ratios; it is left out.
std::vector<PastTender> pastTendersOf(const std::vector<storage::HistoryTender>& tenders);

// The same for one tender (its day must be readable: see civilDayOf).
PastTender pastTenderOf(const storage::HistoryTender& tender);

}  // namespace bidsim::strategy
