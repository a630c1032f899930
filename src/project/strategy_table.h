#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "strategy/strategy_run.h"

namespace bidsim::project {

// The figures of a strategy result as the page 报价策略分析 shows them in its
// table and writes them to CSV: the quote as its price cell holds it, the
// chances in per cent with one decimal, the scores with two ("—" when our bid
// got none).
QStringList strategyTableCaptions();
std::vector<QStringList> strategyTableRows(const strategy::StrategyResult& result);
QString percentText(std::uint64_t count, std::uint64_t of);

// The same table as CSV: UTF-8 with a byte-order mark, CRLF line ends.
std::string strategyTableCsv(const strategy::StrategyResult& result);

}  // namespace bidsim::project
