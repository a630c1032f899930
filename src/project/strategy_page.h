#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "evaluation/price_check_input.h"
#include "strategy/project_bids.h"
#include "strategy/strategy_run.h"

class QComboBox;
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
    QString upperLimit;
    QString warningValue;
    int currentRow = 0;
};

// The page 报价策略分析 of a project window: which quote gives our bid the best
// chance, over the parameters drawn at the opening and the rivals' prices.
// The inputs live as long as the window; the last ones are kept in the
// settings file. Runs off the user-interface thread on copies of the project.
class StrategyPage : public QWidget {
    Q_OBJECT
public:
    using SourceFunction = std::function<StrategySource()>;
    using ErrorSink = std::function<void(const QString&)>;

    explicit StrategyPage(QWidget* parent = nullptr);
    ~StrategyPage() override;

    void setSource(SourceFunction source) { source_ = std::move(source); }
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
    // Under the chart: what the price checks find in the chosen quote; empty when nothing.
    QLabel* quoteCheckNote() const { return quoteCheck_; }

signals:
    // A run ended: with a result, cancelled or failed.
    void runEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildInputGroup(QWidget* parent);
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
    QString upperLimit_, warningValue_;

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
