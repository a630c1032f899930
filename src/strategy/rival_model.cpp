/*
 * Fits a model of rival prices from past openings: each bid's ratio to the limit is split into a
 * firm mean, a shock shared by the tender and the firm's own scatter. fitRivalModel weights
 * tenders by age and runs a fixed number of alternating rounds. These re-estimate the shocks, the
 * shrunk firm means and the three variances. It then fills one RivalFit per firm key and the
 * bidder-count shares. find and lawOf read the result, with the pooled law for firms without
 * usable ratios.
 */
#include "strategy/rival_model.h"

#include <algorithm>
#include <cmath>

#include "strategy/strategy_types.h"

namespace bidsim::strategy {

namespace {

// The alternating estimates run exactly this many rounds; there is no convergence test.
constexpr int kRounds = 40;
// A firm's own scatter starts from this many tenders' worth of the pooled scatter.
constexpr double kScatterPrior = 4.0;

struct Observation {
    std::size_t tender;
    std::size_t firm;
    double ratio;
};

}  // namespace

const RivalFit* RivalModel::find(const std::string& firm) const {
    const auto found = index.find(firm);
    return found == index.end() ? nullptr : &firms[found->second];
}

RivalLaw RivalModel::lawOf(const std::string& firm) const {
    const RivalFit* fit = find(firm);
    // A firm known only from unpriced or out-of-range bids has tenders 0, so it gets the pooled
    // law, whose spread adds the between-firm variance to the within one.
    if (fit && fit->tenders > 0) return {fit->mean, fit->predictiveSd, true};
    return {pooledMean, std::sqrt(withinSd * withinSd + betweenFirmsSd * betweenFirmsSd), false};
}

RivalModel fitRivalModel(const std::vector<PastTender>& history, const ModelSettings& settings,
                         std::optional<long> asOfDay) {
    RivalModel model;
    model.settings = settings;
    std::vector<Observation> obs;
    std::vector<double> weight;            // by tender
    std::vector<std::size_t> tenderCount;  // priced bids by tender
    long latest = asOfDay.value_or(0);
    if (!asOfDay)
        for (const PastTender& t : history) latest = std::max(latest, t.day);
    double allWeight = 0.0;
    std::map<int, double> counts;
    std::vector<double> participation;
    for (const PastTender& t : history) {
        // The weight halves per halfLifeDays of age: with 730, a tender 730 days older weighs 0.5,
        // and a day after the reference counts as age 0, weight 1.
        const double w = std::exp2(-std::max(0L, latest - t.day) / settings.halfLifeDays);
        allWeight += w;
        // Bidder counts are keyed on the opening's entries, priced and unpriced together, not on
        // distinct firms.
        counts[static_cast<int>(t.bids.size() + t.unpricedFirms.size())] += w;
        const std::size_t tender = weight.size();
        std::size_t priced = 0;
        // Registers a firm at first sight, growing firms and participation in step so both stay
        // indexed by the same firm number.
        const auto firmIndex = [&model, &participation](const std::string& firm) {
            const auto [it, added] = model.index.emplace(firm, model.firms.size());
            if (added) {
                model.firms.push_back(RivalFit{firm});
                participation.push_back(0.0);
            }
            return it->second;
        };
        std::vector<std::size_t> seen;
        for (const PastTender::Bid& bid : t.bids) {
            const std::size_t firm = firmIndex(bid.firm);
            // A firm is marked as taking part before its ratio is checked, so an out-of-range bid
            // still counts toward participation though it yields no observation.
            if (std::find(seen.begin(), seen.end(), firm) == seen.end()) seen.push_back(firm);
            if (!(bid.ratio > 0 && bid.ratio < settings.maxRatio)) continue;
            obs.push_back({tender, firm, bid.ratio});
            ++priced;
        }
        for (const std::string& firm : t.unpricedFirms) {
            const std::size_t f = firmIndex(firm);
            if (std::find(seen.begin(), seen.end(), f) == seen.end()) seen.push_back(f);
        }
        // seen holds each firm once per tender, so a firm listed twice in one opening adds that
        // tender's weight once.
        for (std::size_t f : seen) participation[f] += w;
        weight.push_back(w);
        tenderCount.push_back(priced);
    }
    if (obs.empty()) throw StrategyError("历史开标记录中没有可用的报价（需要有最高投标限价和报价的开标记录）");

    const std::size_t firmCount = model.firms.size();
    const std::size_t tenders = weight.size();
    std::vector<double> firmWeight(firmCount, 0.0), firmSum(firmCount, 0.0), mean(firmCount, 0.0);
    std::vector<std::size_t> firmCount_(firmCount, 0);
    double totalWeight = 0.0, totalSum = 0.0;
    for (const Observation& o : obs) {
        const double w = weight[o.tender];
        firmWeight[o.firm] += w;
        firmSum[o.firm] += w * o.ratio;
        ++firmCount_[o.firm];
        totalWeight += w;
        totalSum += w * o.ratio;
    }
    double pooled = totalSum / totalWeight;
    // The first means are plain weighted means. Firms without observations start at the pooled
    // mean.
    for (std::size_t f = 0; f < firmCount; ++f) mean[f] = firmWeight[f] > 0 ? firmSum[f] / firmWeight[f] : pooled;

    std::vector<double> common(tenders, 0.0), rawCommon(tenders, 0.0), rawMean(firmCount, pooled);
    double within = 0.0, commonVar = 0.0, between = 0.0, k = 1.0;
    {
        double squares = 0.0;
        // The starting within variance comes from departures around those unshrunk means, before
        // any tender shock is taken out.
        for (const Observation& o : obs) squares += weight[o.tender] * (o.ratio - mean[o.firm]) * (o.ratio - mean[o.firm]);
        within = squares / totalWeight;
    }
    for (int round = 0; round < kRounds; ++round) {
        // The tender's shock: the mean of its bids' departures from their firms' means, shrunk by its count.
        std::fill(rawCommon.begin(), rawCommon.end(), 0.0);
        for (const Observation& o : obs) rawCommon[o.tender] += o.ratio - mean[o.firm];
        for (std::size_t t = 0; t < tenders; ++t) {
            if (tenderCount[t] == 0) continue;
            const double n = static_cast<double>(tenderCount[t]);
            rawCommon[t] /= n;
            // Shock shrinkage: with n = 4 bids, σc² = 1 and σ² = 4, the raw mean departure is
            // scaled by 4/(4 + 4) = 0.5. In the first round σc² is still 0, so no shock is fitted.
            common[t] = commonVar > 0 ? rawCommon[t] * n * commonVar / (n * commonVar + within) : 0.0;
        }
        // Each firm's mean without the shocks, shrunk toward the pooled mean by k pseudo-tenders.
        std::fill(firmSum.begin(), firmSum.end(), 0.0);
        double pooledSum = 0.0;
        for (const Observation& o : obs) {
            firmSum[o.firm] += weight[o.tender] * (o.ratio - common[o.tender]);
            pooledSum += weight[o.tender] * (o.ratio - common[o.tender]);
        }
        pooled = pooledSum / totalWeight;
        for (std::size_t f = 0; f < firmCount; ++f) {
            // Firms with no weighted observations are skipped here; their final fit takes the last
            // pooled mean.
            if (firmWeight[f] <= 0) continue;
            rawMean[f] = firmSum[f] / firmWeight[f];
            // With k = 2, pooled 0.9 and a firm of weight 2 whose weighted sum is 1.9 (raw mean
            // 0.95), the result is (1.8 + 1.9)/(2 + 2) = 0.925.
            mean[f] = (k * pooled + firmSum[f]) / (k + firmWeight[f]);
        }
        // The scatter left, with the degrees of freedom the fitted means and shocks took.
        double squares = 0.0;
        for (const Observation& o : obs) {
            const double e = o.ratio - mean[o.firm] - common[o.tender];
            squares += weight[o.tender] * e * e;
        }
        const double n = static_cast<double>(obs.size());
        double used = 0.0;
        // used counts effective parameters: each firm mean costs count/(count + k) and each fitted
        // shock its shrink factor, both by unweighted counts.
        for (std::size_t f = 0; f < firmCount; ++f) used += firmCount_[f] / (firmCount_[f] + k);
        for (std::size_t t = 0; t < tenders; ++t) {
            const double c = static_cast<double>(tenderCount[t]);
            if (commonVar > 0 && c > 0) used += c * commonVar / (c * commonVar + within);
        }
        // The floor n/2 on the divisor caps the degrees-of-freedom correction at a factor of two.
        within = squares / totalWeight * n / std::max(n - used, n / 2);
        // The shock's variance: a tender's mean departure varies by σc² + σ²/n.
        double shockSum = 0.0, shockWeight = 0.0;
        for (std::size_t t = 0; t < tenders; ++t) {
            // Only tenders with two or more priced bids inform the shock variance, and a negative
            // moment estimate is clamped to 0 below.
            if (tenderCount[t] < 2) continue;
            shockSum += weight[t] * (rawCommon[t] * rawCommon[t] - within / static_cast<double>(tenderCount[t]));
            shockWeight += weight[t];
        }
        commonVar = shockWeight > 0 ? std::max(0.0, shockSum / shockWeight) : 0.0;
        // How far firms lie apart: their raw means vary by τ² + σ²/n.
        double spreadSum = 0.0;
        std::size_t spreadFirms = 0;
        for (std::size_t f = 0; f < firmCount; ++f) {
            if (firmCount_[f] < 2) continue;
            const double d = rawMean[f] - pooled;
            spreadSum += d * d - within / static_cast<double>(firmCount_[f]);
            ++spreadFirms;
        }
        // With fewer than two firms of at least two ratios, τ² falls back to σ². Otherwise it is
        // floored at 1e-4·σ² so that k stays finite, and k is then clamped to [0.05, 1000].
        between = spreadFirms > 1 ? std::max(spreadSum / static_cast<double>(spreadFirms - 1), within * 1e-4) : within;
        k = std::clamp(within / between, 0.05, 1000.0);
    }

    // A firm's own scatter from its residuals. Each residual also carries the
    // error of its tender's fitted shock (variance V) and, through that shock,
    // less of its own error (the factor 1 − 2B/n); both are taken out.
    std::vector<double> firmSquares(firmCount, 0.0), firmDenominator(firmCount, 0.0);
    for (const Observation& o : obs) {
        const double n = static_cast<double>(tenderCount[o.tender]);
        const double b = commonVar > 0 ? n * commonVar / (n * commonVar + within) : 0.0;
        const double v = (1 - b) * (1 - b) * commonVar + b * b * within / n;
        const double e = o.ratio - mean[o.firm] - common[o.tender];
        firmSquares[o.firm] += weight[o.tender] * (e * e - v);
        firmDenominator[o.firm] += weight[o.tender] * (1 - 2 * b / n);
    }
    for (std::size_t f = 0; f < firmCount; ++f) {
        RivalFit& fit = model.firms[f];
        const double n = static_cast<double>(firmCount_[f]);
        // n/(n − 1) allows for the firm's own mean using one degree of freedom; a single ratio
        // gets no correction. Own variance is floored at 1e-4·σ², and a firm with no positive
        // denominator takes the pooled σ².
        const double correction = n > 1 ? n / (n - 1) : 1.0;
        const double own = firmDenominator[f] > 0 ? std::max(firmSquares[f] / firmDenominator[f] * correction, within * 1e-4) : within;
        fit.tenders = static_cast<std::int64_t>(firmCount_[f]);
        fit.weight = firmWeight[f];
        fit.rawMean = firmWeight[f] > 0 ? rawMean[f] : pooled;
        fit.mean = firmWeight[f] > 0 ? mean[f] : pooled;
        // Own variance is blended with σ² as if the pooled scatter carried kScatterPrior tenders
        // of weight: at weight 4 the two count equally.
        fit.sd = std::sqrt((kScatterPrior * within + firmWeight[f] * own) / (kScatterPrior + firmWeight[f]));
        // Adds the variance of the shrunk mean, σ²/(k + weight), so a thinly recorded firm gets a
        // wider law.
        fit.predictiveSd = std::sqrt(fit.sd * fit.sd + within / (k + firmWeight[f]));
        fit.participation = allWeight > 0 ? participation[f] / allWeight : 0.0;
    }
    // Only openings with at least one in-range ratio are counted here, though every opening fed
    // the bidder counts and participation.
    model.tenders = static_cast<std::int64_t>(std::count_if(tenderCount.begin(), tenderCount.end(),
                                                            [](std::size_t c) { return c > 0; }));
    model.ratios = static_cast<std::int64_t>(obs.size());
    model.pooledMean = pooled;
    model.withinSd = std::sqrt(within);
    model.commonSd = std::sqrt(commonVar);
    model.commonShare = commonVar + within > 0 ? commonVar / (commonVar + within) : 0.0;
    model.betweenFirmsSd = std::sqrt(between);
    model.shrinkage = k;
    double bidderSum = 0.0;
    // counts is a std::map, so bidderCounts come out in ascending bidder count, with shares that
    // sum to 1.
    for (const auto& [count, w] : counts) {
        model.bidderCounts.emplace_back(count, w / allWeight);
        bidderSum += count * w;
    }
    model.meanBidders = bidderSum / allWeight;
    return model;
}

}  // namespace bidsim::strategy
