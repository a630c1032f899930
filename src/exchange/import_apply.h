#pragma once

#include <string>
#include <vector>

#include "exchange/import_plan.h"
#include "grid/grid.h"

namespace bidsim::exchange {

enum class ImportMode { Replace, Append };

// Writes imported bids into the evaluation sheet, as extraction writes firms:
// Replace first drops every bid row, Append adds below the rows there are.
// Each bid gets a new row with its firm and price; every other cell of it is
// empty, so it starts not judged. Results and the chart are not touched. Throws
// ExchangeError naming `source` (and changes nothing) when the sheet would hold
// more than kMaxBidRows bid rows.
void applyImport(grid::Grid& sheet, const std::vector<ImportedBid>& bids, ImportMode mode, const std::string& source);

}  // namespace bidsim::exchange
