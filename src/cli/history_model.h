#pragma once

#include <ostream>

#include "cli/history_arguments.h"
#include "storage/history_store.h"
#include "strategy/rival_model.h"

namespace bidsim::cli {

// The rival model fitted from every opening of the store.
strategy::RivalModel fitHistoryModel(const storage::HistoryStore& store, double halfLifeDays);

// history model: the fitted figures, the pooled ones and each firm's.
void printHistoryModel(const HistoryRequest& request, std::ostream& out);

}  // namespace bidsim::cli
