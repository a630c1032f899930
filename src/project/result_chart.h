#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

#include "evaluation/chart_points.h"
#include "grid/grid.h"

class QPainter;
class QRectF;

namespace bidsim::project {

// One charted bid: the sheet row it came from, its score and its price text.
struct ChartPoint {
    double x = 0;
    double y = 0;
    QString label;
};

enum class ChartKind { Bar, Pie, Line };

struct ChartLabelBoxes;

// The result chart of a project window: the valid bids of the last completed
// evaluation run, drawn as bars, a pie or a line with a sober 3D look. All
// three presentations share one list of points; only the chosen one is drawn.
class ResultChart : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kInitialTitle = "TChart";
    static constexpr const char* kResultTitle = "工程中标分析图表";

    explicit ResultChart(QWidget* parent = nullptr);

    // Replaces the points by the bids marked valid, first or second winning
    // candidate, in sheet order, and sets the result title. The chosen
    // presentation stays.
    void rebuildFromSheet(const grid::Grid& sheet);
    // Shows the points of a run, with the result title.
    void showPoints(const std::vector<evaluation::ChartPoint>& points);
    // Back to the empty chart of a project that has not been analysed.
    void clear();

    ChartKind kind() const { return kind_; }
    void setKind(ChartKind kind);

    const QString& title() const { return title_; }
    const std::vector<ChartPoint>& points() const { return points_; }

    // Draws the whole chart into `area`: the one routine behind the screen,
    // the printer and PDF output. Sizes follow the device's resolution.
    void paint(QPainter& painter, const QRectF& area) const;
    // The boxes of the texts `paint` writes beside the series, in 96-dpi units.
    ChartLabelBoxes labelBoxes(const QPainter& painter, const QRectF& area) const;

    // Colour of the bars and of the line; slice n of the pie takes pieColor(n).
    static QColor seriesColor();
    static QColor pieColor(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_ = QString::fromUtf8(kInitialTitle);
    std::vector<ChartPoint> points_;
    ChartKind kind_ = ChartKind::Bar;
};

// The points a rebuild charts: rows 1 .. rowCount-1 whose validity mark is
// "1", "Yes" or "Yes2"; value the score read as a number, label the price text.
std::vector<ChartPoint> chartPointsFromSheet(const grid::Grid& sheet);

}  // namespace bidsim::project
