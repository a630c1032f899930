/*
 * Builds the rivals for --rivals history. It runs the project's own evaluation to get its upper
 * limit price, then opens an existing history store and fits the rival model with the given
 * half-life. It then hands each bid row the law the model gives for that row's firm. Store
 * failures surface as FileError; a project without a positive limit surfaces as StrategyError.
 */
#include "cli/strategy_history.h"

#include "cli/cli_error.h"
#include "cli/history_command.h"
#include "cli/history_model.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/text/numbers.h"
#include "storage/history_store.h"
#include "storage/sqlite_db.h"
#include "strategy/strategy_types.h"

namespace bidsim::cli {

HistoryRivalsChoice historyRivalsFor(const StrategyOptions& options, const evaluation::Project& project,
                                     const strategy::ProjectBids& bids) {
    // The rivals' ratios are to the upper limit price the project's own run reaches.
    const evaluation::EvaluationOutcome run = evaluation::computeEvaluation(
        project.sheet(), project.parameters(), project.results(), project.methodChoice());
    // A blank limit reads as 0. The `!(limit > 0)` test below then refuses blank, zero, negative
    // and NaN alike.
    const double limit = evaluation::isBlankText(run.results.upperLimit) ? 0.0 : evaluation::readNumber(run.results.upperLimit);
    if (!(limit > 0))
        throw strategy::StrategyError("工程没有算出最高投标限价，不能按历史开标记录抽取对手报价：请填写标底价和限价下浮率");
    HistoryRivalsChoice choice;
    choice.db = historyPathOf(options.historyDb);
    try {
        const storage::HistoryStore store(choice.db, storage::HistoryStore::Mode::Existing);
        const strategy::RivalModel model = fitHistoryModel(store, options.halfLifeDays);
        auto rivals = std::make_shared<strategy::HistoryRivals>();
        rivals->upperLimit = limit;
        rivals->commonSd = model.commonSd;
        // One law per row, in bids.rows order, so rivals->rows lines up index for index with the
        // bid rows.
        for (const strategy::BidRow& row : bids.rows) rivals->rows.push_back(model.lawOf(store.firmOf(row.firm)));
        choice.rivals = std::move(rivals);
        choice.tenders = model.tenders;
        choice.commonShare = model.commonShare;
    } catch (const storage::DatabaseError& e) {
        throw FileError(e.what());
    }
    return choice;
}

}  // namespace bidsim::cli
