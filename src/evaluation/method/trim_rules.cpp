#include "evaluation/method/trim_rules.h"

#include <cmath>

#include "evaluation/method/exact_number.h"

namespace bidsim::evaluation {

KeptRange countTableTrim(std::size_t n, const std::vector<std::vector<double>>& table) {
    double bestFrom = -1;
    std::size_t dropHigh = 0, dropLow = 0;
    for (const std::vector<double>& row : table) {
        if (row.size() < 3 || row[0] > static_cast<double>(n) || row[0] <= bestFrom) continue;
        bestFrom = row[0];
        // Counts beyond n drop every bid, and so drop none.
        dropHigh = row[1] >= 0 && row[1] <= static_cast<double>(n) ? static_cast<std::size_t>(row[1]) : n;
        dropLow = row[2] >= 0 && row[2] <= static_cast<double>(n) ? static_cast<std::size_t>(row[2]) : n;
    }
    if (dropHigh + dropLow >= n) return {0, n};
    return {dropLow, n - dropHigh};
}

KeptRange percentTrim(std::span<const double> sortedPrices, double trimPercent, double minCount, bool keepTies) {
    const std::size_t n = sortedPrices.size();
    if (n <= 3) return {0, n};
    if (static_cast<double>(n) < minCount) return {0, n - 1};
    // c = trimPercent × n / 100 rounded half up, as decimals; a negative or
    // undefined percentage drops none, one beyond 100 % drops n.
    std::size_t c = 0;
    const double raw = trimPercent * static_cast<double>(n) / 100;
    const double below = std::floor(raw);
    if (trimPercent > 0 && trimPercent <= 100 && std::fabs(raw - below - 0.5) > 1e-9 * (raw + 1)) {
        // Far from a half: the binary product rounds as the decimal one does.
        c = static_cast<std::size_t>(below) + (raw - below > 0.5 ? 1 : 0);
    } else if (trimPercent > 0 && trimPercent <= 100) {
        const ExactNumber count = (ExactNumber::ofDouble(trimPercent) * ExactNumber(static_cast<std::int64_t>(n)) /
                                   ExactNumber(100))
                                      .roundHalfUp(0);
        c = static_cast<std::size_t>(count.numerator());
    } else if (trimPercent > 100) {
        c = n;
    }
    if (2 * c >= n) c = (n - 1) / 2;
    KeptRange kept{c, n - c};
    if (!keepTies || c == 0) return kept;
    // The bids priced as the first kept bid at each end stay.
    // Equal doubles are equal decimals: each double stands for one decimal.
    while (kept.first > 0 && sortedPrices[kept.first - 1] == sortedPrices[kept.first]) --kept.first;
    while (kept.last < n && sortedPrices[kept.last - 1] == sortedPrices[kept.last]) ++kept.last;
    return kept;
}

}  // namespace bidsim::evaluation
