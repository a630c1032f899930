#pragma once

#include <QTableView>
#include <vector>

#include "project/grid_table_model.h"

class QAbstractButton;

namespace bidsim::project {

// A table view of a GridTableModel: takes the grid's font, row heights, column
// widths and hidden columns, keeps the view's current cell and selection (one
// contiguous range) in step with the grid's in both directions, and reports
// mouse buttons going down over its cells.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    void setGridModel(GridTableModel* model);
    GridTableModel* gridModel() const { return model_; }

    // Ends a cell edit in progress, keeping the typed text in the cell, so that
    // a command started from the keyboard or the toolbar sees what was typed.
    void endEdit();

    // Shows the given grid rows selected. Adjacent rows become the grid's
    // selection; rows apart are shown selected in the view only, with the
    // grid's current cell on the first of them, until the grid's selection
    // changes or a command (which ends the edit first) shows it again, so a
    // command never acts on rows other than those the grid has selected.
    void showRowsSelected(std::vector<int> gridRows);

signals:
    // A mouse button went down over the cells, the header row or the sequence
    // column, at this position on the screen.
    void mouseButtonPressed(Qt::MouseButton button, const QPoint& globalPos);
    // The menu key or Shift+F10: a popup is wanted at the current cell, whose
    // lower left corner is at this position on the screen.
    void keyboardPopupRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLayout();
    struct RowSize {
        int row;
        int height;
    };
    void applyRowHeights();
    void resizeRows(const std::vector<RowSize>& sizes);
    int gridRowHeight(int modelRow) const;  // in pixels, at least 1
    void syncFromGrid();
    void syncToGrid();
    void columnResized(int section, int oldSize, int newSize);
    QPoint currentCellCorner() const;
    bool textIsCut(const QModelIndex& index) const;

    GridTableModel* model_ = nullptr;
    QAbstractButton* corner_ = nullptr;
    bool applyingLayout_ = false;
    bool syncing_ = false;
    bool showingRowsApart_ = false;
};

}  // namespace bidsim::project
