#pragma once

#include <QString>
#include <QWidget>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "evaluation/method_program.h"
#include "evaluation/price_check_input.h"
#include "evaluation/project.h"
#include "grid/grid.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_run.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace bidsim::project {

class StrategyChart;
class StrategyWorker;

// What the page takes from its project window: a copy of the bid rows and
// parameters, the last run's upper limit price and cost warning value, and
// the sheet's current row, and the bids as the price checks read them.
struct StrategySource {
    strategy::ProjectBids bids;
    evaluation::PriceCheckInput priceChecks;
    // The project's method when it is not the standard one, with its values.
    std::shared_ptr<const evaluation::MethodProgram> method;
    evaluation::MethodValues methodValues;
    QString suggestedName;  // the project's name or file name, for the export's file
    QString upperLimit;
    QString warningValue;
    // The low end of the default quotes: the warning value, or under a method
    // that computes none the lowest readable price of the bids.
    QString quoteFloor;
    int currentRow = 0;
};

// The page 报价策略分析 of a project window: which quote gives our bid the best
// chance, over the parameters drawn at the opening and the rivals' prices.
// The candidate fields are those of the project's method: the standard
// method's lists, or one field per parameter another method draws at the
// opening. The inputs live as long as the window; the standard method's are
// kept in the settings file. Runs off the user-interface thread on copies of
// the project; it follows the project it observes and cancels a run the
// project changes under.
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

    // Takes the firm list and, for empty quote fields, the last run's range from the project.
    void refreshFromProject();
    void start();
    void cancel();
    bool running() const;
    void exportCsv();

    const std::optional<strategy::StrategyResult>& result() const { return result_; }
    StrategyChart* chart() const { return chart_; }
    // The candidate field of a drawn parameter of the project's method; null when none.
    QLineEdit* methodField(const QString& parameter) const;
    // Under the chart: what the price checks find in the chosen quote; empty when nothing.
    QLabel* quoteCheckNote() const { return quoteCheck_; }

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

    QWidget* buildInputGroup(QWidget* parent);
    void showMethodFields(const std::shared_ptr<const evaluation::MethodProgram>& method);
    void fillDefaultQuotes();
    strategy::MethodCandidates methodCandidates(const StrategySource& source) const;
    void updateListCount(QLineEdit* field, QLabel* count, bool rules);
    void rememberInputs();
    void showRunning(bool running);
    void showProgress();
    void showResult(const strategy::StrategyResult& result);
    void clearResult();
    void chooseQuote(int index);
    void showQuoteCheck();
    void reportError(const QString& text);
    void askToCorrect(const QString& text);

    SourceFunction source_;
    ErrorSink errorSink_;
    QString settingsPath_;
    bool rowChosen_ = false;
    QString upperLimit_, warningValue_, quoteFloor_;
    QString suggestedName_;
    QStringList defaultQuotes_;  // the quote range last filled in, while the user keeps it
    bool stale_ = false;
    bool refreshQueued_ = false;
    bool cancelledByChange_ = false;
    grid::ObserverRegistration projectRegistration_;
    grid::ObserverRegistration sheetRegistration_;

    // The drawn parameters of the project's method other than the standard one.
    std::shared_ptr<const evaluation::MethodProgram> method_;
    evaluation::MethodValues methodValues_;
    std::vector<QWidget*> standardFields_;  // shown for the standard method only
    QWidget* methodFields_ = nullptr;
    QGridLayout* methodGrid_ = nullptr;
    std::vector<std::pair<std::size_t, QLineEdit*>> methodEdits_;  // parameter index, field
    QHash<QString, QString> methodTexts_;  // typed lists by parameter name, across changes of method

    QComboBox* ownBid_ = nullptr;
    QLineEdit* quoteFrom_ = nullptr;
    QLineEdit* quoteTo_ = nullptr;
    QLineEdit* quoteStep_ = nullptr;
    QLineEdit* kList_ = nullptr;
    QLineEdit* limitList_ = nullptr;
    QLineEdit* warningList_ = nullptr;
    QLineEdit* costList_ = nullptr;
    QLineEdit* normList_ = nullptr;
    QLabel* kCount_ = nullptr;
    QLabel* limitCount_ = nullptr;
    QLabel* warningCount_ = nullptr;
    QLabel* costCount_ = nullptr;
    QLabel* normCount_ = nullptr;
    QLineEdit* spread_ = nullptr;
    QSpinBox* draws_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    StrategyChart* chart_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* quoteCheck_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    StrategyWorker* worker_ = nullptr;
    std::optional<strategy::StrategyResult> result_;
    evaluation::PriceCheckInput runPrices_;  // the bids the shown result was computed on
};

}  // namespace bidsim::project
