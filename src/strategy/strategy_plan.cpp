/*
 * Turns a StrategyRequest into a checked StrategyPlan for the project's bids. It checks the bid
 * row, the quotes, the spread and the history rivals, and fills every empty candidate list and the
 * award rule with the project's own value. It then counts the scenarios to run. With a spread the
 * count is the spread's draws. Without one it is the cross product of the five candidate lists,
 * or, when methods are given, the sum over them of that product times each method's own
 * combinations. Every count is capped at kMaxScenarios, and every failure throws StrategyError
 * with the message the user sees.
 */
#include "strategy/strategy_plan.h"

#include <cmath>

#include "evaluation/text/numbers.h"
#include "strategy/decimal_steps.h"
#include "strategy/general_form.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

namespace {

// An empty list becomes a one-item list holding the project's value, so no plan list is empty and
// the cross product is never zero.
template <typename T>
std::vector<T> orOwn(const std::vector<T>& candidates, const T& own) {
    return candidates.empty() ? std::vector<T>{own} : candidates;
}

// Multiplies the five list sizes and throws as soon as a partial product passes kMaxScenarios;
// e.g. 3 K factors × 2 × 2 × 1 × 1 gives 12 scenarios.
std::uint64_t crossProductSize(const CandidateLists& c) {
    std::uint64_t count = 1;
    for (std::size_t size : {c.kFactor.size(), c.limitReduction.size(), c.warningReduction.size(),
                             c.warningRule.size(), c.basePriceRule.size()}) {
        count *= size;
        if (count > kMaxScenarios) {
            throw StrategyError("候选值的组合超过" + std::to_string(kMaxScenarios) + "种，请减少候选值");
        }
    }
    return count;
}

}  // namespace

// The same running check over the drawn lists; a method with no drawn parameters gives 1, and an
// empty drawn list would give 0, which planStrategy rejects before calling this.
std::uint64_t MethodCandidates::combinations() const {
    std::uint64_t count = 1;
    for (const Drawn& d : drawn) {
        count *= d.values.size();
        if (count > kMaxScenarios) {
            throw StrategyError("候选值的组合超过" + std::to_string(kMaxScenarios) + "种，请减少候选值");
        }
    }
    return count;
}

StrategyPlan planStrategy(const ProjectBids& bids, const StrategyRequest& request) {
    StrategyPlan plan;
    // request.row is 1-based, so row 1 is bids.rows[0]; 0, negatives and rows past the last bid
    // are refused.
    if (request.row < 1 || request.row > static_cast<int>(bids.rows.size())) {
        throw StrategyError("第" + std::to_string(request.row) + "行不是投标单位所在的行");
    }
    const BidRow& ours = bids.rows[static_cast<std::size_t>(request.row - 1)];
    if (ours.userInvalid) throw StrategyError("投标单位：" + ours.firm + "已设为废标，不能分析其报价策略");
    plan.row = request.row;
    plan.firm = ours.firm;

    if (request.quotesFen.empty()) throw StrategyError("没有要分析的报价");
    if (request.quotesFen.size() > kMaxQuotes) {
        throw StrategyError("报价最多" + std::to_string(kMaxQuotes) + "个");
    }
    for (long long fen : request.quotesFen) {
        // The value is read back from the yuan text rather than taken from fen, so it is the
        // number the price cell would hold once that text is written into it.
        Quote quote{fen, yuanText(fen), 0.0};
        quote.value = evaluation::readNumber(quote.text);
        quote.keepsGeneralForm = keepsGeneralForm(quote.value);
        plan.quotes.push_back(std::move(quote));
    }

    const evaluation::Parameters& own = bids.parameters;
    const CandidateLists& asked = request.candidates;
    plan.candidates.kFactor = orOwn(asked.kFactor, own.kFactor);
    plan.candidates.limitReduction = orOwn(asked.limitReduction, own.limitReduction);
    plan.candidates.warningReduction = orOwn(asked.warningReduction, own.warningReduction);
    plan.candidates.warningRule = orOwn(asked.warningRule, own.warningRule);
    plan.candidates.basePriceRule = orOwn(asked.basePriceRule, own.basePriceRule);
    plan.awardRule = request.awardRule.value_or(own.awardRule);

    // With a spread the scenarios are random draws, so the candidate lists' cross product does not
    // set the count.
    if (request.spread) {
        const Spread& spread = *request.spread;
        if (!std::isfinite(spread.percent) || spread.percent < 0 || spread.percent > 100) {
            throw StrategyError("报价浮动范围必须在0到100之间");
        }
        if (spread.draws < 1 || spread.draws > kMaxScenarios) {
            throw StrategyError("抽样次数必须在1到" + std::to_string(kMaxScenarios) + "之间");
        }
        plan.spread = spread;
        plan.scenarioCount = spread.draws;
    } else {
        plan.scenarioCount = crossProductSize(plan.candidates);
    }
    if (request.rivals) {
        if (!request.spread) throw StrategyError("按历史开标记录抽取对手报价需要抽样次数");
        if (request.rivals->rows.size() != bids.rows.size()) throw StrategyError("历史对手报价与投标单位的行数不符");
        // Written as !(x > 0) so a NaN upper limit is refused as well as zero and negatives.
        if (!(request.rivals->upperLimit > 0) || !std::isfinite(request.rivals->upperLimit))
            throw StrategyError("按历史开标记录抽取对手报价需要工程的最高投标限价");
        plan.rivals = request.rivals;
    }
    plan.methods = request.methods;
    // Only without a spread: the standard lists' count is shared by every method and the methods'
    // counts are summed; e.g. shared 12 and methods with 1 and 4 combinations give 12 + 48 = 60.
    // The reset to 0 keeps the standard run from being counted on its own as well.
    if (!plan.methods.empty() && !plan.spread) {
        const std::uint64_t shared = plan.scenarioCount;
        plan.scenarioCount = 0;
        for (const MethodCandidates& method : plan.methods) {
            for (const MethodCandidates::Drawn& drawn : method.drawn)
                if (drawn.values.empty()) throw StrategyError("候选值列表不能为空");
            plan.scenarioCount += shared * method.combinations();
            if (plan.scenarioCount > kMaxScenarios) {
                throw StrategyError("候选值的组合超过" + std::to_string(kMaxScenarios) + "种，请减少候选值");
            }
        }
    }
    return plan;
}

}  // namespace bidsim::strategy
