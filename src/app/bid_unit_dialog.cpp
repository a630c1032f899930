/*
 * Keeps a registry of bid firms in a two-column grid, with row 0 as the header and firm names in
 * column 1 from row 1 down. The dialog loads the grid from its file when it is built, shows it
 * read-only through a GridTableModel and GridView, and edits it only through the new, modify and
 * delete buttons, which ask for names in input boxes. exec saves the grid back to the same path
 * once the dialog closes, however it closed. In select mode an extra button emits firmSelected
 * with the current row's name. The free functions set up an empty registry, load one with a
 * fallback, and merge in missing firm names.
 */
#include "app/bid_unit_dialog.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <unordered_set>

#include "project/bidder_registry_file.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "project/std_text.h"
#include "project/widget_names.h"
#include "storage/grid_stream.h"
#include "storage/safe_file.h"

namespace bidsim::app {

namespace names = project::widget_names;

namespace {

// Column 0 holds the 序号 header; every name read or written here goes through this column.
constexpr int kFirmColumn = 1;

const QString kInputCaption = QStringLiteral("投标单位");
const QString kInputPrompt = QStringLiteral("请输入新“投标单位名称”");

}  // namespace

// Leaves only the header row and two columns, with the firm column left-aligned and the grid's
// default number format set to the text format.
void setUpEmptyRegistry(grid::Grid& registry) {
    grid::UpdateBatch batch(registry);
    registry.setRowCount(1);
    registry.setColCount(2);
    registry.setText(0, 0, "序号");
    registry.setText(kFirmColumn, 0, "投标单位");
    registry.setColWidth(0, 30);
    registry.setColWidth(kFirmColumn, 200);
    grid::CellStyle left;
    left.horzAlign = grid::HorzAlign::Left;
    left.setMask = grid::kSetsAlignment;
    registry.setColStyle(kFirmColumn, left);
    registry.setDefaultNumberFormat(grid::Grid::kTextNumberFormat);
}

// An unreadable file leaves a fresh empty registry; a readable one is only padded up to two
// columns and one row, so column 1 and the header row always exist afterwards.
void loadRegistry(grid::Grid& registry, const QString& path, QWidget* parent) {
    if (!project::readBidderRegistryFile(registry, path, parent)) {
        setUpEmptyRegistry(registry);
        return;
    }
    // A file of another shape still gets its header row and firm column.
    if (registry.colCount() < 2) registry.setColCount(2);
    if (registry.rowCount() < 1) registry.setRowCount(1);
}

// Returns how many names were appended. Empty names are skipped, and so is any name already in
// column 1 or met earlier in `firms`: with a registry holding A and firms {A, B, B, ""}, only B is
// added and the result is 1.
int addMissingFirms(grid::Grid& registry, const std::vector<std::string>& firms) {
    std::unordered_set<std::string> held;
    for (int row = 1; row < registry.rowCount(); ++row) held.emplace(registry.text(kFirmColumn, row));
    grid::UpdateBatch batch(registry);
    int added = 0;
    for (const std::string& firm : firms) {
        // insert's second member is false when the name is already held, which drops both registry
        // duplicates and repeats within `firms`.
        if (firm.empty() || !held.insert(firm).second) continue;
        registry.setText(kFirmColumn, registry.appendRow(), firm);
        ++added;
    }
    return added;
}

// The grid starts small and is replaced or padded by loadRegistry; its first firm row is made
// current when there is one, so modify, delete and select have a row to act on at once.
BidUnitDialog::BidUnitDialog(QString registryPath, Mode mode, QWidget* parent)
    : QDialog(parent), path_(std::move(registryPath)), registry_(std::make_unique<grid::Grid>(2, 1, 1, 1)) {
    loadRegistry(*registry_, path_, parent);
    if (registry_->rowCount() > 1) registry_->setCurrentCell(kFirmColumn, 1);

    setWindowTitle(QStringLiteral("投标单位信息"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(407, 336);
    // A fixed border with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("投标单位名称"));
    model_ = new project::GridTableModel(*registry_, this);
    view_ = new project::GridView(page);
    view_->setObjectName(QString::fromLatin1(names::kRegistryView));
    view_->setGridModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // names change only through the buttons
    view_->horizontalHeader()->setStretchLastSection(true);    // the firm column takes the room left
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);
    pageLayout->addWidget(view_);

    selectButton_ = new QPushButton(QStringLiteral("选择(&S)"), this);
    selectButton_->setObjectName(QString::fromLatin1(names::kSelectButton));
    newButton_ = new QPushButton(QStringLiteral("新增(&N)"), this);
    newButton_->setObjectName(QString::fromLatin1(names::kNewButton));
    modifyButton_ = new QPushButton(QStringLiteral("修改(&M)"), this);
    modifyButton_->setObjectName(QString::fromLatin1(names::kModifyButton));
    deleteButton_ = new QPushButton(QStringLiteral("删除(&D)"), this);
    deleteButton_->setObjectName(QString::fromLatin1(names::kDeleteButton));
    closeButton_ = new QPushButton(QStringLiteral("关闭(&C)"), this);
    closeButton_->setObjectName(QString::fromLatin1(names::kCloseButton));
    // The select button exists in both modes but is shown only in Select mode.
    selectButton_->setVisible(mode == Mode::Select);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectButton_);
    buttons->addStretch(1);
    buttons->addWidget(newButton_);
    buttons->addWidget(modifyButton_);
    buttons->addWidget(deleteButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    connect(selectButton_, &QPushButton::clicked, this, &BidUnitDialog::selectFirm);
    connect(newButton_, &QPushButton::clicked, this, &BidUnitDialog::newFirm);
    connect(modifyButton_, &QPushButton::clicked, this, &BidUnitDialog::modifyFirm);
    connect(deleteButton_, &QPushButton::clicked, this, &BidUnitDialog::deleteFirm);
    // Closing rejects the dialog, but exec still saves the registry afterwards.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

BidUnitDialog::~BidUnitDialog() {
    // The view and model go before the grid they show.
    delete view_;
    // registry_ is a unique_ptr member, so it is released only after this body, once the view and
    // model are gone.
    delete model_;
}

// The save runs after every close, accept or reject, so each change made through the buttons is
// kept; the dialog's own result is passed back unchanged.
int BidUnitDialog::exec() {
    const int result = QDialog::exec();
    storage::saveGridToFile(*registry_, project::nativePath(path_), true);
    return result;
}

// Returns 0 when the current row is the header or outside the grid; the editing slots take 0 to
// mean no firm is chosen.
int BidUnitDialog::currentFirmRow() const {
    const int row = registry_->currentRow();
    return row >= 1 && row < registry_->rowCount() ? row : 0;
}

// An accepted answer is returned as typed, even if empty; a cancel returns `initial`, so newFirm
// sees an empty name and modifyFirm sees the old one and writes nothing.
QString BidUnitDialog::askFirmName(const QString& initial) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, kInputCaption, kInputPrompt, QLineEdit::Normal, initial, &ok);
    return ok ? answer : initial;  // cancelling answers the initial text
}

void BidUnitDialog::newFirm() {
    const QString name = askFirmName(QString());
    // Names made only of spaces are refused, but an accepted name is stored untrimmed.
    if (name.trimmed().isEmpty()) return;
    const int row = registry_->appendRow();
    registry_->setText(kFirmColumn, row, name.toStdString());
    // When no firm row was current, for example in an empty registry, the new row becomes the
    // current one.
    if (currentFirmRow() == 0) registry_->setCurrentCell(kFirmColumn, row);
}

void BidUnitDialog::modifyFirm() {
    const int row = currentFirmRow();
    if (row == 0) return;
    const QString old = project::fromStd(registry_->text(kFirmColumn, row));
    const QString name = askFirmName(old);
    if (name != old) registry_->setText(kFirmColumn, row, name.toStdString());
}

void BidUnitDialog::deleteFirm() {
    const int row = currentFirmRow();
    if (row == 0) return;
    // Any answer but Yes leaves the registry unchanged.
    if (project::askUser(this, project::promptCaption(), QStringLiteral("是否真的删除此投标单位吗？"),
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Removes only the current row; the firm rows below it move up by one.
    registry_->deleteRows(row, 1);
}

void BidUnitDialog::selectFirm() {
    // With only the header there is nothing to pick, so the user is told to add a firm first; with
    // firms but no current firm row the call simply returns.
    if (registry_->rowCount() <= 1) {
        project::askUser(this, project::promptCaption(),
                         QStringLiteral("对不起，没有可以选择的\"投标单位\",请先增加投标单位."), QMessageBox::Information,
                         QMessageBox::Ok);
        return;
    }
    const int row = currentFirmRow();
    if (row == 0) return;
    // Emits the name without closing the dialog; closing stays with the close button.
    emit firmSelected(project::fromStd(registry_->text(kFirmColumn, row)));
}

}  // namespace bidsim::app
