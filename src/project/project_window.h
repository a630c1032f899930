#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "evaluation/bid_row_commands.h"
#include "evaluation/evaluation_outcome.h"
#include "evaluation/project.h"
#include "grid/grid.h"
#include "grid/grid_change.h"

class QTabWidget;
class QUndoStack;

namespace bidsim::project {

class EvaluationPage;
class EvaluationReport;
class GridTableModel;
class GridView;
class ProjectHost;
class PriceCheckPage;
class ProjectInfoPage;
class ResultChartPage;
class StrategyPage;
struct ReportInput;

// The window of one open project (TFrmChild): the information page with the
// bidder pick list, the evaluation page with parameters, results and sheet,
// the chart page, the quote strategy page and the price pattern page, all
// views of the window's project document. Its caption is the project's
// identity: an untitled name, or the full path of its project file.
class ProjectWindow : public QWidget {
    Q_OBJECT

public:
    enum Page { InfoPage = 0, EvaluationPageIndex = 1, ChartPage = 2, StrategyPageIndex = 3, PriceCheckPageIndex = 4 };

    // Reads the bidder registry at `registryPath` into the pick list; a missing
    // file leaves it empty, an unreadable one is reported.
    ProjectWindow(ProjectHost& host, const QString& registryPath, QWidget* parent = nullptr);
    ~ProjectWindow() override;

    // --- identity ---------------------------------------------------------------
    void setUntitledCaption(const QString& caption);
    void setFilePath(const QString& path);  // the caption becomes the path
    QString filePath() const { return filePath_; }  // empty while untitled
    bool hasExistingFile() const;

    // --- content --------------------------------------------------------------------
    evaluation::Project& project() { return document_; }
    const evaluation::Project& project() const { return document_; }
    grid::Grid& sheet() { return document_.sheet(); }
    GridView* sheetView() const;
    EvaluationPage* evaluationPage() const { return evaluationPage_; }
    ProjectInfoPage* infoPage() const { return infoPage_; }
    QWidget* chartPageContainer() const { return chartContainer_; }
    ResultChartPage* chartPage() const { return chartPage_; }
    StrategyPage* strategyPage() const { return strategyPage_; }
    PriceCheckPage* priceCheckPage() const { return priceCheckPage_; }
    void showPage(int index);
    int currentPage() const;

    void saveTo(const QString& path) const;
    // Lays out a new project's sheet with the display settings.
    void startNew(const evaluation::SheetSettings& settings = {});
    // Opens a project file into this (fresh) window as every Open does; throws on failure.
    void loadFrom(const QString& path, const evaluation::SheetSettings& settings = {});

    // Appends one bid row for a firm (the bidder registry's select command).
    void appendBidder(const QString& firm);

    // Asks to close the window (and its frame), with the save question.
    bool requestClose();
    // The save question and what its answer asks for; true when the window may
    // close. The application's exit asks every window this before any closes.
    bool askToClose();

    // --- commands (each reports its own failures) ----------------------------------
    void checkAllFirms();
    void clearAllFirms();
    void extractFirms();
    void analyse();
    void invalidateBids();
    void restoreBids();
    void deleteBids();
    void sortAscending();
    void sortDescending();

    // --- undo and the clipboard (project_window_edit.cpp) ------------------------------
    // The window's own undo stack; the main window's undo group follows the active window.
    QUndoStack* undoStack() const { return undoStack_; }
    // Runs `edit` on the sheet as one undo step named `name` ("撤销 name"): it keeps
    // what `edit` changes in rows `firstRow` to `lastRow` and in rows it appends
    // or cuts off at the end. When `edit` fails, what it did is still one step.
    void recordSheetEdit(const QString& name, int firstRow, int lastRow, const std::function<void()>& edit);
    // The same over every bid row: for commands that replace or append bid rows
    // (extraction, import).
    void recordBidRowsEdit(const QString& name, const std::function<void()>& edit);
    // The same for an import: the last run's results and chart go with the
    // bids they described, and come back with them on undo.
    void recordBidRowsImport(const QString& name, const std::function<void()>& edit);
    // Another method or method value, with the last run cleared, as one undo step.
    void changeMethod(const QString& stepName, const evaluation::ProjectMethod& method,
                      const evaluation::ResolvedMethod& resolved);
    // The selected rows (with the header line) or cells as tab-separated text and an HTML table.
    void copySelection();
    // Pastes the clipboard's text at the current cell into the firm and price columns.
    void paste();
    void selectAll();

    // --- printed report ----------------------------------------------------------------
    // The fields as they stand and the sheet, for the report's header and footer lines.
    ReportInput reportInput() const;
    // Sets the report's title, header and footer lines (before every preview or print).
    void prepareReport();
    EvaluationReport& report() { return *report_; }

    // Tells the host the firm of the sheet's current bid row (nothing when no bid row is current).
    void reportCurrentFirm();

    // Reads the bidder registry again into a pick list that is empty (firms
    // just added to an empty registry); a list with firms stays as it is.
    void reloadBidderRegistry();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows what a run decided beyond the project: its messages, then the
    // focus, then the progress strip after a completed run.
    void showRunOutcome(const evaluation::EvaluationOutcome& outcome);
    void loadBidderRegistry(const QString& registryPath);
    void sheetMousePressed(Qt::MouseButton button, const QPoint& globalPos);
    bool saveOnClose();
    bool editCell(int col, int row, const QString& text);
    void recordTargetRowsEdit(const QString& name, void (*edit)(grid::Grid&));
    void sortBids(evaluation::SortOrder order, const QString& name);
    void pushSheetStep(const QString& name, grid::GridChange change);
    template <typename Command>
    void command(Command&& run);
    void guarded(const std::function<void()>& run);

    ProjectHost& host_;
    // The document is declared before the model and the pages that show it,
    // so it outlives them.
    evaluation::Project document_;
    grid::Grid registryGrid_;  // the hidden grid that reads the registry file
    std::unique_ptr<GridTableModel> sheetModel_;
    std::unique_ptr<QTabWidget> pages_;
    ProjectInfoPage* infoPage_ = nullptr;
    EvaluationPage* evaluationPage_ = nullptr;
    QWidget* chartContainer_ = nullptr;
    ResultChartPage* chartPage_ = nullptr;
    StrategyPage* strategyPage_ = nullptr;
    PriceCheckPage* priceCheckPage_ = nullptr;
    std::unique_ptr<EvaluationReport> report_;
    QString filePath_;
    QString registryPath_;
    QUndoStack* undoStack_ = nullptr;
};

}  // namespace bidsim::project
