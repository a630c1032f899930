#include "project/grid_view.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "project/grid_qt_conversions.h"

namespace bidsim::project {

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Rows share one height unless a row has its own: nothing measures contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridView::columnResized);
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);
}

void GridView::setGridModel(GridTableModel* model) {
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    ownHeightRows_.clear();
    if (!model_) return;
    connect(model_, &GridTableModel::gridLayoutRefreshed, this, [this] {
        applyLayout();
        syncFromGrid();
    });
    connect(model_, &GridTableModel::gridCurrentCellChanged, this, &GridView::syncFromGrid);
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // The header moves the sizes of later rows along; only the new rows need a look.
        for (int& row : ownHeightRows_)
            if (row >= first) row += last - first + 1;
        const grid::Grid& grid = model_->grid();
        for (int row = first; row <= last; ++row) {
            const int gridRow = model_->gridRow(row);
            if (!grid.rowHasOwnHeight(gridRow)) continue;
            verticalHeader()->resizeSection(row, std::max(1, grid.rowHeight(gridRow)));
            ownHeightRows_.push_back(row);
        }
        syncFromGrid();
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        std::erase_if(ownHeightRows_, [&](int row) { return row >= first && row <= last; });
        for (int& row : ownHeightRows_)
            if (row > last) row -= last - first + 1;
        syncFromGrid();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::syncToGrid);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridView::syncToGrid);
    applyLayout();
    syncFromGrid();
}

void GridView::endEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    const auto children = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* editor : children) {
        if (!editor->isVisible()) continue;  // an editor already closed, waiting for deletion
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::applyLayout() {
    const grid::Grid& grid = model_->grid();
    applyingLayout_ = true;
    setFont(toQFont(grid.font()));
    verticalHeader()->setDefaultSectionSize(std::max(1, grid.defaultRowHeight()));
    const int fixedCols = model_->gridCol(0);
    const int fixedRows = model_->gridRow(0);
    for (int section = 0; section < model_->columnCount(); ++section) {
        const int col = model_->gridCol(section);
        setColumnHidden(section, grid.colHidden(col));
        if (!grid.colHidden(col)) setColumnWidth(section, grid.colWidth(col));
    }
    const bool showRowNumbers = fixedCols > 0 && !grid.colHidden(0);
    verticalHeader()->setVisible(showRowNumbers);
    if (showRowNumbers) verticalHeader()->setMinimumWidth(grid.colWidth(0));
    horizontalHeader()->setVisible(fixedRows > 0);
    if (fixedRows > 0) horizontalHeader()->setMinimumHeight(grid.rowHeight(0));
    ownHeightRows_.clear();
    verticalHeader()->reset();  // every section back to the default height
    applyRowHeights();
    applyingLayout_ = false;
    if (corner_) corner_->update();
}

void GridView::applyRowHeights() {
    const grid::Grid& grid = model_->grid();
    const int defaultHeight = std::max(1, grid.defaultRowHeight());
    std::vector<int> now;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const int gridRow = model_->gridRow(row);
        if (gridRow < grid.rowCount() && grid.rowHasOwnHeight(gridRow)) now.push_back(row);
    }
    for (int row : ownHeightRows_)
        if (row < model_->rowCount()) verticalHeader()->resizeSection(row, defaultHeight);
    for (int row : now) verticalHeader()->resizeSection(row, std::max(1, grid.rowHeight(model_->gridRow(row))));
    ownHeightRows_ = std::move(now);
}

void GridView::columnResized(int section, int /*oldSize*/, int newSize) {
    if (applyingLayout_ || !model_ || newSize <= 0) return;
    grid::Grid& grid = model_->grid();
    const int col = model_->gridCol(section);
    if (col >= grid.colCount() || grid.colHidden(col) || grid.colWidth(col) == newSize) return;
    grid.setColWidth(col, newSize);  // the user dragged the column border
}

void GridView::syncFromGrid() {
    if (!model_ || syncing_) return;
    const grid::Grid& grid = model_->grid();
    const int fixedCols = model_->gridCol(0);
    const int col = std::max(grid.currentCol(), fixedCols);
    const QModelIndex current = model_->indexForCell(col, grid.currentRow());
    syncing_ = true;
    if (!current.isValid()) {
        selectionModel()->clear();
    } else {
        const grid::CellRange& range = grid.selection();
        const QModelIndex topLeft = model_->indexForCell(std::max(range.left, fixedCols), range.top);
        const QModelIndex bottomRight = model_->indexForCell(std::max(range.right, fixedCols), range.bottom);
        QItemSelection wanted;
        if (topLeft.isValid() && bottomRight.isValid()) wanted.select(topLeft, bottomRight);
        else wanted.select(current, current);
        const bool same = selectionModel()->currentIndex() == current && selectionModel()->selection() == wanted;
        if (!same) {
            selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
            scrollTo(current);
        }
    }
    syncing_ = false;
}

void GridView::syncToGrid() {
    if (!model_ || syncing_ || model_->changingStructure()) return;
    const QModelIndex current = selectionModel()->currentIndex();
    if (!current.isValid()) return;
    const int col = model_->gridCol(current.column());
    const int row = model_->gridRow(current.row());
    grid::CellRange range{col, row, col, row};
    const QItemSelection selection = selectionModel()->selection();
    if (!selection.isEmpty()) {
        int top = selection.first().top(), bottom = selection.first().bottom();
        int left = selection.first().left(), right = selection.first().right();
        for (const QItemSelectionRange& part : selection) {
            top = std::min(top, part.top());
            bottom = std::max(bottom, part.bottom());
            left = std::min(left, part.left());
            right = std::max(right, part.right());
        }
        range = grid::CellRange{model_->gridCol(left), model_->gridRow(top), model_->gridCol(right),
                                model_->gridRow(bottom)};
        // While the mouse press moves the current cell, the old selection still stands.
        if (!range.contains(col, row)) range = grid::CellRange{col, row, col, row};
    }
    grid::Grid& grid = model_->grid();
    if (grid.currentCol() == col && grid.currentRow() == row && grid.selection() == range) return;
    syncing_ = true;
    {
        grid::UpdateBatch batch(grid);  // one notification for both steps
        grid.setCurrentCell(col, row);
        if (range != grid::CellRange{col, row, col, row}) grid.setSelection(range);
    }
    syncing_ = false;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    emit mouseButtonPressed(event->button(), event->globalPosition().toPoint());
}

void GridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!model_) return;
    // Outside the cells the grid shows the workspace colour.
    QPainter painter(viewport());
    const QColor workspace = palette().color(QPalette::Dark);
    int right = 0;
    const int lastCol = horizontalHeader()->logicalIndexAt(viewport()->width() - 1);
    if (lastCol < 0) right = horizontalHeader()->length() - horizontalHeader()->offset();
    int bottom = 0;
    const int lastRow = verticalHeader()->logicalIndexAt(viewport()->height() - 1);
    if (lastRow < 0) bottom = verticalHeader()->length() - verticalHeader()->offset();
    if (lastCol < 0) painter.fillRect(QRect(right, 0, viewport()->width() - right, viewport()->height()), workspace);
    if (lastRow < 0) painter.fillRect(QRect(0, bottom, viewport()->width(), viewport()->height() - bottom), workspace);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint && model_) {
        // The corner shows the top-left fixed cell, like a header section.
        QPainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.text = model_->cornerText();
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.orientation = Qt::Horizontal;
        painter.setFont(font());
        style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace bidsim::project
