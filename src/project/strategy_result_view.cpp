/*
 * Shows one strategy run as a chart pane (the curve, plus a note hidden while empty) above a
 * read-only table, in a vertical splitter. Table rows, chart points and `quotes_` share the order
 * of the result's quotes. The table's selection is the one record of the chosen quote: a click on
 * the chart selects a table row, and each change of selection goes through `followChoice`. That
 * call moves the chart's marker and emits `quoteChosen`.
 */
#include "project/strategy_result_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "project/strategy_chart.h"
#include "project/strategy_table.h"
#include "strategy/strategy_types.h"

namespace bidsim::project {

using strategy::Outcome;

StrategyResultView::StrategyResultView(QWidget* parent) : QWidget(parent) {
    auto* split = new QSplitter(Qt::Vertical, this);
    // The chart with what is found in the chosen quote under it.
    auto* chartPane = new QWidget(split);
    chart_ = new StrategyChart(chartPane);
    quoteNote_ = new QLabel(chartPane);
    quoteNote_->setObjectName(QStringLiteral("quoteCheckNote"));
    quoteNote_->setWordWrap(true);
    quoteNote_->setStyleSheet(QStringLiteral("color: #a03000;"));
    quoteNote_->setVisible(false);
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(quoteNote_);

    const QStringList captions = strategyTableCaptions();
    // The column count comes from the captions, so the rows from strategyTableRows must have the
    // same number of cells.
    table_ = new QTableWidget(0, static_cast<int>(captions.size()), split);
    table_->setObjectName(QStringLiteral("resultTable"));
    table_->setHorizontalHeaderLabels(captions);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    split->addWidget(chartPane);
    split->addWidget(table_);
    // The chart takes three fifths of the height the splitter shares out, the table two fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    connect(table_, &QTableWidget::itemSelectionChanged, this, &StrategyResultView::followChoice);
    connect(chart_, &StrategyChart::quoteClicked, this, &StrategyResultView::chooseQuote);
}

// The marks are kept as well as passed on, because each result builds a new curve that must carry
// them.
void StrategyResultView::setMarks(std::optional<double> upperLimit, std::optional<double> warningValue) {
    upperLimit_ = upperLimit;
    warningValue_ = warningValue;
    chart_->setMarks(upperLimit, warningValue);
}

void StrategyResultView::clear() {
    quotes_.clear();
    table_->clearSelection();
    table_->setRowCount(0);
    chart_->setCurve(StrategyCurve{});
    // After emptying, `followChoice` finds no choice: it drops the chart's marker, hides the note
    // and signals that nothing is chosen.
    followChoice();
}

void StrategyResultView::showResult(const strategy::StrategyResult& result) {
    StrategyCurve curve;
    curve.upperLimit = upperLimit_;
    curve.warningValue = warningValue_;
    // For example, 37 of 200 scenarios gives 18.5.
    const auto percent = [&](std::uint64_t count) {
        return 100.0 * static_cast<double>(count) / static_cast<double>(result.scenarios);
    };
    quotes_.clear();
    table_->clearSelection();
    table_->setRowCount(static_cast<int>(result.quotes.size()));
    // One row of cells per quote, in the same order, is expected; row `i` is read for quote `i`.
    const std::vector<QStringList> rows = strategyTableRows(result);
    for (std::size_t i = 0; i < result.quotes.size(); ++i) {
        const strategy::QuoteSummary& q = result.quotes[i];
        const std::uint64_t first = q.count(Outcome::First);
        quotes_.push_back(q.quote.value);
        curve.quotes.push_back(q.quote.value);
        curve.firstPercent.push_back(percent(first));
        // Cumulative: with 50 firsts and 30 seconds in 200 scenarios the upper curve is at 40
        // while the lower one is at 25.
        curve.firstOrSecondPercent.push_back(percent(first + q.count(Outcome::Second)));
        const QStringList& cells = rows[i];
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(i), col, item);
        }
    }
    if (result.best) curve.bestQuote = result.quotes[*result.best].quote.value;
    chart_->setCurve(std::move(curve));
    if (result.best) {
        const int best = static_cast<int>(*result.best);
        // Selecting the best row already moves the chart's marker through the selection signal.
        table_->selectRow(best);
        table_->scrollToItem(table_->item(best, 0), QAbstractItemView::PositionAtCenter);
    }
    // Also covers a result with no best quote, where no row is selected and the chart's marker and
    // the note are cleared.
    followChoice();
}

std::optional<int> StrategyResultView::chosenQuote() const {
    // With whole-row selection only the first selected row counts; a row beyond `quotes_` gives no
    // choice.
    const QModelIndexList chosen = table_->selectionModel()->selectedRows();
    if (chosen.isEmpty()) return std::nullopt;
    const int index = chosen.front().row();
    if (index < 0 || index >= static_cast<int>(quotes_.size())) return std::nullopt;
    return index;
}

void StrategyResultView::showQuoteNote(const QString& text) {
    quoteNote_->setText(text);
    quoteNote_->setVisible(!text.isEmpty());
}

void StrategyResultView::chooseQuote(int index) {
    // An index outside the table, such as a click on an empty curve, is ignored.
    if (index < 0 || index >= table_->rowCount()) return;
    table_->selectRow(index);
    table_->scrollToItem(table_->item(index, 0));
}

void StrategyResultView::followChoice() {
    const std::optional<int> index = chosenQuote();
    chart_->setChosenQuote(index ? std::optional<double>(quotes_[static_cast<std::size_t>(*index)]) : std::nullopt);
    if (!index) showQuoteNote({});
    emit quoteChosen();
}

}  // namespace bidsim::project
