#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/method/method_catalog.h"
#include "storage/history_records.h"
#include "strategy/rival_model.h"

namespace bidsim::strategy {

struct BacktestOptions {
    ModelSettings model;
    std::string since;        // YYYY-MM-DD: openings before it are only learnt from
    std::string firmKey;      // one firm's openings alone, and its recommended quotes; empty: every firm
    std::uint64_t draws = 2000;
    std::uint64_t seed = 0;
    int threads = 0;
};

// One bidder of one opening: its chance to be first at its own price as the
// model of the earlier openings gave it, and what happened.
struct Prediction {
    std::int64_t tender = 0;
    std::string date;
    std::string firm;
    double price = 0.0;
    double chance = 0.0;   // the model's
    double uniform = 0.0;  // 1 / the priced bidders
    bool first = false;
};

struct ReliabilityBin {
    double low = 0.0, high = 0.0;  // predicted chance in [low, high)
    std::int64_t count = 0;
    double meanChance = 0.0;
    double firstShare = 0.0;       // how often they were first
};

struct Score {
    double brier = 0.0;
    double logLoss = 0.0;
};

struct BacktestResult {
    std::vector<Prediction> predictions;
    std::int64_t tenders = 0;    // openings predicted
    std::vector<std::pair<std::int64_t, std::string>> skipped;  // opening and why, for those after `since`
    Score model, uniform;
    std::array<ReliabilityBin, 10> bins{};
    // How far the bins' mean chances lie from how often they were first:
    // weighted by count, the mean distance (calibration error) and the mean
    // square (the reliability term of the Brier score). 0 is perfect.
    double calibrationError = 0.0;
    double reliability = 0.0;
    // With a firm: in the openings it bid, how often it was first, and how
    // often the quote most often first by the model would have been first
    // against the others' actual prices.
    std::int64_t firmTenders = 0, firmFirsts = 0, recommendedFirsts = 0;
};

// Walks the openings in date order; each is predicted from those of earlier
// dates alone (never from its own bids). An opening is predicted when it
// keeps its method, an upper limit price and a first; the others only teach.
BacktestResult runBacktest(const std::vector<storage::HistoryTender>& tenders, const evaluation::MethodCatalog& catalog,
                           const BacktestOptions& options);

// The scores and the reliability table of a list of predictions.
void scorePredictions(BacktestResult& result, double floor);

}  // namespace bidsim::strategy
