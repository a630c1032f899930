#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"
#include "storage/project_file.h"

class QTabWidget;

namespace bidsim::project {

class EvaluationPage;
class EvaluationReport;
class GridTableModel;
class GridView;
class ProjectHost;
class ProjectInfoPage;
class ResultChartPage;
class StrategyPage;
struct ReportInput;

// The window of one open project (TFrmChild): the information page with the
// bidder pick list, the evaluation page with parameters, results and sheet,
// the chart page and the quote strategy page. Its caption is the project's identity: an untitled name,
// or the full path of its project file.
class ProjectWindow : public QWidget {
    Q_OBJECT

public:
    enum Page { InfoPage = 0, EvaluationPageIndex = 1, ChartPage = 2, StrategyPageIndex = 3 };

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
    grid::Grid& sheet() { return sheet_; }
    GridView* sheetView() const;
    EvaluationPage* evaluationPage() const { return evaluationPage_; }
    ProjectInfoPage* infoPage() const { return infoPage_; }
    QWidget* chartPageContainer() const { return chartContainer_; }
    ResultChartPage* chartPage() const { return chartPage_; }
    StrategyPage* strategyPage() const { return strategyPage_; }
    void showPage(int index);
    int currentPage() const;

    storage::ProjectFields fields() const;
    void setFields(const storage::ProjectFields& fields);
    void saveTo(const QString& path) const;
    // Loads a project file into this (fresh) window; throws on failure.
    void loadFrom(const QString& path);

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
    // Rebuilds the result chart from the sheet after a completed run.
    void buildResultChart();

    // --- printed report ----------------------------------------------------------------
    // The fields as they stand and the sheet, for the report's header and footer lines.
    ReportInput reportInput() const;
    // Sets the report's title, header and footer lines (before every preview or print).
    void prepareReport();
    EvaluationReport& report() { return *report_; }

signals:
    // The add command: the bidder registry in select mode.
    void addBidderRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ProjectRunHost;

    void loadBidderRegistry(const QString& registryPath);
    void reportCurrentFirm();
    void sheetMousePressed(Qt::MouseButton button, const QPoint& globalPos);
    void saveOnClose();
    template <typename Command>
    void command(Command&& run);

    ProjectHost& host_;
    grid::Grid sheet_;
    grid::Grid registryGrid_;  // the hidden grid that reads the registry file
    GridTableModel* sheetModel_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ProjectInfoPage* infoPage_ = nullptr;
    EvaluationPage* evaluationPage_ = nullptr;
    QWidget* chartContainer_ = nullptr;
    ResultChartPage* chartPage_ = nullptr;
    StrategyPage* strategyPage_ = nullptr;
    std::unique_ptr<EvaluationReport> report_;
    QString filePath_;
};

}  // namespace bidsim::project
