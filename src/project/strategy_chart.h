#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace bidsim::project {

// What the strategy chart shows: per quote the chance (per cent) of being
// named first and of being named first or second, and three marked prices.
struct StrategyCurve {
    std::vector<double> quotes;
    std::vector<double> firstPercent;
    std::vector<double> firstOrSecondPercent;
    std::optional<double> upperLimit;    // the project's upper limit price
    std::optional<double> warningValue;  // the project's cost warning value
    std::optional<double> bestQuote;
    std::optional<double> chosenQuote;  // the quote chosen in the table or the chart
};

// The line chart of the quote strategy page, drawn with QPainter in the
// result chart's sober look.
class StrategyChart : public QWidget {
    Q_OBJECT
public:
    explicit StrategyChart(QWidget* parent = nullptr);

    void setCurve(StrategyCurve curve);
    void setChosenQuote(std::optional<double> quote);
    // The project's upper limit price and cost warning value, as they stand now.
    void setMarks(std::optional<double> upperLimit, std::optional<double> warningValue);
    const StrategyCurve& curve() const { return curve_; }

    void paint(QPainter& painter, const QRectF& area) const;

signals:
    // The user clicked the plot; `index` is the quote nearest the click.
    void quoteClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    StrategyCurve curve_;
};

}  // namespace bidsim::project
