// The project window's undo steps and clipboard: copy, paste, select all, and
// typed cell text, each change of the sheet one step of the window's undo stack.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <exception>

#include "evaluation/evaluation_apply.h"
#include "evaluation/text/price_text.h"
#include "evaluation/sheet.h"
#include "evaluation/sheet_copy.h"
#include "evaluation/sheet_paste.h"
#include "grid/delimited_text.h"
#include "project/grid_view.h"
#include "project/message_box.h"
#include "project/method_change_command.h"
#include "project/project_host.h"
#include "project/project_window.h"
#include "project/run_results_step_command.h"
#include "project/sheet_step_command.h"

namespace bidsim::project {

// The stack owns the command after push, and QUndoStack::push runs the command's redo at once.
void ProjectWindow::pushSheetStep(const QString& name, grid::GridChange change) {
    undoStack_->push(new SheetStepCommand(name, sheet(), std::move(change)));
}

// A failure is caught inside the recorded lambda so that GridChange::record still finishes and
// captures a partial edit. That partial change becomes a step before the exception goes back to
// the caller, so undo can take it back.
void ProjectWindow::recordSheetEdit(const QString& name, int firstRow, int lastRow, const std::function<void()>& edit) {
    std::exception_ptr failure;
    grid::GridChange change = grid::GridChange::record(sheet(), firstRow, lastRow, [&] {
        try {
            edit();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // An edit that left every recorded row as it was adds no step, so the stack never holds empty
    // entries.
    if (!change.changesNothing()) pushSheetStep(name, std::move(change));
    if (failure) std::rethrow_exception(failure);
}

// The range runs from the first row below the fixed header rows to the last row present at the
// time of the call.
void ProjectWindow::recordBidRowsEdit(const QString& name, const std::function<void()>& edit) {
    recordSheetEdit(name, sheet().fixedRows(), sheet().rowCount() - 1, edit);
}

// A failed import pushes only its sheet change and leaves the last run in place. A successful one
// clears the run results and pushes one step that restores both the sheet and the run state.
void ProjectWindow::recordBidRowsImport(const QString& name, const std::function<void()>& edit) {
    // Taken before the edit, because clearRunResults overwrites the results and chart afterwards.
    RunResultsStepCommand::RunState before{document_.results(), document_.chart()};
    std::exception_ptr failure;
    grid::GridChange change = grid::GridChange::record(sheet(), sheet().fixedRows(), sheet().rowCount() - 1, [&] {
        try {
            edit();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) {
        if (!change.changesNothing()) pushSheetStep(name, std::move(change));
        std::rethrow_exception(failure);
    }
    evaluation::clearRunResults(document_);
    // The step is skipped only when neither the sheet nor the results changed. An import that
    // altered no cell but cleared an earlier run's results still becomes a step, so undo brings
    // those results back.
    if (change.changesNothing() && document_.results() == before.results) return;
    // Undo gives back the last run's results and its chart.
    undoStack_->push(new RunResultsStepCommand(name, document_, std::move(change), std::move(before)));
}

void ProjectWindow::changeMethod(const QString& stepName, const evaluation::ProjectMethod& method,
                                 const evaluation::ResolvedMethod& resolved) {
    // Choosing the method already in force adds no step and keeps the last run.
    if (method == document_.method()) return;
    MethodChangeCommand::Choice before = MethodChangeCommand::currentChoice(document_);
    RunResultsStepCommand::RunState runBefore{document_.results(), document_.chart()};
    // The bid rows are recorded because clearRunJudgement rewrites them. A step is pushed even
    // when no cell changed, because the method itself did.
    grid::GridChange change = grid::GridChange::record(sheet(), sheet().fixedRows(), sheet().rowCount() - 1, [&] {
        document_.setMethod(method, resolved);
        evaluation::clearRunJudgement(sheet());
    });
    evaluation::clearRunResults(document_);
    undoStack_->push(new MethodChangeCommand(stepName, document_, std::move(change), std::move(before),
                                             std::move(runBefore)));
}

namespace {

// Gives the undo step name for a typed edit by column. Any column other than firm, price and
// remark gets the generic name.
QString columnEditName(int col) {
    switch (col) {
    case evaluation::kFirmColumn: return QStringLiteral("修改投标单位名称");
    case evaluation::kPriceColumn: return QStringLiteral("修改报价");
    case evaluation::kRemarkColumn: return QStringLiteral("修改备注");
    default: return QStringLiteral("修改单元格");
    }
}

}  // namespace

// Returns false only when price text is refused. Stored text and text equal to what is already
// there both return true.
bool ProjectWindow::editCell(int col, int row, const QString& typed) {
    std::string text = typed.toStdString();
    if (col == evaluation::kPriceColumn) {
        // A price is stored as its plain number, or refused: never kept in a
        // form that the run would read as 0.
        const std::optional<std::string> price = evaluation::normalizePriceText(text);
        if (!price) {
            // After the editor has closed: a message box inside the commit would
            // take the focus from the editor while it is being closed.
            QTimer::singleShot(0, this, [this, typed] {
                refuseTypedValue(
                    this, QStringLiteral("报价“%1”不是数字，请输入以元为单位的金额，例如 1234567.00。").arg(typed.trimmed()));
            });
            return false;
        }
        text = *price;
    }
    // The comparison uses the normalised text, so typing another form of the stored price adds no
    // step.
    if (sheet().text(col, row) == text) return true;
    // The range is the single row edited.
    recordSheetEdit(columnEditName(col), row, row, [&] { sheet().setText(col, row, std::move(text)); });
    return true;
}

void ProjectWindow::copySelection() {
    guarded([this] {
        const grid::CellRange range = sheet().selection();
        // Rows picked whole (by their numbers, or every column of them) go with the header line.
        const bool wholeRows = range.left <= evaluation::kFirmColumn && range.right >= evaluation::kRemarkColumn;
        const grid::TextTable cells = evaluation::copiedSheetCells(sheet(), range, wholeRows);
        // An empty result leaves the clipboard as it was.
        if (cells.empty()) return;
        auto* data = new QMimeData;
        data->setText(QString::fromStdString(grid::writeTabText(cells)));
        data->setHtml(QString::fromStdString(grid::writeHtmlTable(cells)));
        // QClipboard takes ownership of the QMimeData.
        QApplication::clipboard()->setMimeData(data);
    });
}

void ProjectWindow::paste() {
    guarded([this] {
        const std::string text = QApplication::clipboard()->text().toStdString();
        // The paste is planned before anything is touched. A refused plan changes nothing and only
        // shows its refusal. An accepted one becomes a single "粘贴" step covering firstRow to
        // lastRow().
        const evaluation::PastePlan plan = evaluation::planSheetPaste(sheet(), text);
        if (plan.refused()) {
            refuseTypedValue(this, QString::fromStdString(plan.refusal));
            return;
        }
        recordSheetEdit(QStringLiteral("粘贴"), plan.firstRow, plan.lastRow(),
                        [&] { evaluation::applySheetPaste(sheet(), plan); });
        // Switches to the evaluation page so the pasted rows can be seen.
        showPage(EvaluationPageIndex);
        QStringList told;
        if (plan.fromTenThousandYuan) told << QStringLiteral("粘贴内容的报价单位为万元，已换算为元。");
        if (!plan.warnings.empty()) {
            told << QStringLiteral("请核对：");
            // At most 12 warnings are listed, then the total. For example, 20 warnings give 12
            // lines followed by "……共 20 条".
            constexpr std::size_t kShownWarnings = 12;
            for (std::size_t i = 0; i < std::min(plan.warnings.size(), kShownWarnings); ++i)
                told << QString::fromStdString(plan.warnings[i]);
            if (plan.warnings.size() > kShownWarnings) told << QStringLiteral("……共 %1 条").arg(plan.warnings.size());
        }
        // Nothing is shown when there was no unit conversion and no warning.
        if (!told.isEmpty())
            askUser(this, promptCaption(), told.join(QLatin1Char('\n')), QMessageBox::Information, QMessageBox::Ok);
    });
}

void ProjectWindow::selectAll() {
    guarded([this] {
        // A sheet with only fixed rows has nothing to select. Otherwise every non-fixed cell is
        // selected.
        if (sheet().rowCount() <= sheet().fixedRows()) return;
        sheet().setSelection(grid::CellRange{sheet().fixedCols(), sheet().fixedRows(), sheet().colCount() - 1,
                                            sheet().rowCount() - 1});
    });
}

}  // namespace bidsim::project
