#pragma once
// Synthetic openings whose rivals' true price laws are known: each firm's
// ratio to the upper limit is mean + common + own, common shared by a tender.

#include <random>
#include <string>
#include <vector>

#include "strategy/rival_model.h"

namespace bidsim::strategy::testing {

struct TrueFirm {
    std::string firm;
    double mean = 0.0;
    double sd = 0.0;
};

struct TrueHistory {
    std::vector<TrueFirm> firms;
    double commonSd = 0.0;
};

// `count` firms with means from 0.86 to 0.96 and spreads from 0.01 to 0.035, in a scattered order.
inline TrueHistory trueHistory(int count, double commonSd) {
    TrueHistory truth;
    truth.commonSd = commonSd;
    for (int i = 0; i < count; ++i) {
        const double a = static_cast<double>(i * 7 % count) / (count - 1);
        const double b = static_cast<double>(i * 5 % count) / (count - 1);
        truth.firms.push_back({"firm" + std::to_string(i), 0.86 + 0.10 * a, 0.010 + 0.025 * b});
    }
    return truth;
}

// `tenders` openings a day apart, each with `bidders` of the firms drawn at random.
inline std::vector<PastTender> drawHistory(const TrueHistory& truth, int tenders, int bidders, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal;
    std::vector<PastTender> history;
    std::vector<std::size_t> order(truth.firms.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int t = 0; t < tenders; ++t) {
        PastTender tender;
        tender.day = 19000 + t;
        std::shuffle(order.begin(), order.end(), random);
        const double common = truth.commonSd * normal(random);
        for (int b = 0; b < bidders; ++b) {
            const TrueFirm& f = truth.firms[order[static_cast<std::size_t>(b)]];
            tender.bids.push_back({f.firm, f.mean + common + f.sd * normal(random)});
        }
        history.push_back(std::move(tender));
    }
    return history;
}

}  // namespace bidsim::strategy::testing
