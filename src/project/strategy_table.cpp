/*
 * Turns a strategy result into the text cells of the strategy table and into a CSV holding the
 * same cells. strategyTableRows builds one row per quote summary, in the order of result.quotes.
 * strategyTableCsv writes the captions first and then those rows, so the table and the export
 * share one formatting path.
 */
#include "project/strategy_table.h"

#include "exchange/sheet_export.h"
#include "strategy/strategy_types.h"

namespace bidsim::project {

namespace {

using strategy::Outcome;

// An unscored quote shows a dash in every score column, whatever value was passed in.
QString scoreText(const strategy::QuoteSummary& q, double value) {
    return q.scored ? QString::number(value, 'f', 2) : QStringLiteral("—");
}

}  // namespace

// A zero total gives "0.0" instead of dividing by zero; 3 of 8 gives 100.0 * 3 / 8 = 37.5, shown
// as "37.5".
QString percentText(std::uint64_t count, std::uint64_t of) {
    return QString::number(of ? 100.0 * static_cast<double>(count) / static_cast<double>(of) : 0.0, 'f', 1);
}

QStringList strategyTableCaptions() {
    return {QStringLiteral("报价(元)"), QStringLiteral("第一中标 %"), QStringLiteral("前两名 %"),
            QStringLiteral("无效 %"),   QStringLiteral("平均得分"),   QStringLiteral("最低"),
            QStringLiteral("最高")};
}

std::vector<QStringList> strategyTableRows(const strategy::StrategyResult& result) {
    std::vector<QStringList> rows;
    rows.reserve(result.quotes.size());
    for (const strategy::QuoteSummary& q : result.quotes) {
        const std::uint64_t first = q.count(Outcome::First);
        const std::uint64_t firstOrSecond = first + q.count(Outcome::Second);
        // A quote above the limit and one below the warning value both count as invalid.
        const std::uint64_t invalid = q.count(Outcome::AboveLimit) + q.count(Outcome::BelowWarning);
        rows.push_back({QString::fromStdString(q.quote.text), percentText(first, result.scenarios),
                        percentText(firstOrSecond, result.scenarios), percentText(invalid, result.scenarios),
                        scoreText(q, q.meanScore().value_or(0)), scoreText(q, q.lowScore),
                        scoreText(q, q.highScore)});
    }
    return rows;
}

std::string strategyTableCsv(const strategy::StrategyResult& result) {
    std::string csv = "\xEF\xBB\xBF";
    // Cells are joined by commas, each one passed through csvField, and every line, the caption
    // line included, ends with CRLF.
    const auto line = [&csv](const QStringList& cells) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i) csv += ',';
            csv += exchange::csvField(cells[i].toStdString());
        }
        csv += "\r\n";
    };
    line(strategyTableCaptions());
    for (const QStringList& row : strategyTableRows(result)) line(row);
    return csv;
}

}  // namespace bidsim::project
