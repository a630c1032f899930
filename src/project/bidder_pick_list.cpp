/*
 * A checkable list of firm names laid out in three columns that fill top to bottom and then wrap.
 * The grid size is computed again on every resize, so the columns always split the viewport width.
 * A tooltip appears only for a name its column cuts off. The colours are taken from the tooltip
 * palette.
 */
#include "project/bidder_pick_list.h"

#include <QHelpEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

namespace bidsim::project {

namespace {
constexpr int kColumns = 3;
}  // namespace

BidderPickList::BidderPickList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette colours = palette();
    // The list's background and text take the tooltip colours.
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    updateGrid();
}

void BidderPickList::setFirms(const QStringList& firms) {
    clear();
    for (const QString& firm : firms) {
        auto* item = new QListWidgetItem(firm, this);
        // User-checkable, so a click toggles the check box shown beside each name.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void BidderPickList::setAllChecked(bool checked) {
    const Qt::CheckState wanted = checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < count(); ++i) {
        // Only entries whose state differs are set; entries already in the wanted state are left
        // alone.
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

bool BidderPickList::nameIsCut(const QListWidgetItem* item) const {
    // The check box takes its indicator width plus label spacing on both sides. A name is cut when
    // its pixel width exceeds what is left of the entry's rectangle.
    const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
                         2 * style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    return fontMetrics().horizontalAdvance(item->text()) > visualItemRect(item).width() - checkBox;
}

bool BidderPickList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* entry = itemAt(help->pos());
        if (entry && nameIsCut(entry)) {
            // Passing the entry's rectangle makes the tooltip close when the pointer leaves that
            // entry.
            QToolTip::showText(help->globalPos(), entry->text(), viewport(), visualItemRect(entry));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // The event is handled here for every entry, so the base class never shows a tooltip of
        // its own.
        return true;
    }
    return QListWidget::viewportEvent(event);
}

void BidderPickList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    updateGrid();
}

void BidderPickList::updateGrid() {
    // Each column gets a third of the viewport, with 40 pixels as the floor. For example, a
    // 300-pixel viewport gives 100-pixel columns.
    const int columnWidth = std::max(40, viewport()->width() / kColumns);
    setGridSize(QSize(columnWidth, kEntryHeight));
}

}  // namespace bidsim::project
