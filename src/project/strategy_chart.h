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
};

// The line chart of the quote strategy page, drawn with QPainter in the
// result chart's sober look.
class StrategyChart : public QWidget {
    Q_OBJECT
public:
    explicit StrategyChart(QWidget* parent = nullptr);

    void setCurve(StrategyCurve curve);
    const StrategyCurve& curve() const { return curve_; }

    void paint(QPainter& painter, const QRectF& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrategyCurve curve_;
};

}  // namespace bidsim::project
