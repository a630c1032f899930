/*
 * Draws two curves over a range of quotes: the percent chance of being first candidate and of
 * being among the first two. paint fills a white framed area with the title and legend, then
 * builds a Plot that maps quotes to x and percents to y within the room. Axes, dashed markers for
 * the warning value, the upper limit, the best quote and the chosen quote, and then both curves
 * follow in that order, so the curves lie on top. A left click within the room emits the index of
 * the quote whose x lies nearest.
 */
#include "project/strategy_chart.h"

#include "project/chart_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace bidsim::project {

namespace {

const QColor kGridColor(0xE4, 0xE6, 0xEA);
const QColor kFirstColor(0xD0, 0x20, 0x20);
const QColor kFirstOrSecondColor(0x20, 0x40, 0xD0);
const QColor kLimitColor(0x00, 0x80, 0x00);
const QColor kWarningColor(0xC0, 0x80, 0x00);
const QColor kBestColor(0x80, 0x00, 0x80);
const QColor kChosenColor(0x30, 0x30, 0x30);

// Whole values show no decimals, so 8800 shows as "8800" and 8800.5 as "8800.50".
QString priceText(double value) { return QString::number(value, 'f', value == std::floor(value) ? 0 : 2); }

// Round steps of 1, 2 or 5 times a power of ten, about `count` of them.
double niceStep(double span, int count) {
    // A zero, negative or NaN span falls back to a step of 1.
    if (!(span > 0)) return 1;
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    // A span of 3400 over 6 steps gives raw 566.7, magnitude 100 and fraction 5.67, which picks 5,
    // a step of 500.
    return (fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10) * magnitude;
}

class Plot {
public:
    Plot(const QRectF& room, double low, double high) : room_(room), low_(low), high_(high) {
        // An empty or inverted range widens by one on each side, so x never divides by zero; a
        // single quote of 100 spans 99 to 101.
        if (!(high_ > low_)) {
            low_ -= 1;
            high_ += 1;
        }
    }
    double x(double quote) const { return room_.left() + (quote - low_) / (high_ - low_) * room_.width(); }
    // Percent 0 sits at the room's bottom and 100 at its top; other values run past the room.
    double y(double percent) const { return room_.bottom() - percent / 100 * room_.height(); }
    bool shows(double quote) const { return quote >= low_ && quote <= high_; }
    double low() const { return low_; }
    double high() const { return high_; }
    const QRectF& room() const { return room_; }

private:
    QRectF room_;
    double low_;
    double high_;
};

void drawAxes(QPainter& painter, const Plot& plot) {
    const QRectF& r = plot.room();
    painter.setFont(chartFont(painter, 11));
    const QFontMetricsF metrics(painter.font());
    // Horizontal grid lines with labels every 20%, each right-aligned in a 42-wide box left of the
    // room.
    for (int percent = 0; percent <= 100; percent += 20) {
        const double y = plot.y(percent);
        painter.setPen(QPen(kGridColor, 1));
        painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        painter.setPen(kChartTextColor);
        painter.drawText(QRectF(r.left() - 48, y - 8, 42, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(percent) + QLatin1Char('%'));
    }
    const double step = niceStep(plot.high() - plot.low(), 6);
    // Starts at the first multiple of step at or above low; the small tolerance keeps a last tick
    // lying exactly at high. Low 8100, high 11500 and step 500 give ticks 8500 through 11500.
    for (double q = std::ceil(plot.low() / step) * step; q <= plot.high() + step * 1e-9; q += step) {
        const double x = plot.x(q);
        painter.setPen(QPen(kGridColor, 1));
        painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        painter.setPen(kChartTextColor);
        const QString label = priceText(q);
        const double width = metrics.horizontalAdvance(label) + 4;
        painter.drawText(QRectF(x - width / 2, r.bottom() + 4, width, 16), Qt::AlignCenter, label);
    }
    // The frame is drawn after the grid, so it covers the grid lines' ends at the edges.
    painter.setPen(QPen(kChartFrameColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    painter.setPen(kChartTextColor);
    painter.drawText(QRectF(r.left(), r.bottom() + 20, r.width(), 16), Qt::AlignCenter, QStringLiteral("报价(元)"));
}

void drawCurve(QPainter& painter, const Plot& plot, const std::vector<double>& quotes,
               const std::vector<double>& percents, const QColor& color) {
    if (quotes.empty()) return;
    QPainterPath path(QPointF(plot.x(quotes.front()), plot.y(percents.front())));
    for (std::size_t i = 1; i < quotes.size(); ++i) path.lineTo(plot.x(quotes[i]), plot.y(percents[i]));
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // A single quote makes a zero-length path, so a dot of radius 3 shows it.
    if (quotes.size() == 1) painter.drawEllipse(QPointF(plot.x(quotes.front()), plot.y(percents.front())), 3, 3);
}

// A dashed upright line at a price with its caption at the top.
void drawMarker(QPainter& painter, const Plot& plot, double quote, const QString& caption, const QColor& color,
                int level) {
    if (!plot.shows(quote)) return;
    const QRectF& r = plot.room();
    const double x = plot.x(quote);
    painter.setPen(QPen(color, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    painter.setFont(chartFont(painter, 11));
    const QString text = caption + QLatin1Char(' ') + priceText(quote);
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(text) + 8;
    // Each level moves the caption 18 down, so markers at nearby prices keep separate rows. A
    // caption that would pass the room's right edge moves to the line's left side.
    QRectF box(x + 3, r.top() + 3 + level * 18, width, 16);
    if (box.right() > r.right()) box.moveRight(x - 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawLegend(QPainter& painter, const QRectF& area) {
    painter.setFont(chartFont(painter, 12));
    const QFontMetricsF metrics(painter.font());
    const QString first = QStringLiteral("第一中标的机会");
    const QString firstOrSecond = QStringLiteral("前两名的机会");
    // Each item takes a 24-wide line, a gap to 30, its text and 40 after it; this total centres
    // the pair.
    const double width = 30 + metrics.horizontalAdvance(first) + 40 + metrics.horizontalAdvance(firstOrSecond);
    double x = area.center().x() - width / 2;
    const double y = area.top() + 8;
    for (const auto& [text, color] : {std::pair{first, kFirstColor}, std::pair{firstOrSecond, kFirstOrSecondColor}}) {
        painter.setPen(QPen(color, 2));
        painter.drawLine(QPointF(x, y), QPointF(x + 24, y));
        painter.setPen(kChartTextColor);
        // Moving the baseline down by half the ascent centres the text on the line.
        painter.drawText(QPointF(x + 30, y + metrics.ascent() / 2 - 1), text);
        x += 30 + metrics.horizontalAdvance(text) + 40;
    }
}

// The room of the curves under the title and the legend.
QRectF plotRoom(const QRectF& area) { return area.adjusted(0, 32, 0, 0).adjusted(62, 30, -24, -44); }

// The plot of a curve with quotes: their range, widened to the marked prices
// that lie a little outside it so that those stay in view.
Plot plotOf(const StrategyCurve& curve, const QRectF& area) {
    // Quotes must be non-empty; front and back are taken as the low and high ends.
    double low = curve.quotes.front();
    double high = curve.quotes.back();
    // A mark outside the range by at most 15% of it (at least 1) widens the plot. For quotes 9000
    // to 10000 the margin is 150, so a limit at 10100 raises high to 10100, while one at 10500 is
    // left out.
    const double margin = std::max(1.0, (high - low) * 0.15);
    for (const auto& mark : {curve.upperLimit, curve.warningValue}) {
        if (mark && *mark >= low - margin && *mark <= high + margin) {
            low = std::min(low, *mark);
            high = std::max(high, *mark);
        }
    }
    return Plot(plotRoom(area), low, high);
}

}  // namespace

StrategyChart::StrategyChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StrategyChart"));
    setMinimumSize(320, 200);
}

void StrategyChart::setCurve(StrategyCurve curve) {
    curve_ = std::move(curve);
    update();
}

void StrategyChart::paint(QPainter& painter, const QRectF& area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kChartFrameColor, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(chartFont(painter, 16, true));
    painter.setPen(kChartTextColor);
    painter.drawText(QRectF(area.left(), area.top() + 4, area.width(), 26), Qt::AlignCenter,
                     QStringLiteral("报价策略分析"));
    const QRectF below = area.adjusted(0, 32, 0, 0);
    // Without quotes only the title and a no-results message are drawn, and restore still balances
    // save.
    if (curve_.quotes.empty()) {
        painter.setFont(chartFont(painter, 12));
        painter.drawText(below, Qt::AlignCenter, QStringLiteral("尚无分析结果"));
        painter.restore();
        return;
    }
    drawLegend(painter, below);
    const Plot plot = plotOf(curve_, area);
    drawAxes(painter, plot);
    // Levels 0 to 3 give each marker caption its own row.
    if (curve_.warningValue) drawMarker(painter, plot, *curve_.warningValue, QStringLiteral("成本警戒值"), kWarningColor, 0);
    if (curve_.upperLimit) drawMarker(painter, plot, *curve_.upperLimit, QStringLiteral("最高限价"), kLimitColor, 1);
    if (curve_.bestQuote) drawMarker(painter, plot, *curve_.bestQuote, QStringLiteral("最优报价"), kBestColor, 2);
    // The chosen quote gets a marker only when it differs from the best quote, which already marks
    // that price.
    if (curve_.chosenQuote && curve_.chosenQuote != curve_.bestQuote)
        drawMarker(painter, plot, *curve_.chosenQuote, QStringLiteral("所选报价"), kChosenColor, 3);
    // The first-or-second curve is drawn first, so the first-candidate curve lies over it.
    drawCurve(painter, plot, curve_.quotes, curve_.firstOrSecondPercent, kFirstOrSecondColor);
    drawCurve(painter, plot, curve_.quotes, curve_.firstPercent, kFirstColor);
    painter.restore();
}

void StrategyChart::setChosenQuote(std::optional<double> quote) {
    // An unchanged value skips the repaint.
    if (curve_.chosenQuote == quote) return;
    curve_.chosenQuote = quote;
    update();
}

void StrategyChart::setMarks(std::optional<double> upperLimit, std::optional<double> warningValue) {
    if (curve_.upperLimit == upperLimit && curve_.warningValue == warningValue) return;
    curve_.upperLimit = upperLimit;
    curve_.warningValue = warningValue;
    update();
}

void StrategyChart::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (curve_.quotes.empty() || event->button() != Qt::LeftButton) return;
    // Uses the same plot that paintEvent draws for the widget's rect, so the click's x and the
    // curves' x agree.
    const Plot plot = plotOf(curve_, QRectF(rect()));
    const double x = event->position().x();
    // Clicks more than 4 pixels outside the room are ignored.
    if (x < plot.room().left() - 4 || x > plot.room().right() + 4) return;
    std::size_t nearest = 0;
    // Ties keep the earlier index, since only a strictly nearer quote replaces it.
    for (std::size_t i = 1; i < curve_.quotes.size(); ++i)
        if (std::abs(plot.x(curve_.quotes[i]) - x) < std::abs(plot.x(curve_.quotes[nearest]) - x)) nearest = i;
    // Emits the quote's index, not its value.
    emit quoteClicked(static_cast<int>(nearest));
}

void StrategyChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()));
}

}  // namespace bidsim::project
