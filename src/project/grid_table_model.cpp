/*
 * Presents a grid as a Qt table model of its non-fixed cells: grid row 0 supplies the horizontal
 * header's texts and fonts when fixed rows exist, fixed columns are left out, and rows are
 * numbered from 1. The model observes the grid and turns its notifications into model signals. Row
 * insertions and removals pass on one by one when the counts agree, and anything else becomes a
 * full reset. While an insertion or removal is announced, pending_ maps model rows to the grid,
 * which has already changed while rows_ has not. Qt fonts are cached per grid font id and dropped
 * on each reset or layout change.
 */
#include "project/grid_table_model.h"

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QPalette>

#include "project/grid_qt_conversions.h"
#include "project/std_text.h"

namespace bidsim::project {

GridTableModel::GridTableModel(grid::Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    // Counts are taken before observing, so the first notification is compared against the grid's
    // current shape.
    refreshCounts();
    registration_ = grid_.observe(*this);
}

int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

int GridTableModel::sourceRow(int modelRow) const {
    // Inserting 3 rows at model row 5 maps row 5 to the grid row of model row 8, as the grid
    // already holds the new rows; removing 2 at row 5 gives rows 5 and 6 no source (-1) and maps
    // row 7 to model row 5's grid row.
    if (!pending_.active || modelRow < pending_.first) return gridRow(modelRow);
    if (pending_.inserted > 0) return gridRow(modelRow + pending_.inserted);
    if (modelRow < pending_.first + pending_.removed) return -1;
    return gridRow(modelRow - pending_.removed);
}

const QFont& GridTableModel::fontFor(grid::FontId id) const {
    auto it = fonts_.find(id);
    // Converted on first use and kept until fullReset or gridLayoutChanged clears the cache.
    if (it == fonts_.end()) it = fonts_.insert(id, toQFont(grid_.fontById(id)));
    return *it;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= cols_) return {};
    const int row = sourceRow(index.row());
    const int col = gridCol(index.column());
    // A row without source during a removal, or a grid smaller than the counts, yields no data.
    if (row < 0 || row >= grid_.rowCount() || col >= grid_.colCount()) return {};
    const grid::CellView cell = grid_.cell(col, row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return fromStd(cell.text);
    case Qt::ForegroundRole: {
        const grid::Color color = grid_.effectiveFontColor(col, row);
        if (color == grid::kColorWindowText) return {};  // the palette's own text colour
        return QBrush(toQColor(color, QApplication::palette()));
    }
    case Qt::FontRole:
        return fontFor(cell.font);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQtAlignment(grid_.effectiveHorzAlign(col, row)));
    case Qt::BackgroundRole: {
        const grid::CellStyle& style = grid_.styleById(cell.style);
        // No brush when the style sets no background or sets the window colour, so the view's own
        // background shows.
        if (!(style.setMask & grid::kSetsBackground) || style.background == grid::kColorWindow) return {};
        return QBrush(toQColor(style.background, QApplication::palette()));
    }
    default:
        return {};
    }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rows_ || index.column() >= cols_) return false;
    // The grid reports the change, which becomes dataChanged.
    const int col = gridCol(index.column());
    const int row = gridRow(index.row());
    // A set edit handler decides the edit and its result; otherwise the text goes straight to the
    // grid.
    if (editHandler_) return editHandler_(col, row, value.toString());
    grid_.setText(col, row, value.toString().toStdString());
    return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Row headers number model rows from 1, whatever the fixed rows.
        if (role == Qt::DisplayRole) return section + 1;
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    if (section < 0 || section >= cols_) return {};
    const int col = gridCol(section);
    // Without fixed rows, or for a column the grid lacks, columns are numbered from 1.
    if (fixedRows_ == 0 || grid_.rowCount() == 0 || col >= grid_.colCount()) {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        // Grid row 0 heads the column even when there are several fixed rows.
        return fromStd(grid_.text(col, 0));
    case Qt::FontRole:
        return fontFor(grid_.cell(col, 0).font);
    default:
        return {};
    }
}

QModelIndex GridTableModel::indexForCell(int col, int row) const {
    const int modelRow = row - fixedRows_;
    const int modelCol = col - fixedCols_;
    // Cells in fixed rows or columns have no model index.
    if (modelRow < 0 || modelRow >= rows_ || modelCol < 0 || modelCol >= cols_) return {};
    return index(modelRow, modelCol);
}

QString GridTableModel::cornerText() const {
    // Only when both fixed rows and fixed columns exist.
    if (fixedRows_ == 0 || fixedCols_ == 0 || grid_.rowCount() == 0 || grid_.colCount() == 0) return {};
    return fromStd(grid_.text(0, 0));
}

void GridTableModel::refreshCounts() {
    // Fixed counts are capped at the grid's size, so rows_ and cols_ never drop below zero.
    fixedRows_ = std::min(grid_.fixedRows(), grid_.rowCount());
    fixedCols_ = std::min(grid_.fixedCols(), grid_.colCount());
    rows_ = grid_.rowCount() - fixedRows_;
    cols_ = grid_.colCount() - fixedCols_;
}

namespace {

// Marks the model as changing its structure for the lifetime of the guard.
class StructureGuard {
public:
    // Nested guards each raise the depth once, so it stays above zero until the outermost
    // structural change ends.
    explicit StructureGuard(int& depth) : depth_(depth) { ++depth_; }
    ~StructureGuard() { --depth_; }
    StructureGuard(const StructureGuard&) = delete;
    StructureGuard& operator=(const StructureGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

void GridTableModel::fullReset() {
    StructureGuard guard(structureDepth_);
    beginResetModel();
    // Every font is converted again from the grid after the reset.
    fonts_.clear();
    refreshCounts();
    endResetModel();
    emit gridLayoutRefreshed();
}

void GridTableModel::gridCellsChanged(const grid::CellRange& range) {
    // Any change reaching a fixed row refreshes all horizontal headers, since their texts come
    // from row 0.
    if (range.top < fixedRows_) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols_ - 1));
    // A range wholly within fixed rows or columns, or an empty model, needs no dataChanged.
    if (rows_ == 0 || cols_ == 0 || range.bottom < fixedRows_ || range.right < fixedCols_) return;
    // E.g. with one fixed row, grid rows 0 to 4 become model rows 0 to 3.
    const int top = std::clamp(range.top - fixedRows_, 0, rows_ - 1);
    const int bottom = std::clamp(range.bottom - fixedRows_, 0, rows_ - 1);
    const int left = std::clamp(range.left - fixedCols_, 0, cols_ - 1);
    const int right = std::clamp(range.right - fixedCols_, 0, cols_ - 1);
    emit dataChanged(index(top, left), index(bottom, right));
}

void GridTableModel::gridRowsInserted(int first, int count) {
    // An insertion among the fixed rows, a changed fixed-row count, or a row count other than
    // rows_ plus count cannot pass on as one insertion, so the model resets.
    if (first < fixedRows_ || grid_.fixedRows() != fixedRows_ || grid_.rowCount() - fixedRows_ != rows_ + count) {
        fullReset();
        return;
    }
    StructureGuard guard(structureDepth_);
    const int modelFirst = first - fixedRows_;
    // pending_ covers views reacting to beginInsertRows and is cleared once rows_ includes the new
    // rows, so from then on data() maps them directly.
    pending_ = PendingShift{true, modelFirst, count, 0};
    beginInsertRows(QModelIndex(), modelFirst, modelFirst + count - 1);
    rows_ += count;
    pending_ = PendingShift{};
    endInsertRows();
}

void GridTableModel::gridRowsRemoved(int first, int count) {
    // A removal among the fixed rows, or a row count other than rows_ less count, resets the model
    // instead.
    if (first < fixedRows_ || grid_.rowCount() - fixedRows_ != rows_ - count) {
        fullReset();
        return;
    }
    StructureGuard guard(structureDepth_);
    const int modelFirst = first - fixedRows_;
    pending_ = PendingShift{true, modelFirst, 0, count};
    beginRemoveRows(QModelIndex(), modelFirst, modelFirst + count - 1);
    rows_ -= count;
    pending_ = PendingShift{};
    endRemoveRows();
}

void GridTableModel::gridLayoutChanged() {
    // Changed counts move indexes, so only a reset keeps views in step.
    const bool sameShape = grid_.fixedRows() == fixedRows_ && grid_.fixedCols() == fixedCols_ &&
                           grid_.rowCount() - fixedRows_ == rows_ && grid_.colCount() - fixedCols_ == cols_;
    if (!sameShape) {
        fullReset();
        return;
    }
    // Same cells, other fonts, sizes or order: no index moves, so a layout change suffices.
    {
        StructureGuard guard(structureDepth_);
        emit layoutAboutToBeChanged();
        fonts_.clear();
        emit layoutChanged();
    }
    // The header's texts and fonts may have changed with the layout.
    if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    emit gridLayoutRefreshed();
}

void GridTableModel::gridCurrentChanged() { emit gridCurrentCellChanged(); }

}  // namespace bidsim::project
