#include "project/grid_view_row_header.h"

#include <QEvent>

namespace bidsim::project {

GridViewRowHeader::GridViewRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    // As a table view's own row header: a click selects the row.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void GridViewRowHeader::setModel(QAbstractItemModel* model) {
    sizeByTextLength_.clear();
    QHeaderView::setModel(model);
}

QSize GridViewRowHeader::sectionSizeFromContents(int logicalIndex) const {
    if (!model()) return QHeaderView::sectionSizeFromContents(logicalIndex);
    // Digits share one width in the fonts a sheet is shown in.
    const qsizetype length = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().size();
    auto it = sizeByTextLength_.constFind(length);
    if (it == sizeByTextLength_.cend()) {
        it = sizeByTextLength_.insert(length, QHeaderView::sectionSizeFromContents(logicalIndex));
    }
    return *it;
}

namespace {

bool changesMeasures(const QEvent* event) {
    return event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
           event->type() == QEvent::LocaleChange;
}

}  // namespace

// The viewport hears of a new font before the header does, and Qt re-measures
// the header then: the lengths measured so far go already at that point.
bool GridViewRowHeader::viewportEvent(QEvent* event) {
    if (changesMeasures(event)) sizeByTextLength_.clear();
    return QHeaderView::viewportEvent(event);
}

bool GridViewRowHeader::event(QEvent* event) {
    if (changesMeasures(event)) sizeByTextLength_.clear();
    return QHeaderView::event(event);
}

}  // namespace bidsim::project
