#pragma once

#include <QListWidget>
#include <QStringList>

namespace bidsim::project {

// The firms of the bidder registry with a check box each, laid out top to
// bottom in three columns of 18-pixel entries. Filled once; afterwards the
// user only checks and unchecks entries.
class BidderPickList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kEntryHeight = 18;

    explicit BidderPickList(QWidget* parent = nullptr);

    void setFirms(const QStringList& firms);  // every entry unchecked
    void setAllChecked(bool checked);
    QStringList checkedFirms() const;         // in list order

    // Whether the entry's name is cut by its column; such a name shows whole
    // in a tooltip.
    bool nameIsCut(const QListWidgetItem* item) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateGrid();
};

}  // namespace bidsim::project
