#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "strategy/project_bids.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

// The sum of scores in millionths, exact while every score has at most six
// decimals (as the sheet writes them) and the sum stays within 64 bits.
struct ExactScoreSum {
    std::int64_t millionths = 0;
    bool exact = true;
    void add(double score);
    void add(const ExactScoreSum& other);
};

// The outcomes of one quote over all scenarios.
struct QuoteSummary {
    Quote quote;
    std::array<std::uint64_t, kOutcomeCount> counts{};  // indexed by Outcome
    std::uint64_t scored = 0;  // scenarios in which a score was written for us
    double scoreSum = 0.0;     // added in scenario order
    ExactScoreSum exactScoreSum;
    double lowScore = 0.0;     // meaningful when scored > 0
    double highScore = 0.0;

    std::uint64_t count(Outcome outcome) const { return counts[static_cast<std::size_t>(outcome)]; }
    // Every outcome in which our bid stayed valid, the named ones included.
    std::uint64_t validCount() const {
        return count(Outcome::First) + count(Outcome::Second) + count(Outcome::Valid);
    }
    // The mean without the binary noise a sum of decimals gathers (91.450834,
    // not 91.45083400000001): the exact sum divided once, else the double sum
    // to 15 significant digits.
    std::optional<double> meanScore() const;
};

// A run of neighbouring quotes (indexes into the quotes, both ends included).
struct QuoteRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool operator==(const QuoteRange&) const = default;
};

struct StrategyResult {
    int row = 0;
    std::string firm;
    std::uint64_t scenarios = 0;
    std::vector<QuoteSummary> quotes;  // in the order of the plan
    // The quote most often first (ties: the highest quote); none when no quote
    // is ever first.
    std::optional<std::size_t> best;
    // The runs of quotes first at least 90 % as often as the best one.
    std::vector<QuoteRange> bestRanges;
};

// Lets another thread follow and stop a computation.
class StrategyProgress {
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    std::uint64_t analysesDone() const { return done_.load(std::memory_order_relaxed); }
    void addDone(std::uint64_t count) { done_.fetch_add(count, std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> done_{0};
};

// Every quote of the plan against every scenario, on `threads` worker threads
// (0: one per processor). Works on the copy in `bids` alone. The result does
// not depend on the number of threads. Returns nothing when cancelled.
std::optional<StrategyResult> runStrategy(const ProjectBids& bids, const StrategyPlan& plan, int threads,
                                          StrategyProgress* progress = nullptr);

// The best quote and the ranges around it, from the counts of the summaries.
void findBestQuotes(StrategyResult& result);

}  // namespace bidsim::strategy
