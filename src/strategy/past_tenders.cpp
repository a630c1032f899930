/*
 * Turns stored openings into the ratio records the rival model reads. pastTendersOf drops openings
 * without a readable date or a positive upper limit. pastTenderOf divides each finite price by the
 * limit and keeps firms without a usable price as bidders.
 */
#include "strategy/past_tenders.h"

#include <cmath>

#include "strategy/civil_days.h"

namespace bidsim::strategy {

PastTender pastTenderOf(const storage::HistoryTender& tender) {
    PastTender past;
    past.day = civilDayOf(tender.date).value_or(0);
    const double limit = tender.upperLimit.value_or(0.0);
    for (const storage::HistoryBid& bid : tender.bids) {
        // A price of 950000 under a limit of 1000000 gives the ratio 0.95. With no positive limit,
        // every firm of the opening lands among the unpriced.
        if (bid.price && limit > 0 && std::isfinite(*bid.price)) past.bids.push_back({bid.firmKey, *bid.price / limit});
        else past.unpricedFirms.push_back(bid.firmKey);
    }
    return past;
}

std::vector<PastTender> pastTendersOf(const std::vector<storage::HistoryTender>& tenders) {
    std::vector<PastTender> list;
    for (const storage::HistoryTender& tender : tenders) {
        if (!civilDayOf(tender.date) || !tender.upperLimit || !(*tender.upperLimit > 0)) continue;
        list.push_back(pastTenderOf(tender));
    }
    return list;
}

}  // namespace bidsim::strategy
