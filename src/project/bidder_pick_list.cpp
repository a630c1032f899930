#include "project/bidder_pick_list.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace bidsim::project {

namespace {
constexpr int kColumns = 3;
constexpr int kEntryHeight = 18;
}  // namespace

BidderPickList::BidderPickList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    updateGrid();
}

void BidderPickList::setFirms(const QStringList& firms) {
    clear();
    for (const QString& firm : firms) {
        auto* item = new QListWidgetItem(firm, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void BidderPickList::setAllChecked(bool checked) {
    const Qt::CheckState wanted = checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() != wanted) item(i)->setCheckState(wanted);
    }
}

QStringList BidderPickList::checkedFirms() const {
    QStringList firms;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked) firms << item(i)->text();
    }
    return firms;
}

void BidderPickList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    updateGrid();
}

void BidderPickList::updateGrid() {
    const int columnWidth = std::max(40, viewport()->width() / kColumns);
    setGridSize(QSize(columnWidth, kEntryHeight));
}

}  // namespace bidsim::project
