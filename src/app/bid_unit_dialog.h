#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "grid/grid.h"

class QPushButton;

namespace bidsim::project {
class GridTableModel;
class GridView;
}  // namespace bidsim::project

namespace bidsim::app {

// The bidder registry dialog (TFrmBidUnit, "投标单位信息"): the firm names of
// BidUnit.but, one per row in column 1 under the header row. Names change only
// through the buttons; the header row is never edited or deleted. The whole
// registry is saved each time the dialog closes.
class BidUnitDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        Edit,    // from the main menu
        Select,  // from a project window: the select button hands firms over
    };

    // Loads the registry file when it exists, else starts with the header row
    // only. A damaged file is named with the offer to start empty, keeping it
    // beside; refused, or unreadable, it throws storage::StorageError and no
    // dialog is made, so the file is not overwritten.
    explicit BidUnitDialog(QString registryPath, Mode mode = Mode::Edit, QWidget* parent = nullptr);
    ~BidUnitDialog() override;

    // Runs the dialog modally, then saves the registry (also when nothing
    // changed). A failing save throws storage::StorageError to the caller.
    int exec() override;

    const grid::Grid& registry() const { return *registry_; }
    project::GridView* firmView() const { return view_; }
    QPushButton* selectButton() const { return selectButton_; }
    QPushButton* newButton() const { return newButton_; }
    QPushButton* modifyButton() const { return modifyButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* closeButton() const { return closeButton_; }

signals:
    // Select mode: the firm of the current row, to be added to the project's sheet.
    void firmSelected(const QString& firmName);

private:
    void newFirm();
    void modifyFirm();
    void deleteFirm();
    void selectFirm();
    // The row of the current firm, or 0 when the header or nothing is current.
    int currentFirmRow() const;
    QString askFirmName(const QString& initial);

    QString path_;
    std::unique_ptr<grid::Grid> registry_;
    project::GridTableModel* model_ = nullptr;
    project::GridView* view_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* modifyButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

// The registry of a new BidUnit.but: header row "序号", "投标单位", widths 30
// and 200, firm names aligned left, text format.
void setUpEmptyRegistry(grid::Grid& registry);

// Reads the registry file at `path` into `registry`, or sets up an empty
// registry when there is no file (or the user starts afresh from a damaged
// one, asked over `parent`). A file of another shape still gets its header
// row and firm column. An unreadable file throws storage::StorageError.
void loadRegistry(grid::Grid& registry, const QString& path, QWidget* parent);

// Appends the firms the registry does not hold yet, each once, in the order
// given; empty names are left out. Returns how many were added.
int addMissingFirms(grid::Grid& registry, const std::vector<std::string>& firms);

}  // namespace bidsim::app
