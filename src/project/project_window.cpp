/*
 * Hosts one open project as a window of five tabbed pages over one document, and turns the pages'
 * buttons and the sheet's edits into commands. Each command runs through command(), which ends any
 * cell edit in progress and sends a thrown error to the host's error report. Sheet edits and
 * analysis runs become named steps on the window's own undo stack, and opening a file clears that
 * stack. The host gets the current firm, popup requests, progress and save questions, and is told
 * when the window is saved on closing or destroyed.
 */
#include "project/project_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <variant>
#include <vector>

#include "evaluation/bid_row_commands.h"
#include "evaluation/chart_points.h"
#include "evaluation/evaluation_apply.h"
#include "evaluation/sheet.h"
#include "project/bidder_pick_list.h"
#include "project/bidder_registry_file.h"
#include "project/command_guard.h"
#include "project/evaluation_page.h"
#include "project/evaluation_report.h"
#include "project/grid_table_model.h"
#include "project/grid_view.h"
#include "project/message_box.h"
#include "project/method_change_command.h"
#include "project/native_path.h"
#include "project/price_check_page.h"
#include "project/project_host.h"
#include "project/project_info_page.h"
#include "project/result_chart.h"
#include "project/result_chart_page.h"
#include "project/run_results_step_command.h"
#include "project/std_text.h"
#include "project/strategy_page.h"
#include "project/strategy_source.h"
#include "project/widget_names.h"
#include "storage/grid_stream.h"
#include "storage/project_file.h"
#include "storage/project_opening.h"
#include "storage/text_encoding.h"

namespace bidsim::project {

namespace names = widget_names;

// Builds the pages in tab order and sends each page's errors to host_.reportError. The bidder
// registry is loaded last because it fills infoPage_'s pick list. showPage and currentPage work
// with these tab indices, so adding or moving a tab shifts them.
ProjectWindow::ProjectWindow(ProjectHost& host, const QString& registryPath, QWidget* parent)
    : QWidget(parent),
      host_(host),
      registryGrid_(2, 1, 1, 1),
      report_(std::make_unique<EvaluationReport>()) {
    setObjectName(QString::fromLatin1(names::kProjectWindow));
    setAttribute(Qt::WA_DeleteOnClose, false);  // the frame around it owns the lifetime
    sheetModel_ = std::make_unique<GridTableModel>(document_.sheet(), this);
    undoStack_ = new QUndoStack(this);
    // Every cell edit typed into the sheet goes through editCell, which supplies the handler's
    // result.
    sheetModel_->setEditHandler([this](int col, int row, const QString& text) { return editCell(col, row, text); });

    pages_ = std::make_unique<QTabWidget>(this);
    pages_->setObjectName(QString::fromLatin1(names::kPages));
    infoPage_ = new ProjectInfoPage(document_, pages_.get());
    evaluationPage_ = new EvaluationPage(document_, sheetModel_.get(), pages_.get());
    evaluationPage_->setMethodChanger([this](const QString& stepName, const evaluation::ProjectMethod& method,
                                             const evaluation::ResolvedMethod& resolved) {
        changeMethod(stepName, method, resolved);
    });
    chartContainer_ = new QWidget(pages_.get());
    chartContainer_->setObjectName(QString::fromLatin1(names::kChartPage));
    chartPage_ = new ResultChartPage(document_, chartContainer_);
    chartPage_->setErrorSink([this](const QString& text) { host_.reportError(text); });
    auto* chartLayout = new QVBoxLayout(chartContainer_);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chartPage_);
    pages_->addTab(infoPage_, QStringLiteral("基本信息"));
    pages_->addTab(evaluationPage_, QStringLiteral("模似评标"));
    pages_->addTab(chartContainer_, QStringLiteral("评标曲线分析"));
    strategyPage_ = new StrategyPage(pages_.get());
    strategyPage_->setErrorSink([this](const QString& text) { host_.reportError(text); });
    // The strategy page gets the file path only when it names an existing file; an untitled or
    // unsaved window passes an empty path.
    strategyPage_->setSource([this] { return strategySourceOf(document_, hasExistingFile() ? filePath_ : QString()); });
    strategyPage_->observe(document_);
    pages_->addTab(strategyPage_, QStringLiteral("报价策略分析"));
    priceCheckPage_ = new PriceCheckPage(document_, pages_.get());
    priceCheckPage_->setErrorSink([this](const QString& text) { host_.reportError(text); });
    // Checked rows from the price check page are shown selected on the evaluation page's sheet.
    priceCheckPage_->setRowsChosen([this](const std::vector<int>& rows) {
        showPage(EvaluationPageIndex);
        sheetView()->showRowsSelected(rows);
    });
    pages_->addTab(priceCheckPage_, QStringLiteral("报价分析"));
    pages_->setCurrentIndex(InfoPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_.get());

    connect(infoPage_->checkAllButton(), &QPushButton::clicked, this, &ProjectWindow::checkAllFirms);
    connect(infoPage_->clearButton(), &QPushButton::clicked, this, &ProjectWindow::clearAllFirms);
    connect(infoPage_->extractButton(), &QPushButton::clicked, this, &ProjectWindow::extractFirms);
    const EvaluationPage::Buttons& buttons = evaluationPage_->buttons();
    connect(buttons.analyse, &QPushButton::clicked, this, &ProjectWindow::analyse);
    connect(buttons.invalidate, &QPushButton::clicked, this, &ProjectWindow::invalidateBids);
    connect(buttons.sortAscending, &QPushButton::clicked, this, &ProjectWindow::sortAscending);
    // Each move of the sheet's current cell updates the firm shown in the host's status bar.
    connect(sheetModel_.get(), &GridTableModel::gridCurrentCellChanged, this, &ProjectWindow::reportCurrentFirm);
    connect(sheetView(), &GridView::mouseButtonPressed, this, &ProjectWindow::sheetMousePressed);
    connect(sheetView(), &GridView::keyboardPopupRequested, this,
            [this](const QPoint& globalPos) { host_.showSheetPopup(globalPos); });

    // The hidden registry grid keeps names exactly as stored.
    registryGrid_.setDefaultNumberFormat(grid::Grid::kTextNumberFormat);
    loadBidderRegistry(registryPath);
}

ProjectWindow::~ProjectWindow() {
    // The host forgets this window first: leaving the main window's undo group
    // makes the edit menu ask for the active window.
    host_.projectWindowDestroyed(this);
    // Deleted here, while the window's members still exist, rather than among the other children
    // later in QObject's destructor.
    delete undoStack_;
}

// Ends any cell edit first, so the command sees the text being typed.
template <typename Command>
void ProjectWindow::command(Command&& run) {
    sheetView()->endEdit();
    runGuarded(std::forward<Command>(run), [this](const QString& text) { host_.reportError(text); });
}

void ProjectWindow::guarded(const std::function<void()>& run) { command(run); }

// Registry rows from 1 on become pick list entries, taken from column 1; a grid with a single
// column gives an empty name for each row. When the file is not read, the pick list keeps its
// entries, yet registryPath_ is still set and the hint updated, even after a reported error.
void ProjectWindow::loadBidderRegistry(const QString& registryPath) {
    command([&] {
        // The window is not shown yet: a question about the file goes above the window in view.
        if (!readBidderRegistryFile(registryGrid_, registryPath, QApplication::activeWindow())) return;
        QStringList firms;
        for (int row = 1; row < registryGrid_.rowCount(); ++row) {
            firms << (registryGrid_.colCount() > 1 ? fromStd(registryGrid_.text(1, row)) : QString());
        }
        infoPage_->pickList()->setFirms(firms);
    });
    registryPath_ = registryPath;
    infoPage_->showRegistryHint();
}

void ProjectWindow::reloadBidderRegistry() {
    // Reloads only while the pick list is empty, so entries the user has checked stay as they are.
    if (infoPage_->pickList()->count() == 0) loadBidderRegistry(registryPath_);
}

// --- identity ---------------------------------------------------------------------

void ProjectWindow::setUntitledCaption(const QString& caption) {
    filePath_.clear();
    setWindowTitle(caption);
}

// The full path becomes the window title.
void ProjectWindow::setFilePath(const QString& path) {
    filePath_ = path;
    setWindowTitle(path);
}

// A saved path whose file is gone counts as no file, so saveOnClose asks for a path again.
bool ProjectWindow::hasExistingFile() const {
    // An untitled caption is a name, never a path.
    return !filePath_.isEmpty() && QFileInfo::exists(filePath_);
}

// --- content ----------------------------------------------------------------------

GridView* ProjectWindow::sheetView() const { return evaluationPage_->sheetView(); }

void ProjectWindow::showPage(int index) { pages_->setCurrentIndex(index); }

int ProjectWindow::currentPage() const { return pages_->currentIndex(); }

// The path goes through nativePath before the file is written.
void ProjectWindow::saveTo(const QString& path) const {
    sheetView()->endEdit();  // the text being typed is saved too
    storage::saveProjectFile(nativePath(path), document_);
}

void ProjectWindow::startNew(const evaluation::SheetSettings& settings) { storage::startNewProject(document_, settings); }

void ProjectWindow::loadFrom(const QString& path, const evaluation::SheetSettings& settings) {
    storage::openProjectFile(nativePath(path), document_, settings);
    // This line is reached only when opening did not throw; a failed open keeps the undo stack.
    undoStack_->clear();  // steps are kept against the sheet as it was
}

void ProjectWindow::appendBidder(const QString& firm) {
    grid::Grid& sheet = document_.sheet();
    // The new row's index is the present row count, and the step records only that row.
    const int row = sheet.rowCount();
    recordSheetEdit(QStringLiteral("增加投标单位"), row, row, [&] {
        sheet.appendRow();
        sheet.setText(evaluation::kFirmColumn, row, firm.toStdString());
    });
}

bool ProjectWindow::requestClose() {
    // Inside an MDI frame the frame is closed, not just this widget; the result tells whether the
    // close went through.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) return frame->close();
    return close();
}

// --- pick list and extraction ---------------------------------------------------------

void ProjectWindow::checkAllFirms() { infoPage_->pickList()->setAllChecked(true); }

void ProjectWindow::clearAllFirms() { infoPage_->pickList()->setAllChecked(false); }

// setRowCount(1) drops every bid row but keeps row 0, then each checked firm gets a new row at the
// end, in the order checkedFirms gives. With nothing checked the sheet ends with no bid rows. The
// page switch happens only when the edit did not throw.
void ProjectWindow::extractFirms() {
    command([this] {
        const QStringList firms = infoPage_->pickList()->checkedFirms();
        recordBidRowsEdit(QStringLiteral("提取投标单位"), [&] {
            grid::Grid& sheet = document_.sheet();
            grid::UpdateBatch batch(sheet);
            sheet.setRowCount(1);
            for (const QString& firm : firms) sheet.setText(evaluation::kFirmColumn, sheet.appendRow(), firm.toStdString());
        });
        showPage(EvaluationPageIndex);
    });
}

// --- evaluation and bid row commands ------------------------------------------------------

void ProjectWindow::analyse() {
    command([this] {
        grid::Grid& sheet = document_.sheet();
        RunResultsStepCommand::RunState before{document_.results(), document_.chart()};
        evaluation::EvaluationOutcome outcome;
        // Records how rows 1 to the last change while evaluateProject runs; a sheet with only row
        // 0 gives an empty range.
        grid::GridChange change = grid::GridChange::record(sheet, 1, sheet.rowCount() - 1,
                                                           [&] { outcome = evaluation::evaluateProject(document_); });
        // One step: the sheet, the results and the chart as before the run, and back.
        if (!change.changesNothing() || document_.results() != before.results)
            undoStack_->push(
                new RunResultsStepCommand(QStringLiteral("分析"), document_, std::move(change), std::move(before)));
        // The sheet and the result fields already show what the run reached.
        showRunOutcome(outcome);
        // Thrown only after the messages and focus were shown, so command reports the error last.
        if (outcome.end == evaluation::RunEnd::Error) throw evaluation::EvaluationError(outcome.error);
    });
}

namespace {

QMessageBox::Icon boxIcon(evaluation::MessageIcon icon) {
    switch (icon) {
    case evaluation::MessageIcon::Question: return QMessageBox::Question;
    case evaluation::MessageIcon::Information: return QMessageBox::Information;
    case evaluation::MessageIcon::Stop: return QMessageBox::Critical;
    case evaluation::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// Each message is a modal OK box, one after another; afterwards focus goes to the parameter field
// or sheet cell that the outcome names, if any. Only a completed run starts the progress strip.
void ProjectWindow::showRunOutcome(const evaluation::EvaluationOutcome& outcome) {
    for (const evaluation::RunMessage& message : outcome.messages) {
        askUser(this, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                boxIcon(message.icon), QMessageBox::Ok);
    }
    if (const auto* field = std::get_if<evaluation::ParameterField>(&outcome.focus)) {
        showPage(EvaluationPageIndex);
        evaluationPage_->field(*field)->setFocus(Qt::OtherFocusReason);
    } else if (const auto* cell = std::get_if<evaluation::CellPosition>(&outcome.focus)) {
        showPage(EvaluationPageIndex);
        sheetView()->setFocus(Qt::OtherFocusReason);
        document_.sheet().setCurrentCell(cell->col, cell->row);
    }
    if (outcome.end == evaluation::RunEnd::Completed) host_.runProgressStrip(1000, 1);
}

// Records the span from first to first+count-1: first 3 and count 2 records rows 3 to 4. With no
// target rows, no step is made.
void ProjectWindow::recordTargetRowsEdit(const QString& name, void (*edit)(grid::Grid&)) {
    grid::Grid& sheet = document_.sheet();
    const evaluation::TargetRows targets = evaluation::targetRows(sheet);
    if (targets.count == 0) return;
    recordSheetEdit(name, targets.first, targets.first + targets.count - 1, [&] { edit(sheet); });
}

void ProjectWindow::invalidateBids() {
    command([this] { recordTargetRowsEdit(QStringLiteral("设为废标"), evaluation::invalidateBidRows); });
}

void ProjectWindow::restoreBids() {
    command([this] { recordTargetRowsEdit(QStringLiteral("取消废标"), evaluation::restoreBidRows); });
}

// The user confirms first; No, or closing the box, changes nothing. The rows to delete are found
// only after that answer.
void ProjectWindow::deleteBids() {
    command([this] {
        const auto answer = askUser(this, promptCaption(), QStringLiteral("你真的要删除当前选择的\"投标单位\"吗?"),
                                    QMessageBox::Information, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
        grid::Grid& sheet = document_.sheet();
        const evaluation::TargetRows targets = evaluation::targetRows(sheet);
        if (targets.count == 0) return;
        pushSheetStep(QStringLiteral("删除投标单位"), grid::GridChange::deleteRows(sheet, targets.first, targets.count));
    });
}

namespace {

// Handed to sortedBidRowOrder so that text is turned into GBK bytes for sorting.
std::string gbkBytes(std::string_view text) { return storage::utf8ToGbk(text); }

}  // namespace

void ProjectWindow::sortBids(evaluation::SortOrder order, const QString& name) {
    command([this, order, name] {
        grid::Grid& sheet = document_.sheet();
        // rows is the new order of the bid rows from row 1 on; an empty order, or one that leaves
        // the sheet unchanged, pushes no step.
        std::vector<int> rows = evaluation::sortedBidRowOrder(sheet, order, gbkBytes);
        if (rows.empty()) return;
        grid::GridChange change = grid::GridChange::reorderRows(sheet, 1, std::move(rows));
        if (!change.changesNothing()) pushSheetStep(name, std::move(change));
    });
}

void ProjectWindow::sortAscending() { sortBids(evaluation::SortOrder::Ascending, QStringLiteral("升序排序")); }

void ProjectWindow::sortDescending() { sortBids(evaluation::SortOrder::Descending, QStringLiteral("降序排序")); }

// --- sheet events -----------------------------------------------------------------------------

void ProjectWindow::reportCurrentFirm() {
    const grid::Grid& sheet = document_.sheet();
    const int row = sheet.currentRow();
    // Fixed rows and rows past the end give no firm, so the status bar keeps its previous text.
    if (row < sheet.fixedRows() || row >= sheet.rowCount()) return;  // no bid row is current
    host_.showCurrentFirm(fromStd(sheet.text(evaluation::kFirmColumn, row)));
}

void ProjectWindow::sheetMousePressed(Qt::MouseButton button, const QPoint& /*globalPos*/) {
    // Only the right button opens the popup, and it opens at the cursor's present position, not at
    // the press position.
    if (button != Qt::RightButton) return;
    host_.showSheetPopup(QCursor::pos());
}

// --- closing -----------------------------------------------------------------------------------

void ProjectWindow::closeEvent(QCloseEvent* event) {
    if (askToClose()) event->accept();
    else event->ignore();
}

// The question comes on each close. No closes without saving; Yes closes only after a successful
// save; Cancel or a dismissed box keeps the window open.
bool ProjectWindow::askToClose() {
    const QString question = QStringLiteral("汀朔模拟评标系统-工程文件：\n\n") + windowTitle() +
                             QStringLiteral("\n\n内容已被更改,在关闭前保存此文件吗?");
    const auto answer = askUser(this, promptCaption(), question, QMessageBox::Information,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;
    // A failed or cancelled save keeps the window open with its caption.
    bool saved = false;
    runGuarded([&] { saved = saveOnClose(); }, [this](const QString& text) { host_.reportError(text); });
    return saved;
}

// A file that exists is saved in place; otherwise the host asks for a path and the window takes
// that path as its title.
bool ProjectWindow::saveOnClose() {
    if (hasExistingFile()) {
        saveTo(filePath_);
    } else {
        const QString path = host_.askSavePath(this);
        if (path.isEmpty()) return false;  // cancelled: the work stays in the open window
        saveTo(path);
        setFilePath(path);
    }
    host_.runProgressStrip(5000, 1);
    // filePath_ is the new path here when one was just chosen.
    host_.projectSavedOnClose(this, filePath_);
    return true;
}

}  // namespace bidsim::project
