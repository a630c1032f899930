#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "strategy/strategy_run.h"

class QLabel;
class QTableWidget;

namespace bidsim::project {

class StrategyChart;

// The figures of a strategy run on the page 报价策略分析: the chart of the
// chances per quote above the table of the same figures, and under the chart
// a note on the quote chosen in either.
class StrategyResultView : public QWidget {
    Q_OBJECT
public:
    explicit StrategyResultView(QWidget* parent = nullptr);

    // The project's upper limit price and cost warning value, as they stand now.
    void setMarks(std::optional<double> upperLimit, std::optional<double> warningValue);
    // Shows `result`, its best quote chosen.
    void showResult(const strategy::StrategyResult& result);
    // Shows nothing: no figures stand beside inputs they were not computed from.
    void clear();
    // Under the chart: what is found in the chosen quote; empty hides the note.
    void showQuoteNote(const QString& text);

    // The quote chosen in the table or the chart, as an index into the result's quotes.
    std::optional<int> chosenQuote() const;
    StrategyChart* chart() const { return chart_; }
    QLabel* quoteNote() const { return quoteNote_; }

signals:
    // The chosen quote changed (none when nothing is chosen).
    void quoteChosen();

private:
    void chooseQuote(int index);
    void followChoice();

    StrategyChart* chart_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* quoteNote_ = nullptr;
    std::optional<double> upperLimit_, warningValue_;
    std::vector<double> quotes_;  // the shown result's quote values
};

}  // namespace bidsim::project
