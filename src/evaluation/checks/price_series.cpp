// Runs of prices, consecutive in price order, that step evenly: by a common
// gap (arithmetic) or a common ratio (geometric).
#include <algorithm>

#include "evaluation/checks/price_check_parts.h"

namespace bidsim::evaluation::price_check_parts {

namespace {

constexpr Wide kRatioUnit = 1'000'000'000;     // ratios are taken to 9 decimals
constexpr Wide kPercentUnit = 100'000'000;     // a tolerance's millionths of a per cent per whole

// The steps between neighbours in price order: steps[i] lies between bids i
// and i + 1. A step that cannot be part of a series (a ratio to a zero price)
// is not usable and breaks any run.
struct Steps {
    std::vector<Wide> values;
    std::vector<bool> usable;
    // Each step is compared with the mean by its excess over `base`: the gap
    // itself, or the ratio minus 1.
    Wide base = 0;
};

struct Window {
    Wide sum = 0;
    Wide low = 0;
    Wide high = 0;
    Wide count = 0;

    Window with(Wide step) const {
        if (count == 0) return {step, step, step, 1};
        return {sum + step, std::min(low, step), std::max(high, step), count + 1};
    }
};

// Every step within tolerance × (mean − base) of the mean, and the mean above
// the base; multiplied out by count and the per-cent unit so it stays exact.
bool even(const Window& w, Wide base, Wide toleranceMillionths) {
    const Wide excess = w.sum - w.count * base;
    if (excess <= 0) return false;
    const Wide allowed = toleranceMillionths * excess;
    return (w.count * w.high - w.sum) * kPercentUnit <= allowed && (w.sum - w.count * w.low) * kPercentUnit <= allowed;
}

// Greedy: from each start the longest even window; a run long enough is kept
// and the next one may start at its last bid (runs that touch share it).
template <typename Figure>
void findRuns(std::span<const CheckedBid> byPrice, const Steps& steps, const PriceCheckThresholds& thresholds,
              PricePattern kind, Figure figureOf, PriceCheckResult& out) {
    const std::size_t stepCount = steps.values.size();
    const Wide tolerance = thresholds.tolerance.millionths;
    const std::size_t runLength = static_cast<std::size_t>(thresholds.runLength);
    std::size_t start = 0;
    while (start < stepCount) {
        Window window;
        std::size_t end = start;  // bids start..end are in the window
        while (end < stepCount && steps.usable[end]) {
            const Window wider = window.with(steps.values[end]);
            if (!even(wider, steps.base, tolerance)) break;
            window = wider;
            ++end;
        }
        if (end - start + 1 >= runLength) {
            std::vector<int> rows;
            for (std::size_t i = start; i <= end; ++i) rows.push_back(byPrice[i].row);
            addFinding(out, kind, rows, figureOf(window));
            start = end;
        } else {
            ++start;
        }
    }
}

}  // namespace

void findArithmeticSeries(std::span<const CheckedBid> byPrice, const PriceCheckThresholds& thresholds,
                          PriceCheckResult& out) {
    if (byPrice.size() < 2) return;
    Steps steps;
    for (std::size_t i = 0; i + 1 < byPrice.size(); ++i) {
        steps.values.push_back(static_cast<Wide>(byPrice[i + 1].fen) - byPrice[i].fen);
        steps.usable.push_back(true);
    }
    const auto meanGap = [](const Window& w) { return static_cast<std::int64_t>(roundedQuotient(w.sum, w.count)); };
    findRuns(byPrice, steps, thresholds, PricePattern::ArithmeticSeries, meanGap, out);
}

void findGeometricSeries(std::span<const CheckedBid> byPrice, const PriceCheckThresholds& thresholds,
                         PriceCheckResult& out) {
    if (byPrice.size() < 2) return;
    Steps steps;
    steps.base = kRatioUnit;
    for (std::size_t i = 0; i + 1 < byPrice.size(); ++i) {
        const bool usable = byPrice[i].fen > 0;
        steps.values.push_back(usable ? roundedQuotient(byPrice[i + 1].fen * kRatioUnit, byPrice[i].fen) : 0);
        steps.usable.push_back(usable);
    }
    // The mean ratio in millionths.
    const auto meanRatio = [](const Window& w) {
        return static_cast<std::int64_t>(roundedQuotient(w.sum, w.count * 1000));
    };
    findRuns(byPrice, steps, thresholds, PricePattern::GeometricSeries, meanRatio, out);
}

}  // namespace bidsim::evaluation::price_check_parts
