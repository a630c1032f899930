/*
 * Presents one PriceCheckResult as a flat, three-column table, one row per entry of its findings.
 * setResult swaps the whole result inside a model reset, so attached views drop their rows and
 * selection. The cell texts are built on each display request, not stored.
 */
#include "project/price_finding_model.h"

#include <QStringList>

namespace bidsim::project {

PriceFindingModel::PriceFindingModel(QObject* parent) : QAbstractTableModel(parent) {}

void PriceFindingModel::setResult(evaluation::PriceCheckResult result) {
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

// An index out of range, for example -1 or a row of a replaced result, yields no rows.
std::vector<int> PriceFindingModel::sheetRowsOf(int index) const {
    if (index < 0 || index >= rowCount()) return {};
    const auto rows = result_.rowsOf(result_.findings[static_cast<std::size_t>(index)]);
    return {rows.begin(), rows.end()};
}

// A flat table: only the invisible root has rows.
int PriceFindingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(result_.findings.size());
}

int PriceFindingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant PriceFindingModel::data(const QModelIndex& index, int role) const {
    // Only the display role has data; other roles get an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const evaluation::PriceFinding& finding = result_.findings[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case KindColumn: return QString::fromUtf8(evaluation::patternCaption(finding.kind));
    case RowsColumn: {
        QStringList rows;
        // Rows are joined with "、", so sheet rows 3 and 7 show as "3、7".
        for (int row : result_.rowsOf(finding)) rows << QString::number(row);
        return rows.join(QStringLiteral("、"));
    }
    case TextColumn: return QString::fromStdString(evaluation::findingText(result_, finding));
    default: return {};
    }
}

QVariant PriceFindingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    switch (section) {
    case KindColumn: return QStringLiteral("类型");
    case RowsColumn: return QStringLiteral("涉及行");
    case TextColumn: return QStringLiteral("说明");
    default: return {};
    }
}

}  // namespace bidsim::project
