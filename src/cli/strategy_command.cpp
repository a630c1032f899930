#include "cli/strategy_command.h"

#include <nlohmann/json.hpp>

#include "cli/project_session.h"
#include "cli/strategy_methods.h"
#include "evaluation/numbers.h"
#include "evaluation/sheet.h"
#include "strategy/decimal_steps.h"
#include "strategy/project_bids.h"
#include "strategy/result_csv.h"
#include "strategy/strategy_inputs.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;
using strategy::Outcome;
using strategy::StrategyError;

int rowOfFirm(const strategy::ProjectBids& bids, const std::string& firm) {
    int found = 0;
    for (std::size_t i = 0; i < bids.rows.size(); ++i) {
        if (bids.rows[i].firm != firm) continue;
        if (found) throw StrategyError("投标单位“" + firm + "”不止一行，请用 --row 指定");
        found = static_cast<int>(i) + 1;
    }
    if (!found) throw StrategyError("没有投标单位“" + firm + "”");
    return found;
}

strategy::StrategyRequest strategyRequestOf(const StrategyOptions& options, const strategy::ProjectBids& bids) {
    try {
        strategy::StrategyRequest request =
            strategy::strategyRequestOf(options.inputs, options.row ? *options.row : rowOfFirm(bids, *options.firm));
        request.awardRule = options.awardRule;
        return request;
    } catch (const strategy::StrategyInputError& e) {
        throw StrategyError(optionMessage(e));
    }
}

Json scoreJson(const strategy::QuoteSummary& q, double value) { return q.scored ? Json(value) : Json(nullptr); }

}  // namespace

void strategyCommand(const Request& request, std::ostream& out) {
    const evaluation::Project project = openProject(request.input);
    const strategy::ProjectBids bids = strategy::projectBidsOf(project);
    strategy::StrategyRequest asked = strategyRequestOf(request.strategy, bids);
    asked.methods = strategyMethodsOf(request, project);
    const strategy::StrategyPlan plan = strategy::planStrategy(bids, asked);
    const auto result = strategy::runStrategy(bids, plan, request.strategy.threads);
    if (request.format == OutputFormat::Csv) strategy::writeResultCsv(out, *result);
    else writeStrategyJson(out, *result);
}

void writeStrategyJson(std::ostream& out, const strategy::StrategyResult& result) {
    Json quotes = Json::array();
    for (const strategy::QuoteSummary& q : result.quotes) {
        quotes.push_back(Json{
            {"quote", q.quote.text},
            {"first", q.count(Outcome::First)},
            {"second", q.count(Outcome::Second)},
            {"valid", q.validCount()},
            {"aboveLimit", q.count(Outcome::AboveLimit)},
            {"belowWarning", q.count(Outcome::BelowWarning)},
            {"noResult", q.count(Outcome::NoResult)},
            {"meanScore", scoreJson(q, q.meanScore().value_or(0))},
            {"lowScore", scoreJson(q, q.lowScore)},
            {"highScore", scoreJson(q, q.highScore)},
        });
    }
    Json best = nullptr;
    if (result.best) {
        const strategy::QuoteSummary& q = result.quotes[*result.best];
        best = Json{{"quote", q.quote.text}, {"first", q.count(Outcome::First)}};
    }
    Json ranges = Json::array();
    for (const strategy::QuoteRange& range : result.bestRanges) {
        ranges.push_back(Json{{"from", result.quotes[range.first].quote.text},
                              {"to", result.quotes[range.last].quote.text}});
    }
    const Json document{{"row", result.row},       {"firm", result.firm}, {"scenarios", result.scenarios},
                        {"quotes", std::move(quotes)}, {"best", std::move(best)}, {"bestRanges", std::move(ranges)}};
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace bidsim::cli
