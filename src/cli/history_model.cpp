/*
 * Fits the rival bid model from a history store and prints it, either as a JSON document or as a
 * Chinese text report that ends in a tab-separated table of firms. fitHistoryModel turns the
 * store's tenders into past tenders with pastTendersOf and hands them to fitRivalModel with only
 * the half-life set. printHistoryModel opens the store at the path historyPathOf gives, in
 * Existing mode, fits the model and writes one of the two forms.
 */
#include "cli/history_model.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "cli/history_command.h"
#include "strategy/past_tenders.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

strategy::RivalModel fitHistoryModel(const storage::HistoryStore& store, double halfLifeDays) {
    // Only halfLifeDays is set here; every other field of ModelSettings keeps its default.
    strategy::ModelSettings settings;
    settings.halfLifeDays = halfLifeDays;
    return strategy::fitRivalModel(strategy::pastTendersOf(store.tenders(true)), settings);
}

void printHistoryModel(const HistoryRequest& request, std::ostream& out) {
    const storage::HistoryStore store(historyPathOf(request.db), storage::HistoryStore::Mode::Existing);
    // The store stays open after fitting because each firm's name is looked up from it by f.firm
    // while printing.
    const strategy::RivalModel m = fitHistoryModel(store, request.halfLifeDays);
    if (request.json) {
        Json firms = Json::array();
        for (const strategy::RivalFit& f : m.firms) {
            // Firms with no tenders are left out of the listing; the text table below applies the
            // same filter.
            if (f.tenders == 0) continue;
            firms.push_back(Json{{"name", store.firmName(f.firm)}, {"tenders", f.tenders}, {"weight", f.weight},
                                 {"rawMean", f.rawMean}, {"mean", f.mean}, {"sd", f.sd},
                                 {"predictiveSd", f.predictiveSd}, {"participation", f.participation}});
        }
        Json counts = Json::array();
        for (const auto& [count, share] : m.bidderCounts) counts.push_back(Json{{"bidders", count}, {"share", share}});
        const Json document{{"halfLifeDays", m.settings.halfLifeDays}, {"tenders", m.tenders}, {"ratios", m.ratios},
                            {"pooledMean", m.pooledMean}, {"betweenFirmsSd", m.betweenFirmsSd},
                            {"withinSd", m.withinSd}, {"commonSd", m.commonSd}, {"commonShare", m.commonShare},
                            {"shrinkage", m.shrinkage}, {"meanBidders", m.meanBidders},
                            {"bidderCounts", std::move(counts)}, {"firms", std::move(firms)}};
        // Indent 2, no ASCII escaping, and the replace handler: a firm name whose bytes are not
        // UTF-8 comes out with U+FFFD instead of making dump throw.
        out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    // The heading describes each ratio as a bid divided by the tender's ceiling price. commonShare
    // and participation are fractions, so they are multiplied by 100 for the percent figures: a
    // commonShare of 0.125 prints as 12.5%.
    out << "对手报价模型（报价 ÷ 最高投标限价），" << m.tenders << " 次开标、" << m.ratios << " 个报价，半衰期 "
        << fixedText(m.settings.halfLifeDays, 0) << " 天\n"
        << "  全体平均 μ₀ = " << fixedText(m.pooledMean, 4) << "，单位间差异 τ = " << fixedText(m.betweenFirmsSd, 4)
        << "，单位自身离散 σ = " << fixedText(m.withinSd, 4) << "\n"
        << "  同场共同波动 σc = " << fixedText(m.commonSd, 4) << "（占方差 " << fixedText(m.commonShare * 100, 1)
        << "%），收缩强度 k = " << fixedText(m.shrinkage, 2) << "，平均每场 " << fixedText(m.meanBidders, 1) << " 家投标\n"
        << "单位\t次数\t原始平均\t收缩后平均\t离散\t预测离散\t参与率\n";
    for (const strategy::RivalFit& f : m.firms) {
        if (f.tenders == 0) continue;
        // Each row follows the heading's seven tab-separated columns, with participation shown as
        // a percentage to one place.
        out << store.firmName(f.firm) << "\t" << f.tenders << "\t" << fixedText(f.rawMean, 4) << "\t" << fixedText(f.mean, 4)
            << "\t" << fixedText(f.sd, 4) << "\t" << fixedText(f.predictiveSd, 4) << "\t" << fixedText(f.participation * 100, 1)
            << "%\n";
    }
}

}  // namespace bidsim::cli
