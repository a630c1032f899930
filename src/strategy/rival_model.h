#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bidsim::strategy {

// One past opening as the model reads it: each priced bid's firm (by its key)
// and its price over the tender's upper limit price.
struct PastTender {
    long day = 0;  // days since 1970-01-01
    struct Bid {
        std::string firm;
        double ratio = 0.0;
    };
    std::vector<Bid> bids;
    // Firms that bid without a usable price: they still count as bidders.
    std::vector<std::string> unpricedFirms;
};

struct ModelSettings {
    // A tender this many days older than the latest weighs half as much.
    double halfLifeDays = 730.0;
    // Ratios outside (0, maxRatio) are taken as errors of the record and left out.
    double maxRatio = 2.0;
};

// One firm's fitted figures: ratio = mean + common + own, where common is
// the tender's shock shared by every bidder and own the firm's own scatter.
struct RivalFit {
    std::string firm;
    std::int64_t tenders = 0;      // openings it bid a usable price in
    double weight = 0.0;           // the sum of their recency weights
    double rawMean = 0.0;          // its weighted mean ratio before shrinking
    double mean = 0.0;             // shrunk toward the pooled mean
    double sd = 0.0;               // its own scatter (shrunk toward the pooled one)
    double predictiveSd = 0.0;     // own scatter with the uncertainty of its mean
    double participation = 0.0;    // weighted share of the openings it bid in
};

// A rival's price law in one tender: ratio ~ Normal(mean + common, sd²).
struct RivalLaw {
    double mean = 0.0;
    double sd = 0.0;
    bool known = false;  // fitted from its own records (else the pooled law)
};

struct RivalModel {
    ModelSettings settings;
    std::int64_t tenders = 0;       // openings with at least one usable ratio
    std::int64_t ratios = 0;
    double pooledMean = 0.0;        // μ₀
    double betweenFirmsSd = 0.0;    // τ: how far firms' means lie apart
    double withinSd = 0.0;          // σ: a firm's own scatter, pooled
    double commonSd = 0.0;          // σc: the tender's shared shock
    double commonShare = 0.0;       // σc² / (σc² + σ²)
    double shrinkage = 0.0;         // k = σ² / τ²: pseudo-tenders of pooled mean each firm's mean starts from
    double meanBidders = 0.0;       // weighted mean of bidders per opening
    std::vector<std::pair<int, double>> bidderCounts;  // count → weighted share
    std::vector<RivalFit> firms;    // by firm key
    std::map<std::string, std::size_t> index;

    const RivalFit* find(const std::string& firm) const;
    // The law of a firm's ratio; the pooled one (μ₀, √(σ² + τ²)) for a firm without records.
    RivalLaw lawOf(const std::string& firm) const;
};

// Fits the model to the openings, weighting each by its age against the
// latest (or `asOfDay` when given). Throws StrategyError when no opening has
// a usable ratio.
RivalModel fitRivalModel(const std::vector<PastTender>& history, const ModelSettings& settings,
                         std::optional<long> asOfDay = std::nullopt);

}  // namespace bidsim::strategy
