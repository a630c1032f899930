#pragma once

#include <QAbstractTableModel>

#include "evaluation/checks/price_checks.h"

namespace bidsim::project {

// The findings of a price check as a table: 类型, 涉及行, 说明. Texts are made
// when a row is shown, so that the hundreds of thousands of chance findings
// of a huge sheet cost nothing until they are looked at.
class PriceFindingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { KindColumn = 0, RowsColumn = 1, TextColumn = 2 };

    explicit PriceFindingModel(QObject* parent = nullptr);

    void setResult(evaluation::PriceCheckResult result);
    const evaluation::PriceCheckResult& result() const { return result_; }
    // The sheet rows of the finding shown on table row `index`.
    std::vector<int> sheetRowsOf(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    evaluation::PriceCheckResult result_;
};

}  // namespace bidsim::project
