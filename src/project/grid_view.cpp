/*
 * Shows a GridTableModel in a QTableView and keeps the two in step. applyLayout copies the grid's
 * font, column widths, hidden columns, header visibility and row heights into the view. To set row
 * heights, applyRowHeights makes the most common height the header's default, and resizeRows
 * resizes only the other rows in one batch. syncFromGrid pushes the grid's current cell and
 * selection into the selection model, and syncToGrid writes them back; the syncing_ flag keeps
 * each direction from echoing the other, and no write-back happens while the model announces a
 * structural change. The view also reports mouse presses over cells and headers and keyboard popup
 * requests, shows cut-off texts in tooltips, paints the workspace colour past the last cell and
 * draws the corner as a header section.
 */
#include "project/grid_view.h"

#include <algorithm>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QStyleOptionHeader>
#include <map>

#include "project/grid_qt_conversions.h"
#include "project/grid_view_row_header.h"

namespace bidsim::project {

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // The user can drag only one rectangle, which matches the grid's single CellRange; only
    // showRowsSelected puts several ranges into the selection model.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // The custom header numbers the rows and caches its text measurements; it must be installed
    // before the resize mode and minimum size below are set on it.
    setVerticalHeader(new GridViewRowHeader(this));
    // Rows share one height unless a row has its own: nothing measures contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 lets grid heights down to one pixel apply as they are, instead of being
    // raised to the style's minimum; gridRowHeight never returns less than 1.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The same holds for column widths, which columnResized also writes back to the grid.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridView::columnResized);
    // The corner button is taken as the view's first button child; if none is found, the corner
    // keeps Qt's own painting and the filter is not installed.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);
    // The header row and the sequence column are fixed cells of the sheet too.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
}

void GridView::setGridModel(GridTableModel* model) {
    // Drops every connection from the previous model to this view, so its signals no longer
    // trigger layout or selection updates here.
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    // setModel gives the view a new selection model, so the selectionModel() connections below
    // must come after this call.
    setModel(model);
    if (!model_) return;
    // A layout refresh can hide columns or reorder rows, so the current cell is placed again after
    // the sizes are applied.
    connect(model_, &GridTableModel::gridLayoutRefreshed, this, [this] {
        applyLayout();
        syncFromGrid();
    });
    connect(model_, &GridTableModel::gridCurrentCellChanged, this, &GridView::syncFromGrid);
    // Example: with a default section height of 20 and inserted grid rows of 20 and 28 pixels,
    // only the 28-pixel row is resized.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // New sections come in at the header's default height; later rows keep theirs.
        std::vector<RowSize> sizes;
        for (int row = first; row <= last; ++row) {
            const int height = gridRowHeight(row);
            if (height != verticalHeader()->defaultSectionSize()) sizes.push_back({row, height});
        }
        resizeRows(sizes);
        // An insertion can move the grid's current row, so the view takes it again from the grid.
        syncFromGrid();
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { syncFromGrid(); });
    // Both a moved current index and a changed selection are written to the grid; syncing_ stops
    // this when the change came from syncFromGrid.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::syncToGrid);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridView::syncToGrid);
    applyLayout();
    syncFromGrid();
}

void GridView::showRowsSelected(std::vector<int> gridRows) {
    if (!model_ || gridRows.empty()) return;
    // The rows are sorted in a copy taken by value. Example: rows 6, 4, 5 give first 4 and last 6;
    // since 6 − 4 + 1 equals the count of 3, the grid gets the range from the first non-fixed
    // column to the last column over rows 4 to 6.
    std::sort(gridRows.begin(), gridRows.end());
    grid::Grid& grid = model_->grid();
    // left is the first non-fixed grid column, and right is the grid's last column.
    const int left = model_->gridCol(0);
    const int right = grid.colCount() - 1;
    const int first = gridRows.front();
    const int last = gridRows.back();
    if (last - first + 1 == static_cast<int>(gridRows.size())) {
        grid.setCurrentCell(left, first);
        grid.setSelection(grid::CellRange{left, first, right, last});
        return;
    }
    // Rows apart, such as 4 and 6: the grid gets only the current cell on row 4, and its selection
    // is left as it was.
    grid.setCurrentCell(left, first);
    QItemSelection shown;
    for (int row : gridRows) {
        const QModelIndex from = model_->indexForCell(left, row);
        const QModelIndex to = model_->indexForCell(right, row);
        // Rows outside the model, whose indexes are invalid, are left out of the shown selection.
        if (from.isValid() && to.isValid()) shown.select(from, to);
    }
    // syncing_ stops syncToGrid from writing this selection back; it would turn rows 4 and 6 into
    // one range that also covers row 5.
    syncing_ = true;
    selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    showingRowsApart_ = true;
}

void GridView::endEdit() {
    // The grid's own selection is shown again before the edit ends, so that a command sees in the
    // view the rows it will act on.
    if (showingRowsApart_) {
        showingRowsApart_ = false;
        syncFromGrid();
    }
    if (state() != QAbstractItemView::EditingState) return;
    // Open editors are direct children of the viewport.
    const auto children = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* editor : children) {
        if (!editor->isVisible()) continue;  // an editor already closed, waiting for deletion
        // commitData must run before closeEditor, so the typed text reaches setData, and any edit
        // handler, before the editor goes away.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::applyLayout() {
    const grid::Grid& grid = model_->grid();
    // setColumnWidth fires sectionResized; while this flag is set, columnResized does not write
    // those widths back to the grid.
    applyingLayout_ = true;
    setFont(toQFont(grid.font()));
    const int fixedCols = model_->gridCol(0);
    const int fixedRows = model_->gridRow(0);
    for (int section = 0; section < model_->columnCount(); ++section) {
        const int col = model_->gridCol(section);
        setColumnHidden(section, grid.colHidden(col));
        // Widths are set only for shown columns; a hidden column's grid width is not touched.
        if (!grid.colHidden(col)) setColumnWidth(section, grid.colWidth(col));
    }
    // Row numbers show only when the grid has a fixed column and grid column 0 is not hidden; that
    // column's width then becomes the header's minimum width.
    const bool showRowNumbers = fixedCols > 0 && !grid.colHidden(0);
    verticalHeader()->setVisible(showRowNumbers);
    if (showRowNumbers) verticalHeader()->setMinimumWidth(grid.colWidth(0));
    horizontalHeader()->setVisible(fixedRows > 0);
    if (fixedRows > 0) horizontalHeader()->setMinimumHeight(grid.rowHeight(0));
    applyRowHeights();
    applyingLayout_ = false;
    // The corner text may have changed with the grid, so the corner is repainted.
    if (corner_) corner_->update();
}

int GridView::gridRowHeight(int modelRow) const {
    const grid::Grid& grid = model_->grid();
    const int row = model_->gridRow(modelRow);
    // While the model and the grid disagree on row counts during a shift, a model row past the
    // grid's last row takes the grid's default height.
    return std::max(1, row < grid.rowCount() ? grid.rowHeight(row) : grid.defaultRowHeight());
}

void GridView::applyRowHeights() {
    // The most common height becomes the header's default, so that a sheet whose
    // rows all carry the same height of their own needs no section resized.
    const int rows = model_->rowCount();
    std::vector<int> heights(static_cast<std::size_t>(rows));
    std::map<int, int> rowsOfHeight;
    for (int row = 0; row < rows; ++row) {
        heights[static_cast<std::size_t>(row)] = gridRowHeight(row);
        ++rowsOfHeight[heights[static_cast<std::size_t>(row)]];
    }
    // The grid's default height starts as the candidate, and another height replaces it only with
    // strictly more rows. Example: default 20 with ten rows of 20 and ten of 24 keeps 20; five of
    // 20 and eight of 24 makes 24 the default, and the five rows of 20 are then resized. Among
    // other heights with equal counts, the smaller one wins, because the map ascends.
    int common = std::max(1, model_->grid().defaultRowHeight());
    int commonCount = rowsOfHeight.contains(common) ? rowsOfHeight[common] : 0;
    for (const auto& [height, count] : rowsOfHeight) {
        if (count > commonCount) {
            common = height;
            commonCount = count;
        }
    }
    verticalHeader()->setDefaultSectionSize(common);
    verticalHeader()->reset();  // every section at the default height
    std::vector<RowSize> sizes;
    for (int row = 0; row < rows; ++row) {
        if (heights[static_cast<std::size_t>(row)] != common) sizes.push_back({row, heights[static_cast<std::size_t>(row)]});
    }
    resizeRows(sizes);
}

void GridView::resizeRows(const std::vector<RowSize>& sizes) {
    if (sizes.empty()) return;
    // With the header's updates on, every single resize works out the positions
    // of all sections, which makes many resizes quadratic; the view redraws once.
    QHeaderView* header = verticalHeader();
    const bool updating = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (const RowSize& size : sizes) header->resizeSection(size.row, size.height);
    // The previous updates state is restored rather than forced on, so a caller that had turned
    // updates off keeps them off.
    header->setUpdatesEnabled(updating);
    viewport()->update();
}

void GridView::columnResized(int section, int /*oldSize*/, int newSize) {
    // A hidden section reports a size of 0, which must not be stored as a width. Sizes set by
    // applyLayout are ignored for the same reason.
    if (applyingLayout_ || !model_ || newSize <= 0) return;
    // A last column stretched over the room left keeps its stored width.
    if (horizontalHeader()->stretchLastSection() && section == horizontalHeader()->logicalIndex(model_->columnCount() - 1))
        return;
    grid::Grid& grid = model_->grid();
    const int col = model_->gridCol(section);
    // Columns beyond the grid, hidden columns and unchanged widths are skipped, so the grid is
    // written only for a real change.
    if (col >= grid.colCount() || grid.colHidden(col) || grid.colWidth(col) == newSize) return;
    grid.setColWidth(col, newSize);  // the user dragged the column border
}

void GridView::syncFromGrid() {
    if (!model_ || syncing_) return;
    const grid::Grid& grid = model_->grid();
    const int fixedCols = model_->gridCol(0);
    // A current cell in a fixed column is shown on the first non-fixed column; a current cell in a
    // fixed row or outside the grid gives an invalid index, and the view's selection is cleared.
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
        // When the view already matches the grid, nothing is set, so repeated notifications do not
        // scroll the view back to the current cell.
        const bool same = selectionModel()->currentIndex() == current && selectionModel()->selection() == wanted;
        if (!same) {
            // NoUpdate moves the current index without touching the selection; the next line then
            // replaces the selection as a whole.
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
        // The grid keeps one range, so several view ranges are merged into their bounding
        // rectangle.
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
    // No write happens when the grid already holds this cell and range.
    if (grid.currentCol() == col && grid.currentRow() == row && grid.selection() == range) return;
    syncing_ = true;
    {
        grid::UpdateBatch batch(grid);  // one notification for both steps
        grid.setCurrentCell(col, row);
        // A one-cell range is left to setCurrentCell alone.
        if (range != grid::CellRange{col, row, col, row}) grid.setSelection(range);
    }
    syncing_ = false;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // The base class runs first, so the current cell and selection have moved before listeners
    // hear of the press, whatever the button.
    QTableView::mousePressEvent(event);
    emit mouseButtonPressed(event->button(), event->globalPosition().toPoint());
}

void GridView::keyPressEvent(QKeyEvent* event) {
    const bool popupKey = event->key() == Qt::Key_Menu ||
                          (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    // While a cell is being edited, these keys go on to the base class instead.
    if (popupKey && state() != QAbstractItemView::EditingState) {
        emit keyboardPopupRequested(currentCellCorner());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
    // The window system turns the menu key into this event; a mouse press has
    // already been answered.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        emit keyboardPopupRequested(currentCellCorner());
        event->accept();
        return;
    }
    // Mouse-driven context menus are ignored, so they pass to the parent widget;
    // mouseButtonPressed has already reported the press.
    event->ignore();
}

bool GridView::textIsCut(const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return false;
    const QVariant cellFont = index.data(Qt::FontRole);
    const QFontMetrics metrics(cellFont.isValid() ? cellFont.value<QFont>() : font());
    // The delegate leaves the focus-frame margin plus one pixel on each side. Example: a metric of
    // 2 gives 6 pixels, so in a 100-pixel cell the text counts as cut beyond 94 pixels.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return metrics.horizontalAdvance(text) > visualRect(index).width() - margins;
}

QPoint GridView::currentCellCorner() const {
    const QRect cell = visualRect(currentIndex());
    // When the current cell is not in view, the popup goes to the viewport's top-left corner.
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) return viewport()->mapToGlobal(QPoint(0, 0));
    return viewport()->mapToGlobal(cell.bottomLeft());
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A text cut by its column shows whole in a tooltip.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && textIsCut(index)) {
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), visualRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Tooltip events are always consumed here, so the model's tooltips never show; a cell
        // whose text fits hides any open tip.
        return true;
    }
    return QTableView::viewportEvent(event);
}

void GridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!model_) return;
    // Outside the cells the grid shows the workspace colour.
    QPainter painter(viewport());
    const QColor workspace = palette().color(QPalette::Dark);
    int right = 0;
    // logicalIndexAt gives -1 when the viewport's last pixel lies past the last section; header
    // length minus offset is then where the cells end in viewport pixels. Example: a length of 800
    // scrolled by 100 ends at 700, and the strip from 700 to the viewport's width is filled.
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
        // Returning true keeps the button from painting itself over the header drawn here.
        return true;
    }
    const bool onHeader = watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport();
    if (onHeader && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        emit mouseButtonPressed(press->button(), press->globalPosition().toPoint());
    }
    // Header presses are only reported and then passed on, so the header still selects rows or
    // columns.
    return QTableView::eventFilter(watched, event);
}

}  // namespace bidsim::project
