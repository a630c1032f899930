#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>

#include <functional>

#include "grid/grid.h"

namespace bidsim::project {

// A Qt table model over a grid::Grid. The fixed rows and columns are not model
// cells: fixed row 0 gives the horizontal header texts, and the vertical header
// numbers the rows 1, 2, 3 ... . Edits store exactly the typed text.
//
// The grid reports changes after they happened, while Qt expects to be told
// before; the model therefore keeps its own row and column counts and, while it
// announces an insertion or removal, maps its old rows onto the grid's new ones.
class GridTableModel : public QAbstractTableModel, private grid::GridObserver {
    Q_OBJECT

public:
    explicit GridTableModel(grid::Grid& grid, QObject* parent = nullptr);

    grid::Grid& grid() const { return grid_; }

    // When set, typed text goes to the handler instead of straight into the
    // grid: its owner may check it, store it as one undo step, or refuse it
    // (false: the cell keeps its text).
    using EditHandler = std::function<bool(int col, int row, const QString& text)>;
    void setEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Grid coordinates of model rows and columns, and the model index of a grid
    // cell (invalid for fixed cells and cells outside the grid).
    int gridRow(int modelRow) const { return modelRow + fixedRows_; }
    int gridCol(int modelCol) const { return modelCol + fixedCols_; }
    QModelIndex indexForCell(int col, int row) const;

    // Text of the top-left fixed cell, shown in the view's corner.
    QString cornerText() const;

    // True while the model tells Qt about a change of rows or layout; views do
    // not write their selection back to the grid meanwhile.
    bool changingStructure() const { return structureDepth_ > 0; }

signals:
    // Sizes, hidden columns, fonts or row order may have changed: views re-apply them.
    void gridLayoutRefreshed();
    // The grid's current cell or selection moved.
    void gridCurrentCellChanged();

private:
    void gridCellsChanged(const grid::CellRange& range) override;
    void gridRowsInserted(int first, int count) override;
    void gridRowsRemoved(int first, int count) override;
    void gridLayoutChanged() override;
    void gridCurrentChanged() override;

    // The grid row shown by a model row, or -1 while that row is being removed.
    int sourceRow(int modelRow) const;
    const QFont& fontFor(grid::FontId id) const;
    void refreshCounts();
    void fullReset();

    grid::Grid& grid_;
    grid::ObserverRegistration registration_;
    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;

    // A structural change of the grid that Qt is being told about.
    struct PendingShift {
        bool active = false;
        int first = 0;     // first model row concerned
        int inserted = 0;  // rows the grid gained at `first`
        int removed = 0;   // rows the grid lost at `first`
    };
    PendingShift pending_;
    int structureDepth_ = 0;
    mutable QHash<grid::FontId, QFont> fonts_;
    EditHandler editHandler_;
};

}  // namespace bidsim::project
