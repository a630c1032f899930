/*
 * Turns each quote's share of first places into an expected profit against a cost, and picks the
 * best positive one.
 */
#include "strategy/expected_profit.h"

namespace bidsim::strategy {

ProfitSummary expectedProfits(const StrategyResult& result, double cost) {
    ProfitSummary summary;
    summary.cost = cost;
    double bestProfit = 0.0;
    for (std::size_t i = 0; i < result.quotes.size(); ++i) {
        const QuoteSummary& q = result.quotes[i];
        const double share = result.scenarios ? static_cast<double>(q.count(Outcome::First)) / static_cast<double>(result.scenarios) : 0.0;
        const double profit = share > 0 ? (q.quote.value - cost) * share : 0.0;
        summary.expected.push_back(profit);
        // With >=, a later quote of equal profit replaces the earlier one, so ties go to the last
        // in result.quotes.
        if (profit > 0 && profit >= bestProfit) {
            bestProfit = profit;
            summary.best = i;
        }
    }
    return summary;
}

}  // namespace bidsim::strategy
