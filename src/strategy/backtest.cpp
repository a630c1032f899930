/*
 * Replays past tender openings in date order and scores how well a rival model, fitted only on
 * earlier openings, predicted who came first. For each opening, predictTender asks planStrategy
 * and runStrategy for every priced, valid bid's chance of being first at its own price, with
 * rivals drawn from the model. With a firm given, recommendFor tries a grid of quotes and checks
 * the model's best against the recorded bids. scorePredictions then turns the collected
 * predictions into Brier and log-loss scores, beside a uniform baseline, plus a ten-bin
 * reliability table.
 */
#include "strategy/backtest.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "strategy/civil_days.h"
#include "strategy/history_projects.h"
#include "strategy/past_tenders.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_run.h"

namespace bidsim::strategy {

namespace {

// Quotes the recommendation tries, as shares of the upper limit price.
constexpr double kLowestShare = 0.70;
// With 120 steps of 0.25% from 0.70, the shares tried run from 0.70 up to 0.70 + 119 × 0.0025 =
// 0.9975 of the limit.
constexpr double kShareStep = 0.0025;
constexpr int kShareSteps = 120;

// Rows follow tender.bids in order, so rows[i] is the law of bid i; callers must have checked that
// upperLimit is set.
std::shared_ptr<HistoryRivals> rivalsOf(const RivalModel& model, const storage::HistoryTender& tender) {
    auto rivals = std::make_shared<HistoryRivals>();
    rivals->upperLimit = *tender.upperLimit;
    rivals->commonSd = model.commonSd;
    for (const storage::HistoryBid& bid : tender.bids) rivals->rows.push_back(model.lawOf(bid.firmKey));
    return rivals;
}

// row is 1-based: callers pass the bid's index + 1.
StrategyRequest requestOf(const ReplayedTender& replay, int row, std::vector<long long> quotesFen) {
    StrategyRequest request;
    request.row = row;
    request.quotesFen = std::move(quotesFen);
    request.awardRule = replay.awardRule;
    request.methods = replay.methods;
    return request;
}

// The chance of every priced bid to be first at its own price, the others drawn.
void predictTender(const storage::HistoryTender& tender, const ReplayedTender& replay, const RivalModel& model,
                   const BacktestOptions& options, BacktestResult& result) {
    const std::shared_ptr<HistoryRivals> rivals = rivalsOf(model, tender);
    // The uniform baseline divides among every priced, valid bid, counted over all firms even when
    // options.firmKey narrows which bids are predicted.
    std::int64_t priced = 0;
    for (const storage::HistoryBid& bid : tender.bids)
        if (bid.price && bid.verdict != storage::BidVerdict::Invalid) ++priced;
    for (std::size_t i = 0; i < tender.bids.size(); ++i) {
        const storage::HistoryBid& bid = tender.bids[i];
        if (!bid.price || bid.verdict == storage::BidVerdict::Invalid) continue;
        if (!options.firmKey.empty() && bid.firmKey != options.firmKey) continue;
        // The price in yuan becomes whole fen: 1234.56 gives 123456.
        StrategyRequest request = requestOf(replay, static_cast<int>(i) + 1, {std::llround(*bid.price * 100)});
        request.spread = Spread{0.0, options.draws, options.seed};
        // The bidder's own price tells of the shock its rivals shared: the
        // shock's law given that price (both normal) replaces the unconditional one.
        auto given = std::make_shared<HistoryRivals>(*rivals);
        // The copy in `given` keeps the unconditional law when both variances are zero. Example:
        // commonSd 0.02 and own sd 0.02 give shock = scatter = 0.0004, so the weight is 0.5. A
        // price at 0.90 of the limit against own mean 0.88 then gives commonMean 0.01 and commonSd
        // sqrt(0.0002) ≈ 0.0141.
        const RivalLaw& own = rivals->rows[i];
        const double shock = model.commonSd * model.commonSd, scatter = own.sd * own.sd;
        if (shock + scatter > 0) {
            given->commonMean = shock / (shock + scatter) * (*bid.price / *tender.upperLimit - own.mean);
            given->commonSd = std::sqrt(shock * scatter / (shock + scatter));
        }
        request.rivals = given;
        const StrategyPlan plan = planStrategy(replay.bids, request);
        const auto run = runStrategy(replay.bids, plan, options.threads);
        Prediction p;
        p.tender = tender.id;
        p.date = tender.date;
        p.firm = bid.firm;
        p.price = *bid.price;
        // The request holds one quote, so front() is it, and chance is the share of scenarios in
        // which it came first.
        p.chance = static_cast<double>(run->quotes.front().count(Outcome::First)) / static_cast<double>(run->scenarios);
        p.uniform = 1.0 / static_cast<double>(priced);
        p.first = bid.verdict == storage::BidVerdict::First;
        result.predictions.push_back(std::move(p));
    }
}

// The firm's own row: the quote the model finds most often first, tried against the others' actual prices.
void recommendFor(const storage::HistoryTender& tender, const ReplayedTender& replay, const RivalModel& model,
                  const BacktestOptions& options, BacktestResult& result) {
    for (std::size_t i = 0; i < tender.bids.size(); ++i) {
        const storage::HistoryBid& bid = tender.bids[i];
        // Only the firm's first priced bid in an opening is used, since the function returns after
        // it; firmTenders counts it even when no best quote is found.
        if (bid.firmKey != options.firmKey || !bid.price) continue;
        ++result.firmTenders;
        if (bid.verdict == storage::BidVerdict::First) ++result.firmFirsts;
        std::vector<long long> quotes;
        for (int s = 0; s < kShareSteps; ++s)
            quotes.push_back(std::llround(*tender.upperLimit * (kLowestShare + kShareStep * s)) * 100);
        quotes.erase(std::unique(quotes.begin(), quotes.end()), quotes.end());
        StrategyRequest drawn = requestOf(replay, static_cast<int>(i) + 1, quotes);
        drawn.spread = Spread{0.0, options.draws, options.seed};
        drawn.rivals = rivalsOf(model, tender);
        const auto advised = runStrategy(replay.bids, planStrategy(replay.bids, drawn), options.threads);
        if (!advised->best) return;
        // With no rivals or spread set, the best quote is run once against the recorded bids; a
        // First count above zero means it would have won.
        const StrategyRequest actual = requestOf(replay, static_cast<int>(i) + 1, {advised->quotes[*advised->best].quote.fen});
        const auto outcome = runStrategy(replay.bids, planStrategy(replay.bids, actual), 1);
        if (outcome->quotes.front().count(Outcome::First) > 0) ++result.recommendedFirsts;
        return;
    }
}

}  // namespace

// Every output is reset first, so a result can be scored again. floor clamps chances into [floor,
// 1 − floor] for the log loss only, which keeps the logs finite at chances of 0 or 1; Brier uses
// the raw chance.
void scorePredictions(BacktestResult& result, double floor) {
    result.model = {};
    result.uniform = {};
    result.calibrationError = 0.0;
    result.reliability = 0.0;
    result.bins = {};
    for (std::size_t b = 0; b < result.bins.size(); ++b) {
        result.bins[b].low = static_cast<double>(b) / 10;
        result.bins[b].high = static_cast<double>(b + 1) / 10;
    }
    // With no predictions the bins keep their bounds, every score stays 0, and no division by n
    // happens.
    if (result.predictions.empty()) return;
    const auto add = [floor](Score& score, double chance, bool first) {
        const double o = first ? 1.0 : 0.0;
        score.brier += (chance - o) * (chance - o);
        const double p = std::clamp(chance, floor, 1.0 - floor);
        score.logLoss -= first ? std::log(p) : std::log(1.0 - p);
    };
    for (const Prediction& p : result.predictions) {
        add(result.model, p.chance, p.first);
        add(result.uniform, p.uniform, p.first);
        // A chance of 0.37 lands in bin 3; a chance of 1.0 would index bin 10, so it is folded
        // into the last bin.
        ReliabilityBin& bin = result.bins[std::min<std::size_t>(9, static_cast<std::size_t>(p.chance * 10))];
        ++bin.count;
        bin.meanChance += p.chance;
        bin.firstShare += p.first ? 1.0 : 0.0;
    }
    const double n = static_cast<double>(result.predictions.size());
    for (Score* s : {&result.model, &result.uniform}) {
        s->brier /= n;
        s->logLoss /= n;
    }
    result.calibrationError = 0.0;
    result.reliability = 0.0;
    for (ReliabilityBin& bin : result.bins) {
        if (bin.count == 0) continue;
        bin.meanChance /= static_cast<double>(bin.count);
        bin.firstShare /= static_cast<double>(bin.count);
        const double gap = bin.meanChance - bin.firstShare;
        // Bins are weighted by their share of predictions. Bins of 30 and 70 with gaps 0.1 and
        // −0.05 give calibration error 0.3 × 0.1 + 0.7 × 0.05 = 0.065 and reliability 0.3 × 0.01 +
        // 0.7 × 0.0025 = 0.00475.
        result.calibrationError += static_cast<double>(bin.count) / n * std::abs(gap);
        result.reliability += static_cast<double>(bin.count) / n * gap * gap;
    }
}

BacktestResult runBacktest(const std::vector<storage::HistoryTender>& tenders, const evaluation::MethodCatalog& catalog,
                           const BacktestOptions& options) {
    std::vector<const storage::HistoryTender*> order;
    // Openings whose date is no civil day are dropped entirely: they are neither predicted nor
    // learnt from.
    for (const storage::HistoryTender& t : tenders)
        if (civilDayOf(t.date)) order.push_back(&t);
    // Dates compare as strings, which orders YYYY-MM-DD correctly; the stable sort keeps input
    // order within a day.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->date < b->date; });
    BacktestResult result;
    std::vector<PastTender> earlier;
    std::size_t learnt = 0;  // order[0, learnt) are in `earlier`
    for (std::size_t i = 0; i < order.size(); ++i) {
        const storage::HistoryTender& t = *order[i];
        // Only openings of strictly earlier dates teach: the same day's bids were not known before.
        for (; learnt < i && order[learnt]->date < t.date; ++learnt)
            if (order[learnt]->upperLimit && *order[learnt]->upperLimit > 0) earlier.push_back(pastTenderOf(*order[learnt]));
        // Openings before `since` still went through the learning loop above, so they teach
        // without being predicted or listed as skipped. learnt only advances, so each earlier
        // opening is converted once.
        if (!options.since.empty() && t.date < options.since) continue;
        const auto skip = [&](std::string why) { result.skipped.emplace_back(t.id, std::move(why)); };
        // !(x > 0) also rejects NaN, which a plain x <= 0 would let through.
        if (!t.upperLimit || !(*t.upperLimit > 0)) { skip("没有最高投标限价"); continue; }
        if (std::none_of(t.bids.begin(), t.bids.end(), [](const storage::HistoryBid& b) { return b.verdict == storage::BidVerdict::First; })) {
            skip("没有第一中标候选人");
            continue;
        }
        std::string why;
        const std::optional<ReplayedTender> replay = replayTender(t, catalog, &why);
        if (!replay) { skip(why); continue; }
        if (earlier.empty()) { skip("此前没有开标记录"); continue; }
        RivalModel model;
        try {
            // The model is fitted anew for each opening from every earlier one, with that
            // opening's day passed in.
            model = fitRivalModel(earlier, options.model, civilDayOf(t.date));
        } catch (const StrategyError&) {
            skip("此前的开标记录中没有可用的报价");
            continue;
        }
        const std::size_t before = result.predictions.size();
        predictTender(t, *replay, model, options, result);
        if (!options.firmKey.empty()) recommendFor(t, *replay, model, options, result);
        // An opening counts only when it gave at least one prediction, so with a firm filter, an
        // opening the firm did not bid adds nothing.
        if (result.predictions.size() > before) ++result.tenders;
    }
    // The floor is half of one draw's share: with 2000 draws it is 0.00025. max keeps zero draws
    // from dividing by zero.
    scorePredictions(result, 0.5 / static_cast<double>(std::max<std::uint64_t>(1, options.draws)));
    return result;
}

}  // namespace bidsim::strategy
