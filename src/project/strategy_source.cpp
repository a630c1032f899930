#include "project/strategy_source.h"

namespace bidsim::project {

StrategySource strategySourceOf(const evaluation::Project& project) {
    StrategySource source;
    source.bids = strategy::projectBidsOf(project);
    source.priceChecks = evaluation::priceCheckInputOf(project.sheet(), project.parameters());
    if (!project.method().standard()) {
        source.method = project.methodProgram();
        source.methodValues = project.methodChoice().values;
    }
    source.suggestedName = QString::fromStdString(project.info().name).trimmed();
    source.upperLimit = QString::fromStdString(project.results().upperLimit);
    source.warningValue = QString::fromStdString(project.results().warningValue);
    source.quoteFloor = source.warningValue;
    if (source.quoteFloor.trimmed().isEmpty() && source.method) {
        // A method without a warning value: from the lowest price quoted, as typed.
        const strategy::BidRow* lowest = nullptr;
        for (const strategy::BidRow& row : source.bids.rows)
            if (!row.blankPrice && !row.userInvalid && row.price > 0 && (!lowest || row.price < lowest->price)) lowest = &row;
        if (lowest) source.quoteFloor = QString::fromStdString(lowest->priceText);
    }
    source.currentRow = project.sheet().currentRow();
    return source;
}

}  // namespace bidsim::project
