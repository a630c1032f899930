#include "project/strategy_source.h"

namespace bidsim::project {

StrategySource strategySourceOf(const grid::Grid& sheet, const storage::ProjectFields& fields) {
    StrategySource source;
    source.bids = strategy::projectBidsOf(sheet, fields.parameters, fields.results);
    source.upperLimit = QString::fromStdString(fields.results.upperLimit);
    source.warningValue = QString::fromStdString(fields.results.warningValue);
    source.currentRow = sheet.currentRow();
    return source;
}

}  // namespace bidsim::project
