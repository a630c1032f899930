#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "evaluation/method/method_catalog.h"
#include "evaluation/checks/price_check_input.h"
#include "evaluation/project.h"
#include "grid/grid.h"
#include "strategy/method_candidates.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_inputs.h"
#include "strategy/strategy_run.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace bidsim::project {

class StrategyChart;
class StrategyInputForm;
class StrategyResultView;
class StrategyWorker;

// What the page takes from its project window: a copy of the bid rows and
// parameters, the project's method with its values, the last run's upper
// limit price and cost warning value, the sheet's current row, and the bids
// as the price checks read them.
struct StrategySource {
    strategy::ProjectBids bids;
    evaluation::PriceCheckInput priceChecks;
    strategy::CandidateMethod method;  // the project's own, the standard one included
    QString exportName;    // the project's name, else its file's name; for the export's file
    QString exportFolder;  // the project file's folder; empty while untitled
    QString upperLimit;
    QString warningValue;
    // The low end of the default quotes: the warning value, or under a method
    // that computes none the lowest readable price of the bids.
    QString quoteFloor;
};

// The page 报价策略分析 of a project window: which quote gives our bid the best
// chance, over the parameters drawn at the opening, the method itself when
// the opening draws it, and the rivals' prices. Its form edits one
// strategy::StrategyInputs value, read by the strategy's one reader; the
// standard method's lists are kept in the settings file. Runs off the
// user-interface thread on copies of the project; it follows the project it
// observes and cancels a run the project changes under.
class StrategyPage : public QWidget, private evaluation::ProjectObserver, private grid::GridObserver {
    Q_OBJECT
public:
    using SourceFunction = std::function<StrategySource()>;
    using ErrorSink = std::function<void(const QString&)>;

    explicit StrategyPage(QWidget* parent = nullptr);
    ~StrategyPage() override;

    void setSource(SourceFunction source) { source_ = std::move(source); }
    // Follows `project` (and its sheet) from now on; it must outlive the page.
    void observe(evaluation::Project& project);
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }
    // CONFIG.ini: the remembered inputs are read from it now and written at every start.
    void setSettingsPath(const QString& path);

    // Takes the firm list, the methods and, for empty quote fields, the last run's range from the project.
    void refreshFromProject();
    void start();
    void cancel();
    bool running() const;
    void exportCsv();

    const std::optional<strategy::StrategyResult>& result() const { return result_; }
    StrategyInputForm* form() const { return form_; }
    StrategyChart* chart() const;
    // The candidate field of a drawn parameter of a candidate method; null when none.
    QLineEdit* methodField(const QString& parameter) const;
    // Under the chart: what the price checks find in the chosen quote; empty when nothing.
    QLabel* quoteCheckNote() const;

signals:
    // A run ended: with a result, cancelled or failed.
    void runEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The project's name gives the export's file name only: a run goes on.
    void projectInfoChanged() override {
        if (running()) stale_ = true;
        else projectChanged();
    }
    void projectParametersChanged() override { projectChanged(); }
    void projectResultsChanged() override { projectChanged(); }
    void projectMethodChanged() override { projectChanged(); }
    void gridCellsChanged(const grid::CellRange&) override { projectChanged(); }
    void gridRowsInserted(int, int) override { projectChanged(); }
    void gridRowsRemoved(int, int) override { projectChanged(); }
    void gridLayoutChanged() override { projectChanged(); }
    void projectChanged();
    void runEndedByChange();

    QWidget* buildRunRow(QWidget* parent);
    // The methods 评标办法候选 names (none: the project's own); with `skipUnknown`
    // a method this machine lacks is left out instead of refused.
    std::vector<strategy::CandidateMethod> candidateMethods(const strategy::StrategyInputs& inputs,
                                                            bool skipUnknown) const;
    void showCandidateFields();
    void rememberInputs();
    void showRunning(bool running);
    void showProgress();
    void showResult(const strategy::StrategyResult& result);
    void clearResult();
    void showQuoteCheck();
    void reportError(const QString& text);
    void askToCorrect(const QString& text);

    SourceFunction source_;
    ErrorSink errorSink_;
    QString settingsPath_;
    StrategySource shown_;  // what the page last took from the project
    evaluation::MethodCatalog catalog_;
    bool stale_ = false;
    bool refreshQueued_ = false;
    bool cancelledByChange_ = false;
    grid::ObserverRegistration projectRegistration_;
    grid::ObserverRegistration sheetRegistration_;

    StrategyInputForm* form_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    StrategyResultView* results_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    StrategyWorker* worker_ = nullptr;
    std::optional<strategy::StrategyResult> result_;
    evaluation::PriceCheckInput runPrices_;  // the bids the shown result was computed on
};

}  // namespace bidsim::project
