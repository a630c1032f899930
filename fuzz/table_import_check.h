#pragma once

// What every table reader's fuzz target checks of a table it accepted: the
// import planning either refuses it with an ExchangeError or gives bids whose
// prices are plain number texts and whose rows lie inside the table.
#include <cstdlib>

#include "exchange/exchange_error.h"
#include "exchange/import_plan.h"

namespace bidsim::fuzz {

inline void checkImportOf(const exchange::Table& table) {
    if (table.rows.size() > exchange::kMaxTableRows) std::abort();
    exchange::ImportPlan plan;
    try {
        plan = exchange::planImport(table, exchange::guessImportColumns(table), "fuzz");
    } catch (const exchange::ExchangeError&) {
        return;
    }
    if (plan.bids.size() + plan.skipped.size() > table.rows.size()) std::abort();
    for (const auto& bid : plan.bids) {
        if (bid.fileRow == 0 || bid.fileRow > table.rows.size()) std::abort();
        for (char c : bid.price)
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) std::abort();
    }
}

}  // namespace bidsim::fuzz
