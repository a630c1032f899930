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
    source.currentRow = project.sheet().currentRow();
    return source;
}

}  // namespace bidsim::project
