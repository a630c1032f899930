/*
 * Runs the strategy command. It opens the project and turns the options into a request for one bid
 * row, adding the methods and, when asked, rival price laws from history. It then plans and runs
 * the scenarios and writes the result as CSV or JSON. When no quote got a result in any scenario,
 * it reruns the first scenario on the project to say why and returns kExitStopped. The pointers in
 * StrategyExtras refer to values strategyCommand keeps alive until writeStrategyJson is done.
 */
#include "cli/strategy_command.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/json_writer.h"

#include "cli/project_session.h"
#include "cli/strategy_history.h"
#include "cli/strategy_methods.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "evaluation/method/standard_method.h"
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

// Returns the 1-based row of the only bid by that firm; a firm on two rows or on none is an error.
// A firm found at index 2 gives row 3.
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
        // The award rule of the options replaces the one strategyRequestOf set.
        request.awardRule = options.awardRule;
        return request;
    } catch (const strategy::StrategyInputError& e) {
        // Input errors are rethrown as StrategyError carrying the option message.
        throw StrategyError(optionMessage(e));
    }
}

// Why the first scenario's analysis stopped: the project with our row at the
// first quote and each list's first candidate, run as evaluate runs it.
std::vector<std::string> firstScenarioMessages(evaluation::Project& project, const strategy::StrategyPlan& plan) {
    // Starts from the project's own parameters, so anything the plan does not vary keeps its
    // project value.
    evaluation::Parameters parameters = project.parameters();
    const strategy::CandidateLists& c = plan.candidates;
    parameters.kFactor = c.kFactor.front();
    parameters.limitReduction = c.limitReduction.front();
    parameters.warningReduction = c.warningReduction.front();
    parameters.warningRule = c.warningRule.front();
    parameters.basePriceRule = c.basePriceRule.front();
    parameters.awardRule = plan.awardRule;
    // Writes the first quote into our row of the project's sheet, so the project no longer holds
    // what was opened. The command calls this only as its last step.
    project.sheet().setText(evaluation::kPriceColumn, plan.row, plan.quotes.front().text);
    std::optional<evaluation::MethodChoice> method;
    // Without planned methods, the standard method runs with values taken from the parameters.
    // Otherwise the first method runs with each drawn parameter at its first candidate.
    if (plan.methods.empty()) {
        method.emplace(evaluation::MethodChoice{evaluation::standardMethod(), evaluation::standardValuesOf(parameters)});
    } else {
        const strategy::MethodCandidates& first = plan.methods.front();
        evaluation::MethodValues values = first.values;
        for (const strategy::MethodCandidates::Drawn& drawn : first.drawn) values.numbers[drawn.parameter] = drawn.values.front();
        method.emplace(evaluation::MethodChoice{*first.program, std::move(values)});
    }
    const evaluation::EvaluationOutcome run =
        evaluation::computeEvaluation(project.sheet(), parameters, project.results(), *method);
    std::vector<std::string> texts;
    // An empty list means the first scenario completed.
    if (run.end == evaluation::RunEnd::Completed) return texts;
    for (const evaluation::RunMessage& message : shownMessages(run)) texts.push_back(message.text);
    return texts;
}

// An unscored quote gives null whatever value is passed.
Json scoreJson(const strategy::QuoteSummary& q, double value) { return q.scored ? Json(value) : Json(nullptr); }

// The draws and seed of --rivals history, as --spread takes them.
strategy::Spread drawsOf(const strategy::StrategyInputs& inputs) {
    strategy::Spread spread;
    try {
        // Empty texts leave the Spread defaults in place.
        if (!inputs.draws.empty()) spread.draws = strategy::drawCountOf(inputs.draws);
        if (!inputs.seed.empty()) spread.seed = strategy::seedOf(inputs.seed);
    } catch (const strategy::StrategyInputError& e) {
        throw StrategyError(optionMessage(e));
    }
    return spread;
}

}  // namespace

int strategyCommand(const Request& request, std::ostream& out, std::ostream& err) {
    evaluation::Project project = openProject(request.input);
    const strategy::ProjectBids bids = strategy::projectBidsOf(project);
    strategy::StrategyRequest asked = strategyRequestOf(request.strategy, bids);
    asked.methods = strategyMethodsOf(request, project);
    StrategyExtras extras;
    HistoryRivalsChoice history;
    if (request.strategy.historyRivals) {
        // --cost with CSV is refused in both branches, before any scenario runs.
        if (request.format == OutputFormat::Csv && request.strategy.cost)
            throw UsageError("--cost 的期望利润只写在 JSON 输出中，不能与 --format csv 一起使用");
        history = historyRivalsFor(request.strategy, project, bids);
        asked.rivals = history.rivals;
        asked.spread = drawsOf(request.strategy.inputs);
        // extras.rivals borrows from history, which lives to the end of the function, past the
        // write.
        extras.rivals = history.rivals.get();
        extras.db = history.db;
        extras.historyTenders = history.tenders;
        extras.commonShare = history.commonShare;
    } else if (request.format == OutputFormat::Csv && request.strategy.cost) {
        throw UsageError("--cost 的期望利润只写在 JSON 输出中，不能与 --format csv 一起使用");
    }
    const strategy::StrategyPlan plan = strategy::planStrategy(bids, asked);
    const auto result = strategy::runStrategy(bids, plan, request.strategy.threads);
    strategy::ProfitSummary profit;
    if (request.strategy.cost) {
        profit = strategy::expectedProfits(*result, *request.strategy.cost);
        // extras.profit points at the local profit. It stays null without --cost, so the JSON then
        // leaves out the profit fields.
        extras.profit = &profit;
    }
    if (request.format == OutputFormat::Csv) strategy::writeResultCsv(out, *result);
    else writeStrategyJson(out, *result, extras);
    // A quote has a result when fewer than all scenarios ended without one: with 100 scenarios, 99
    // NoResult counts as a result and 100 does not.
    const bool anyResult = std::any_of(result->quotes.begin(), result->quotes.end(), [&](const strategy::QuoteSummary& q) {
        return q.count(Outcome::NoResult) < result->scenarios;
    });
    if (anyResult) return kExitDone;
    err << "bidsim-cli: 没有一次分析得出结果";
    const std::vector<std::string> reasons = firstScenarioMessages(project, plan);
    // The first reason follows a full-width colon, and the rest are joined by full-width
    // semicolons.
    for (std::size_t i = 0; i < reasons.size(); ++i) err << (i ? "；" : "：") << reasons[i];
    err << "\n";
    return kExitStopped;
}

void writeStrategyJson(std::ostream& out, const strategy::StrategyResult& result, const StrategyExtras& extras) {
    Json quotes = Json::array();
    for (const strategy::QuoteSummary& q : result.quotes) {
        Json quote{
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
        };
        // quotes.size() before the push equals the index of q, so each quote gets its own expected
        // profit.
        if (extras.profit) quote["expectedProfit"] = extras.profit->expected[quotes.size()];
        quotes.push_back(std::move(quote));
    }
    Json best = nullptr;
    // best stays null when the result has no best quote.
    if (result.best) {
        const strategy::QuoteSummary& q = result.quotes[*result.best];
        best = Json{{"quote", q.quote.text}, {"first", q.count(Outcome::First)}};
    }
    Json ranges = Json::array();
    for (const strategy::QuoteRange& range : result.bestRanges) {
        ranges.push_back(Json{{"from", result.quotes[range.first].quote.text},
                              {"to", result.quotes[range.last].quote.text}});
    }
    Json document{{"row", result.row},       {"firm", result.firm}, {"scenarios", result.scenarios},
                  {"quotes", std::move(quotes)}, {"best", std::move(best)}, {"bestRanges", std::move(ranges)}};
    if (extras.profit) {
        document["cost"] = extras.profit->cost;
        document["bestProfit"] = extras.profit->best
                                     ? Json{{"quote", result.quotes[*extras.profit->best].quote.text},
                                            {"expectedProfit", extras.profit->expected[*extras.profit->best]},
                                            {"first", result.quotes[*extras.profit->best].count(Outcome::First)}}
                                     : Json(nullptr);
    }
    if (extras.rivals) {
        Json rows = Json::array();
        for (std::size_t i = 0; i < extras.rivals->rows.size(); ++i) {
            // Our own row is left out of the rival list; the comparison is on 1-based rows.
            if (static_cast<int>(i) + 1 == result.row) continue;
            const strategy::RivalLaw& law = extras.rivals->rows[i];
            rows.push_back(Json{{"row", i + 1}, {"known", law.known}, {"mean", law.mean}, {"sd", law.sd}});
        }
        document["rivals"] = Json{{"source", "history"}, {"db", extras.db}, {"tenders", extras.historyTenders},
                                  {"upperLimit", extras.rivals->upperLimit}, {"commonSd", extras.rivals->commonSd},
                                  {"commonShare", extras.commonShare}, {"rows", std::move(rows)}};
    }
    // With replace, invalid UTF-8 in texts is written as a replacement character instead of making
    // dump throw.
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace bidsim::cli
