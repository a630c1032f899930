/*
 * Chooses the slice of a bid list that stays once extreme prices are dropped, either by a count
 * table or by a percentage trimmed from each end. Both return a KeptRange from the first kept
 * index to one past the last, so {0, n} keeps every bid.
 */
#include "evaluation/trim_rules.h"

#include "evaluation/decimal_rules.h"

namespace bidsim::evaluation {

KeptRange countTableTrim(std::size_t n, const std::vector<std::vector<double>>& table) {
    double bestFrom = -1;
    std::size_t dropHigh = 0, dropLow = 0;
    for (const std::vector<double>& row : table) {
        // Among rows whose column-0 threshold n reaches, the largest threshold wins whatever the
        // row order, and a fractional count is cut down. E.g. n=10 with rows {5,1,1} and {8,2,1}
        // keeps {1,8}.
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
    // With too few bids for the percentage, only the last price goes.
    if (static_cast<double>(n) < minCount) return {0, n - 1};
    // E.g. 10 prices at 15% give 1.5, which rounds up to 2 and keeps {2,8}.
    double count = roundHalfUp(trimPercent * static_cast<double>(n) / 100, 0);
    if (!(count >= 0)) count = 0;  // a negative or undefined percentage drops none
    if (count > static_cast<double>(n)) count = static_cast<double>(n);
    auto c = static_cast<std::size_t>(count);
    // At least one price always stays: 10 prices at 60% give 6, which is cut to 4 and keeps {4,6}.
    if (2 * c >= n) c = (n - 1) / 2;
    KeptRange kept{c, n - c};
    if (!keepTies || c == 0) return kept;
    // The bids priced as the first kept bid at each end stay.
    while (kept.first > 0 && !decimalLess(sortedPrices[kept.first - 1], sortedPrices[kept.first])) --kept.first;
    while (kept.last < n && !decimalLess(sortedPrices[kept.last - 1], sortedPrices[kept.last])) ++kept.last;
    return kept;
}

}  // namespace bidsim::evaluation
