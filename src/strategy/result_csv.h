#pragma once

#include <ostream>

#include "strategy/strategy_run.h"

namespace bidsim::strategy {

// The outcomes as CSV: a header line of the field names, then one CRLF-ended
// line per quote with the quote, the six counts (valid counts first and second
// too) and the mean, lowest and highest score, empty where no score was
// written. Numbers are the shortest texts that read back as the same value.
void writeResultCsv(std::ostream& out, const StrategyResult& result);

}  // namespace bidsim::strategy
