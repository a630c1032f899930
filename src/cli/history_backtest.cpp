/*
 * Runs the history backtest and prints its result. It opens an existing history store, copies the
 * request's model and sampling options into BacktestOptions, and maps --firm to the store's firm
 * key. It runs the backtest over the stored tenders with the method catalog loaded from the method
 * folders. The result is printed either as one JSON document or as tab-separated text with the
 * model's and the uniform baseline's scores, the reliability table, a line for the firm when
 * --firm was given and a count of skipped tenders.
 */
#include "cli/history_backtest.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "cli/history_command.h"
#include "storage/history_store.h"
#include "storage/method_folders.h"
#include "strategy/backtest.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

void printBacktest(const HistoryRequest& request, std::ostream& out) {
    const storage::HistoryStore store(historyPathOf(request.db), storage::HistoryStore::Mode::Existing);
    strategy::BacktestOptions options;
    options.model.halfLifeDays = request.halfLifeDays;
    options.since = request.since;
    options.draws = request.draws;
    options.seed = request.seed;
    options.threads = request.threads;
    // The typed name goes through the store's firmOf, so the backtest follows the key the store
    // gives for it rather than the text itself.
    if (!request.firm.empty()) options.firmKey = store.firmOf(request.firm);
    const strategy::BacktestResult r = strategy::runBacktest(store.tenders(true), storage::loadMethodCatalog(), options);
    const bool firm = !request.firm.empty();
    if (request.json) {
        Json bins = Json::array();
        // A bin into which no prediction fell has no mean: JSON gives null for its two shares and
        // the text table prints "-".
        for (const strategy::ReliabilityBin& b : r.bins)
            bins.push_back(Json{{"from", b.low}, {"to", b.high}, {"count", b.count},
                                {"meanChance", b.count ? Json(b.meanChance) : Json(nullptr)},
                                {"firstShare", b.count ? Json(b.firstShare) : Json(nullptr)}});
        Json skipped = Json::array();
        for (const auto& [id, why] : r.skipped) skipped.push_back(Json{{"id", id}, {"reason", why}});
        Json document{{"tenders", r.tenders}, {"predictions", r.predictions.size()},
                      {"model", {{"brier", r.model.brier}, {"logLoss", r.model.logLoss}}},
                      {"uniform", {{"brier", r.uniform.brier}, {"logLoss", r.uniform.logLoss}}},
                      {"calibrationError", r.calibrationError}, {"reliabilityTerm", r.reliability},
                      {"reliability", std::move(bins)}, {"skipped", std::move(skipped)}};
        // The firm block appears only with --firm.
        if (firm)
            document["firm"] = Json{{"name", request.firm}, {"tenders", r.firmTenders}, {"firsts", r.firmFirsts},
                                    {"recommendedFirsts", r.recommendedFirsts}};
        // Replaces invalid UTF-8 in firm names or reasons instead of throwing.
        out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    out << "回测：" << r.tenders << " 次开标、" << r.predictions.size() << " 个报价，每次只用此前的开标记录\n"
        << "\tBrier\t对数损失\n"
        << "模型\t" << fixedText(r.model.brier, 4) << "\t" << fixedText(r.model.logLoss, 4) << "\n"
        << "均等\t" << fixedText(r.uniform.brier, 4) << "\t" << fixedText(r.uniform.logLoss, 4) << "\n"
        << "校准误差 " << fixedText(r.calibrationError, 4) << "，Brier 可靠性项 " << fixedText(r.reliability, 4) << "（0 为完全校准）\n"
        << "预测概率\t个数\t平均预测\t实际第一\n";
    for (const strategy::ReliabilityBin& b : r.bins) {
        // Bin bounds are scaled to whole percents, so a bin from 0.1 to 0.2 prints as "10–20%".
        out << fixedText(b.low * 100, 0) << "–" << fixedText(b.high * 100, 0) << "%\t" << b.count << "\t"
            << (b.count ? fixedText(b.meanChance * 100, 1) + "%" : "-") << "\t"
            << (b.count ? fixedText(b.firstShare * 100, 1) + "%" : "-") << "\n";
    }
    if (firm)
        out << request.firm << "：投标 " << r.firmTenders << " 次，实际第一 " << r.firmFirsts << " 次；按模型推荐报价会第一 "
            << r.recommendedFirsts << " 次\n";
    // The text shows only how many tenders were skipped; the JSON lists each one's id and reason.
    if (!r.skipped.empty()) out << "未回测 " << r.skipped.size() << " 次开标（没有评标办法、最高投标限价、第一名或此前记录）\n";
}

}  // namespace bidsim::cli
