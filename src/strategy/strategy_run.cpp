/*
 * Runs every quote of a plan against every scenario on several threads and adds up the outcomes
 * per quote. PieceRunner cuts the scenario indexes into pieces of a size fixed by the plan.
 * Threads take pieces through an atomic counter and tally each one on its own. merge then adds the
 * tallies to the totals strictly in piece order, so the floating-point sums do not depend on
 * thread timing. runStrategy joins the workers, rethrows the first failure, returns nothing on
 * cancel, then copies the totals into QuoteSummary values and picks the best quotes. ExactScoreSum
 * and meanScore give a mean without binary rounding noise.
 */
#include "strategy/strategy_run.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>

#include "evaluation/text/numbers.h"
#include "strategy/outcome_kernel.h"
#include "strategy/scenarios.h"
#include "port/concurrency.h"

namespace bidsim::strategy {

namespace {

// Each piece of work is a run of scenarios against every quote, about this
// many analyses. The pieces depend on the plan alone, never on the threads,
// and are added up in their order, so the score sums come out the same.
constexpr std::uint64_t kAnalysesPerPiece = 32'768;

// One quote's totals; low and high hold meaning only once scored > 0, since the first score sets
// both.
struct Tally {
    std::array<std::uint64_t, kOutcomeCount> counts{};
    std::uint64_t scored = 0;
    double sum = 0.0;
    ExactScoreSum exact;
    double low = 0.0;
    double high = 0.0;

    void add(const Verdict& verdict) {
        ++counts[static_cast<std::size_t>(verdict.outcome)];
        if (!verdict.scored) return;
        low = scored == 0 ? verdict.score : std::min(low, verdict.score);
        high = scored == 0 ? verdict.score : std::max(high, verdict.score);
        ++scored;
        sum += verdict.score;
        exact.add(verdict.score);
    }

    // Outcome counts are always added; the score fields only when the other tally scored, and low
    // and high are taken as they stand when this tally had none.
    void add(const Tally& other) {
        for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += other.counts[i];
        if (other.scored == 0) return;
        low = scored == 0 ? other.low : std::min(low, other.low);
        high = scored == 0 ? other.high : std::max(high, other.high);
        scored += other.scored;
        sum += other.sum;
        exact.add(other.exact);
    }
};

class PieceRunner {
public:
    PieceRunner(const ProjectBids& bids, const StrategyPlan& plan, StrategyProgress* progress)
        : bids_(bids), plan_(plan), progress_(progress) {
        const std::uint64_t quotes = plan.quotes.size();
        // Scenarios per piece; e.g. 10 quotes give 3276 scenarios a piece, and 10 000 scenarios
        // then make 4 pieces, the last one short. The plan needs at least one quote, which
        // planStrategy ensures.
        piece_ = std::max<std::uint64_t>(1, kAnalysesPerPiece / quotes);
        pieces_ = (plan.scenarioCount + piece_ - 1) / piece_;
        totals_.resize(plan.quotes.size());
    }

    void work() {
        try {
            // Each thread has its own kernel and scenario, so nothing but the piece counter, the
            // flags and the merge is shared.
            OutcomeKernel kernel(bids_, plan_);
            Scenario scenario;
            for (;;) {
                const std::uint64_t piece = next_.fetch_add(1);
                // A piece left by a stopped thread is never merged; the totals are then partial,
                // and runStrategy returns nothing or rethrows instead of using them.
                if (piece >= pieces_ || stopped()) return;
                std::vector<Tally> tallies(plan_.quotes.size());
                const std::uint64_t end = std::min(plan_.scenarioCount, (piece + 1) * piece_);
                for (std::uint64_t s = piece * piece_; s < end; ++s) {
                    if (stopped()) return;
                    scenarioAt(plan_, bids_, s, scenario);
                    kernel.setScenario(scenario);
                    for (std::size_t q = 0; q < plan_.quotes.size(); ++q) tallies[q].add(kernel.verdictFor(plan_.quotes[q]));
                    // Progress counts analyses, one per quote per scenario, as they happen and not
                    // per finished piece.
                    if (progress_) progress_->addDone(plan_.quotes.size());
                }
                merge(piece, std::move(tallies));
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            failed_ = true;
        }
    }

    bool cancelled() const { return progress_ && progress_->cancelled(); }
    std::exception_ptr failure() const { return failure_; }
    std::vector<Tally>& totals() { return totals_; }

private:
    // Relaxed loads are enough here, because the flag only stops work early; the failure itself is
    // read after every thread is joined.
    bool stopped() const { return failed_.load(std::memory_order_relaxed) || cancelled(); }

    // Pieces are added to the totals strictly in order; one that finishes
    // early waits for those before it.
    void merge(std::uint64_t piece, std::vector<Tally> tallies) {
        // waiting_ holds pieces that finished early, keyed by index; e.g. piece 2 done before
        // piece 1 stays there until piece 1 arrives, then both are added and merged_ becomes 3.
        const std::lock_guard lock(mutex_);
        waiting_.emplace(piece, std::move(tallies));
        for (auto it = waiting_.begin(); it != waiting_.end() && it->first == merged_; it = waiting_.erase(it)) {
            for (std::size_t q = 0; q < totals_.size(); ++q) totals_[q].add(it->second[q]);
            ++merged_;
        }
    }

    const ProjectBids& bids_;
    const StrategyPlan& plan_;
    StrategyProgress* progress_;
    std::uint64_t piece_ = 1;
    std::uint64_t pieces_ = 0;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::map<std::uint64_t, std::vector<Tally>> waiting_;
    std::uint64_t merged_ = 0;
    std::vector<Tally> totals_;
    std::exception_ptr failure_;
};

}  // namespace

void ExactScoreSum::add(double score) {
    if (!exact) return;
    // A score counts as exact only when score × 10⁶ rounds to an integer below 10¹⁵ that divides
    // back to the same double, and the 64-bit add does not overflow; e.g. 91.450834 adds 91450834.
    // Once false, it stays false.
    const double scaled = std::nearbyint(score * 1e6);
    // A score the sheet writes has at most six decimals; any other ends the exact sum.
    exact = std::abs(scaled) < 1e15 && static_cast<double>(scaled) / 1e6 == score &&
            !__builtin_add_overflow(millionths, static_cast<std::int64_t>(scaled), &millionths);
}

void ExactScoreSum::add(const ExactScoreSum& other) {
    // The combined sum is exact only when both parts were and their addition fits in 64 bits.
    exact = exact && other.exact && !__builtin_add_overflow(millionths, other.millionths, &millionths);
}

std::optional<double> QuoteSummary::meanScore() const {
    if (scored == 0) return std::nullopt;
    // One rounding of the exact quotient, when both parts are exact doubles.
    constexpr std::int64_t kExactDoubles = std::int64_t{1} << 53;
    // Both numerator and divisor below 2⁵³ are exact doubles, so the single division is correctly
    // rounded; otherwise the double mean is formatted in general form and read back to drop the
    // noise.
    if (exactScoreSum.exact && std::abs(exactScoreSum.millionths) < kExactDoubles && scored < kExactDoubles / 1'000'000)
        return static_cast<double>(exactScoreSum.millionths) / (static_cast<double>(scored) * 1e6);
    return evaluation::readNumber(evaluation::formatGeneral(scoreSum / static_cast<double>(scored)));
}

// The best quote has the most First outcomes, and a quote that is never first cannot be best. The
// ranges join neighbouring quotes with First × 10 ≥ best × 9; e.g. counts 50, 95, 100, 91, 80 give
// best index 2 and one range {1, 3}.
void findBestQuotes(StrategyResult& result) {
    result.best.reset();
    result.bestRanges.clear();
    std::uint64_t bestFirst = 0;
    for (std::size_t i = 0; i < result.quotes.size(); ++i) {
        const std::uint64_t first = result.quotes[i].count(Outcome::First);
        // Ties go to the later, higher quote: a higher price earns more.
        if (first > 0 && first >= bestFirst) {
            bestFirst = first;
            result.best = i;
        }
    }
    if (!result.best) return;
    for (std::size_t i = 0; i < result.quotes.size(); ++i) {
        // At least 90 % of the best chance, in whole numbers.
        if (result.quotes[i].count(Outcome::First) * 10 < bestFirst * 9) continue;
        if (!result.bestRanges.empty() && result.bestRanges.back().last + 1 == i) result.bestRanges.back().last = i;
        else result.bestRanges.push_back({i, i});
    }
}

std::optional<StrategyResult> runStrategy(const ProjectBids& bids, const StrategyPlan& plan, int threads,
                                          StrategyProgress* progress) {
    // The calling thread works too, so threads = 1 starts no extra thread.
    if (threads <= 0) threads = port::hardwareThreads();
    PieceRunner runner(bids, plan, progress);
    {
        // The block makes the JoiningThread destructors join every worker before the totals or the
        // failure are read.
        std::vector<port::JoiningThread> workers;
        for (int i = 1; i < threads; ++i) workers.emplace_back([&runner] { runner.work(); });
        runner.work();
    }
    // A failure is rethrown even when the run was also cancelled.
    if (runner.failure()) std::rethrow_exception(runner.failure());
    if (runner.cancelled()) return std::nullopt;

    StrategyResult result;
    result.row = plan.row;
    result.firm = plan.firm;
    result.scenarios = plan.scenarioCount;
    for (std::size_t q = 0; q < plan.quotes.size(); ++q) {
        const Tally& tally = runner.totals()[q];
        QuoteSummary summary;
        summary.quote = plan.quotes[q];
        summary.counts = tally.counts;
        summary.scored = tally.scored;
        summary.scoreSum = tally.sum;
        summary.exactScoreSum = tally.exact;
        summary.lowScore = tally.low;
        summary.highScore = tally.high;
        result.quotes.push_back(std::move(summary));
    }
    findBestQuotes(result);
    return result;
}

}  // namespace bidsim::strategy
