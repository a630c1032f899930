/*
 * Takes a snapshot of one project for the strategy page. It copies the bids and price-check
 * inputs, the method, the last results and names for the export. When there is no warning value
 * and the method is not the standard one, the lowest usable price quoted becomes the floor of the
 * default quotes.
 */
#include "project/strategy_source.h"

#include <QFileInfo>

namespace bidsim::project {

StrategySource strategySourceOf(const evaluation::Project& project, const QString& projectFile) {
    StrategySource source;
    source.bids = strategy::projectBidsOf(project);
    source.priceChecks = evaluation::priceCheckInputOf(project.sheet(), project.parameters());
    source.method = {project.methodProgram(), project.methodChoice().values, project.method().document};
    source.exportName = QString::fromStdString(project.info().name).trimmed();
    if (!projectFile.isEmpty()) {
        const QFileInfo file(projectFile);
        // An untitled project has no file: the export name stays as the project names it, and the
        // folder stays empty.
        if (source.exportName.isEmpty()) source.exportName = file.completeBaseName();
        source.exportFolder = file.absolutePath();
    }
    source.upperLimit = QString::fromStdString(project.results().upperLimit);
    source.warningValue = QString::fromStdString(project.results().warningValue);
    source.quoteFloor = source.warningValue;
    if (source.quoteFloor.trimmed().isEmpty() && !source.method.standard()) {
        // A method without a warning value: from the lowest price quoted, as typed.
        const strategy::BidRow* lowest = nullptr;
        for (const strategy::BidRow& row : source.bids.rows)
            if (!row.blankPrice && !row.userInvalid && row.price > 0 && (!lowest || row.price < lowest->price)) lowest = &row;
        if (lowest) source.quoteFloor = QString::fromStdString(lowest->priceText);
    }
    return source;
}

}  // namespace bidsim::project
