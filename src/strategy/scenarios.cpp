#include "strategy/scenarios.h"

#include <algorithm>
#include <cmath>

namespace bidsim::strategy {

namespace {

// SplitMix64: a counter-based generator, so draw s needs no earlier draw.
class DrawRandom {
public:
    DrawRandom(std::uint64_t seed, std::uint64_t index) : state_(mix(seed) ^ mix(index + 0x632BE59BD9B4E019ULL)) {}

    std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ULL); }

    // Uniform in [0, size).
    std::size_t below(std::size_t size) {
        return static_cast<std::size_t>((static_cast<unsigned __int128>(next()) * size) >> 64);
    }

    // Uniform in [-1, 1).
    double symmetric() { return static_cast<double>(next() >> 11) * 0x1.0p-52 - 1.0; }

    // Standard normal (Box–Muller, one of the pair, so every draw takes two numbers).
    double normal() {
        const double u = (static_cast<double>(next() >> 11) + 1.0) * 0x1.0p-53;  // (0, 1]
        const double v = static_cast<double>(next() >> 11) * 0x1.0p-53;
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * v);
    }

private:
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// The scenarios of one method: the combinations of the shared lists times its drawn lists.
std::uint64_t sharedCombinations(const CandidateLists& c) {
    return static_cast<std::uint64_t>(c.kFactor.size()) * c.limitReduction.size() * c.warningReduction.size() *
           c.warningRule.size() * c.basePriceRule.size();
}

// Picks the method of combination `index` and leaves the index within it.
void methodAt(const StrategyPlan& plan, std::uint64_t& index, Scenario& out) {
    out.method = 0;
    out.drawnValues.clear();
    if (plan.methods.empty()) return;
    const std::uint64_t shared = sharedCombinations(plan.candidates);
    for (std::size_t m = 0; m < plan.methods.size(); ++m) {
        const std::uint64_t count = shared * plan.methods[m].combinations();
        if (index < count || m + 1 == plan.methods.size()) {
            out.method = m;
            break;
        }
        index -= count;
    }
    for (const MethodCandidates::Drawn& drawn : plan.methods[out.method].drawn) {
        out.drawnValues.push_back(static_cast<std::size_t>(index % drawn.values.size()));
        index /= drawn.values.size();
    }
}

void combinationAt(const CandidateLists& c, std::uint64_t index, Scenario& out) {
    const auto digit = [&index](std::size_t size) {
        const std::size_t value = static_cast<std::size_t>(index % size);
        index /= size;
        return value;
    };
    out.basePriceRule = digit(c.basePriceRule.size());
    out.warningRule = digit(c.warningRule.size());
    out.warningReduction = digit(c.warningReduction.size());
    out.limitReduction = digit(c.limitReduction.size());
    out.kFactor = digit(c.kFactor.size());
}

}  // namespace

void scenarioAt(const StrategyPlan& plan, const ProjectBids& bids, std::uint64_t index, Scenario& out) {
    const std::size_t count = bids.rows.size();
    out.prices.resize(count);
    out.drawn.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) out.prices[i] = bids.rows[i].price;
    if (!plan.spread) {
        methodAt(plan, index, out);
        combinationAt(plan.candidates, index, out);
        return;
    }
    DrawRandom random(plan.spread->seed, index);
    out.method = 0;
    out.drawnValues.clear();
    if (!plan.methods.empty()) {
        out.method = random.below(plan.methods.size());
        for (const MethodCandidates::Drawn& drawn : plan.methods[out.method].drawn)
            out.drawnValues.push_back(random.below(drawn.values.size()));
    }
    const CandidateLists& c = plan.candidates;
    out.kFactor = random.below(c.kFactor.size());
    out.limitReduction = random.below(c.limitReduction.size());
    out.warningReduction = random.below(c.warningReduction.size());
    out.warningRule = random.below(c.warningRule.size());
    out.basePriceRule = random.below(c.basePriceRule.size());
    const double spread = plan.spread->percent / 100;
    const HistoryRivals* rivals = plan.rivals.get();
    const double common = rivals ? rivals->commonMean + rivals->commonSd * random.normal() : 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const BidRow& bid = bids.rows[i];
        // Bids the user invalidated are never judged; a missing price stays
        // missing, so the run still stops there.
        if (static_cast<int>(i) + 1 == plan.row || bid.userInvalid || bid.blankPrice) continue;
        double drawnPrice = 0.0;
        if (rivals) {
            const RivalLaw& law = rivals->rows[i];
            // A ratio the normal tail sends below 1 % of the limit is no price a firm quotes.
            const double ratio = std::max(0.01, law.mean + common + law.sd * random.normal());
            drawnPrice = std::round(rivals->upperLimit * ratio) + 0.0;
        } else {
            drawnPrice = std::round(bid.price * (1 + spread * random.symmetric())) + 0.0;
        }
        // A price beyond the range of numbers keeps its sheet value.
        if (!std::isfinite(drawnPrice)) continue;
        out.prices[i] = drawnPrice;
        out.drawn[i] = 1;
    }
}

}  // namespace bidsim::strategy
