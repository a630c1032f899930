/*
 * Connects the import item and the four export items to handlers, and each handler body runs
 * through command, so a failure is passed to the main window's reportError instead of leaving the
 * slot. Import reads the chosen table in ImportDialog, turns it into an ImportPlan with
 * planImport, applies the plan to a project window's sheet, and then reports the counts, skipped
 * lines, notes and warnings. openTableFile does the same into a project window it makes first.
 * Each export asks for a path built from the project's folder and name, then writes the sheet, the
 * report or the chart. The chart image size chosen last time is kept for the next export.
 */
#include "app/exchange_commands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "app/bid_unit_dialog.h"
#include "app/dialog_folder.h"
#include "app/main_window.h"
#include "app/program_files.h"
#include "evaluation/text/numbers.h"
#include "evaluation/text/price_text.h"
#include "exchange/import_apply.h"
#include "exchange/import_plan.h"
#include "exchange/report_fields.h"
#include "exchange/sheet_export.h"
#include "exchange/table_file.h"
#include "project/chart_image.h"
#include "project/chart_image_dialog.h"
#include "project/command_guard.h"
#include "project/file_dialogs.h"
#include "project/evaluation_report.h"
#include "project/export_path_dialog.h"
#include "project/grid_view.h"
#include "project/import_dialog.h"
#include "project/message_box.h"
#include "project/native_path.h"
#include "project/project_window.h"
#include "project/result_chart.h"
#include "project/result_chart_page.h"
#include "storage/grid_stream.h"

namespace bidsim::app {

using project::ImportDialog;
using project::ProjectWindow;

// The actions are children of this object, but the submenu's parent is the main window. exports_
// is filled before it is added to the submenu, and projectActions returns that same list.
ExchangeCommands::ExchangeCommands(MainWindow& main) : QObject(&main), main_(main) {
    import_ = makeAction("MenImport", QStringLiteral("导入投标报价(&I)..."), QStringLiteral("导入投标报价(I)"),
                         &ExchangeCommands::importBids);
    exportMenu_ = new QMenu(QStringLiteral("导出(&E)"), &main);
    exportMenu_->setObjectName(QStringLiteral("MenExport"));
    exports_ = {
        makeAction("MenExportXlsx", QStringLiteral("Excel 工作簿 (.xlsx)(&X)..."), QStringLiteral("导出 Excel 工作簿"),
                   &ExchangeCommands::exportWorkbook),
        makeAction("MenExportCsv", QStringLiteral("CSV(&C)..."), QStringLiteral("导出 CSV"), &ExchangeCommands::exportCsv),
        makeAction("MenExportPdf", QStringLiteral("PDF 报表(&P)..."), QStringLiteral("导出 PDF 报表"),
                   &ExchangeCommands::exportPdf),
        makeAction("MenExportChart", QStringLiteral("图表图片(&G)..."), QStringLiteral("导出图表图片"),
                   &ExchangeCommands::exportChartImage),
    };
    exportMenu_->addActions(exports_);
}

// The action calls the given member function on this object when triggered. Because this object is
// the receiver, the connection ends when either object is destroyed.
QAction* ExchangeCommands::makeAction(const char* name, const QString& caption, const QString& hint,
                                      void (ExchangeCommands::*run)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, run);
    return action;
}

// The import action comes first, then the exports in menu order. The export submenu itself is not
// in the list, so disabling these actions greys its items but leaves the submenu enabled.
QList<QAction*> ExchangeCommands::projectActions() const { return QList<QAction*>{import_} + exports_; }

// The answer comes from the file name alone, converted to std::string; the file is never opened.
bool ExchangeCommands::isTableFile(const QString& path) { return exchange::isTableFileName(path.toStdString()); }

QString ExchangeCommands::tableFileFilter() {
    QStringList patterns;
    for (const exchange::TableFormatEntry& format : exchange::tableFormats())
        for (std::string_view suffix : format.suffixes) patterns << QStringLiteral("*.") + QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size()));
    return QStringLiteral("投标报价表(%1)").arg(patterns.join(QLatin1Char(' ')));
}

// Every command body runs here, so a failure that runGuarded reports is shown by the main window's
// general error report.
template <typename Command>
void ExchangeCommands::command(Command&& run) {
    project::runGuarded(std::forward<Command>(run), [this](const QString& text) { main_.reportError(text); });
}

namespace {

// The folder a project's files go to and come from: its project file's
// folder, else the folder the program's file dialogs start in.
QString projectFolder(const ProjectWindow& window) {
    // hasExistingFile decides the folder, so a project without a file on disk starts in the dialog
    // start folder.
    return window.hasExistingFile() ? QFileInfo(window.filePath()).absolutePath() : dialogStartFolder();
}

// The project's name as a file name: the name on its information page, else
// its file's name, else its caption; characters no file name may hold become "_".
QString exportBaseName(ProjectWindow& window) {
    // The name is trimmed first, so a name of only spaces counts as empty and falls through to the
    // file name or the caption.
    QString name = QString::fromStdString(window.project().info().name).trimmed();
    if (name.isEmpty()) name = window.hasExistingFile() ? QFileInfo(window.filePath()).completeBaseName() : window.windowTitle();
    name = project::fileNameStem(name);
    // If fileNameStem leaves nothing, the fixed name "工程" is used, so the save dialog never starts
    // with an empty name.
    return name.isEmpty() ? QStringLiteral("工程") : name;
}

// This is called before the sheet is read for an export or changed by an import.
void endSheetEdit(ProjectWindow& window) { window.sheetView()->endEdit(); }

// The bids of the table in the columns the user chose; a price that is no
// number refuses the whole import before anything changes.
exchange::ImportPlan planOf(const ImportDialog& dialog) {
    // The dialog supplies the table, the chosen columns, the source path and the user's choices;
    // the path is passed as std::string.
    return exchange::planImport(dialog.table(), dialog.columns(), dialog.path().toStdString(), dialog.choices());
}

}  // namespace

QString ExchangeCommands::askExportPath(ProjectWindow& window, const QString& title, const QStringList& filters,
                                        const QString& suffix) {
    // The save dialog gets the caller's title, filters and default suffix, and starts in the
    // project folder with the project's name.
    return project::askExportPath(&main_, {title, filters, suffix, projectFolder(window), exportBaseName(window)});
}

// --- import ------------------------------------------------------------------------------------

void ExchangeCommands::importBids() {
    // The lambda returns without changes when there is no active window, or when either dialog is
    // cancelled.
    command([this] {
        ProjectWindow* window = main_.activeProjectWindow();
        if (!window) return;
        QFileDialog files(&main_, QStringLiteral("导入投标报价"));
        files.setObjectName(QStringLiteral("ImportFileDialog"));
        project::prepareFileDialog(files);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        files.setFileMode(QFileDialog::ExistingFile);
        files.setNameFilter(tableFileFilter());
        files.setDirectory(projectFolder(*window));
        // selectedFiles is checked for emptiness as well, because front() on an empty list is
        // undefined.
        if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
        ImportDialog dialog(files.selectedFiles().front(), true, &main_);
        // The import dialog's errors go to the same report. The reference price is given to the
        // dialog only when it normalises to a non-empty text that reads as a number above 0. An
        // empty or zero reference price therefore leaves the dialog with no project price.
        dialog.setErrorSink([this](const QString& text) { main_.reportError(text); });
        // The project's 标底价 checks the magnitudes of the prices read.
        if (const auto reference = evaluation::normalizePriceText(window->project().parameters().referencePrice);
            reference && !reference->empty() && evaluation::readNumber(*reference) > 0)
            dialog.setProjectPrice(evaluation::readNumber(*reference), QStringLiteral("标底价"));
        if (dialog.exec() != QDialog::Accepted) return;
        // The window may have gone while the dialogs were open.
        if (!main_.projectWindows().contains(window)) return;
        // planOf runs only after the check that the window still exists, so the plan is never made
        // for a closed window.
        importInto(*window, dialog, planOf(dialog));
    });
}

void ExchangeCommands::openTableFile(const QString& path) {
    // Unlike importBids, this needs no open project window and gives the dialog no reference
    // price; the second argument of the dialog is false here.
    command([&] {
        ImportDialog dialog(path, false, &main_);
        dialog.setErrorSink([this](const QString& text) { main_.reportError(text); });
        if (dialog.exec() != QDialog::Accepted) return;
        // Planned before the window is made: a refused table leaves no empty window behind.
        const exchange::ImportPlan plan = planOf(dialog);
        // Whether newProject made a window is judged by the window count. For example, 3 windows
        // before and still 3 after means no window was made, and the import is dropped.
        const qsizetype before = main_.projectWindows().size();
        main_.newProject();
        if (main_.projectWindows().size() == before) return;  // the new window failed and was reported
        // The window newProject just added is taken as the last one in projectWindows.
        importInto(*main_.projectWindows().back(), dialog, plan);
    });
}

void ExchangeCommands::importInto(ProjectWindow& window, const ImportDialog& dialog, const exchange::ImportPlan& plan) {
    // The cell edit is ended before recordBidRowsImport, so the recorded change starts from the
    // sheet as the user left it.
    endSheetEdit(window);
    window.recordBidRowsImport(QStringLiteral("导入投标报价"), [&] {
        // The dialog's mode decides whether the bids are added after the existing bid rows or
        // replace them; the same mode picks the wording of the message.
        exchange::applyImport(window.sheet(), plan.bids, dialog.mode(), dialog.path().toStdString());
    });
    window.showPage(ProjectWindow::EvaluationPageIndex);

    // For example, 5 bids appended from bids.csv begin the message "已从“bids.csv”导入 5
    // 个投标单位（追加在原有投标行之后）。".
    QString message = QStringLiteral("已从“%1”导入 %2 个投标单位（%3）。")
                          .arg(QFileInfo(dialog.path()).fileName())
                          .arg(plan.bids.size())
                          .arg(dialog.mode() == exchange::ImportMode::Append ? QStringLiteral("追加在原有投标行之后")
                                                                             : QStringLiteral("替换了原有的投标行"));
    // When no lines were skipped, a fixed line says so. Otherwise the message gets the count of
    // skipped lines and the text skippedLinesText builds from them.
    const QString skipped = project::skippedLinesText(plan.skipped);
    message += skipped.isEmpty() ? QStringLiteral("\n没有跳过的行。")
                                 : QStringLiteral("\n跳过 %1 行：%2。").arg(plan.skipped.size()).arg(skipped);
    if (const QString notes = project::importNotesText(plan); !notes.isEmpty()) message += QLatin1Char('\n') + notes;
    if (const QString warnings = project::importWarningsText(plan); !warnings.isEmpty())
        message += QStringLiteral("\n请核对：\n") + warnings;
    // The registry file is loaded into a new grid and the plan's firm names are added where they
    // are missing. The file is rewritten only when at least one firm was added. The count is added
    // to the message even when it is 0.
    if (dialog.addsFirmsToRegistry()) {
        const QString registryPath = programFilePath(QString::fromLatin1(kBidderRegistryFileName));
        grid::Grid registry(2, 1, 1, 1);
        loadRegistry(registry, registryPath, &main_);
        std::vector<std::string> firms;
        firms.reserve(plan.bids.size());
        for (const auto& bid : plan.bids) firms.push_back(bid.firm);
        const int added = addMissingFirms(registry, firms);
        if (added > 0) storage::saveGridToFile(registry, project::nativePath(registryPath), true);
        message += QStringLiteral("\n投标单位库新增 %1 个单位。").arg(added);
    }
    // The summary is shown as an information box with only an OK button, after the sheet has
    // already changed.
    project::askUser(&main_, project::promptCaption(), message, QMessageBox::Information, QMessageBox::Ok);
}

// --- export ------------------------------------------------------------------------------------

void ExchangeCommands::exportWorkbook() {
    command([this] {
        ProjectWindow* window = main_.activeProjectWindow();
        if (!window) return;
        const QString path = askExportPath(*window, QStringLiteral("导出 Excel 工作簿"),
                                           {QStringLiteral("Excel 工作簿(*.xlsx)")}, QStringLiteral("xlsx"));
        // An empty path means the dialog was cancelled. The export then stops before ending any
        // cell edit.
        if (path.isEmpty()) return;
        endSheetEdit(*window);
        // The workbook receives the sheet together with the report fields taken from the project,
        // and the path is converted with nativePath.
        exchange::writeSheetXlsx(project::nativePath(path), window->sheet(), exchange::reportFieldsOf(window->project()));
    });
}

void ExchangeCommands::exportCsv() {
    command([this] {
        ProjectWindow* window = main_.activeProjectWindow();
        if (!window) return;
        const QString path =
            askExportPath(*window, QStringLiteral("导出 CSV"), {QStringLiteral("CSV 文件(*.csv)")}, QStringLiteral("csv"));
        if (path.isEmpty()) return;
        endSheetEdit(*window);
        // The CSV file receives only the sheet, with no report fields.
        exchange::writeSheetCsvFile(project::nativePath(path), window->sheet());
    });
}

void ExchangeCommands::exportPdf() {
    command([this] {
        ProjectWindow* window = main_.activeProjectWindow();
        if (!window) return;
        const QString path =
            askExportPath(*window, QStringLiteral("导出 PDF 报表"), {QStringLiteral("PDF 文件(*.pdf)")}, QStringLiteral("pdf"));
        if (path.isEmpty()) return;
        // prepareReport runs before saveAsPdf, so the PDF is made from the report as just prepared
        // for this window.
        window->prepareReport();
        window->report().saveAsPdf(path);
    });
}

void ExchangeCommands::exportChartImage() {
    command([this] {
        ProjectWindow* window = main_.activeProjectWindow();
        if (!window) return;
        // Before a run the chart is empty: an image of nothing would pass for a result.
        if (!window->project().chart()) {
            project::askUser(&main_, project::promptCaption(), QStringLiteral("本工程还没有完成分析，没有可导出的图表。请先分析，再导出图表图片。"),
                             QMessageBox::Information, QMessageBox::Ok);
            return;
        }
        const QString path = askExportPath(*window, QStringLiteral("导出图表图片"),
                                           {QStringLiteral("PNG 图片(*.png)"), QStringLiteral("SVG 图片(*.svg)")},
                                           QStringLiteral("png"));
        if (path.isEmpty()) return;
        // The size dialog starts from the last size chosen, 800×600 at first. Cancelling keeps the
        // old size and writes no image.
        project::ChartImageDialog sizes(chartImageSize_, &main_);
        if (sizes.exec() != QDialog::Accepted) return;
        chartImageSize_ = sizes.chosenSize();
        // The chart drawn is the one on the window's chart page. The path's suffix, png by default
        // or svg if chosen, goes to writeChartImage with the path.
        project::writeChartImage(window->chartPage()->chart(), path, chartImageSize_);
    });
}

}  // namespace bidsim::app
