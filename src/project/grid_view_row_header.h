#pragma once

#include <QHash>
#include <QHeaderView>

namespace bidsim::project {

// The sheet view's vertical header, which numbers the rows. Qt works out the
// header's width by measuring the texts of its first and last hundred sections
// each time any section changes; row numbers of one length take the same room,
// so each length is measured once.
class GridViewRowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridViewRowHeader(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    mutable QHash<qsizetype, QSize> sizeByTextLength_;
};

}  // namespace bidsim::project
