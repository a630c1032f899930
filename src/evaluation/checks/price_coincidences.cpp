// Prices that coincide: equal, ending in the same digits, or a round multiple
// of another to the 元.
#include <algorithm>

#include "evaluation/checks/price_check_parts.h"

namespace bidsim::evaluation::price_check_parts {

namespace {

constexpr std::int64_t kFenPerYuan = 100;
constexpr std::int64_t kSameTailFloorFen = 100'000 * kFenPerYuan;  // tails of smaller prices mean little

// A group of bids, named by their rows in ascending order.
void addGroup(PriceCheckResult& out, PricePattern kind, std::span<const CheckedBid> bids, std::int64_t figure) {
    std::vector<int> rows;
    rows.reserve(bids.size());
    for (const CheckedBid& bid : bids) rows.push_back(bid.row);
    std::sort(rows.begin(), rows.end());
    addFinding(out, kind, rows, figure);
}

std::int64_t powerOfTen(int exponent) {
    std::int64_t p = 1;
    while (exponent-- > 0) p *= 10;
    return p;
}

}  // namespace

void findEqualPrices(std::span<const CheckedBid> byPrice, PriceCheckResult& out) {
    for (std::size_t first = 0; first < byPrice.size();) {
        std::size_t end = first + 1;
        while (end < byPrice.size() && byPrice[end].fen == byPrice[first].fen) ++end;
        if (end - first >= 2)
            addGroup(out, PricePattern::EqualPrices, byPrice.subspan(first, end - first), byPrice[first].fen);
        first = end;
    }
}

void findSameTails(std::span<const CheckedBid> byPrice, int tailDigits, PriceCheckResult& out) {
    const std::int64_t modulus = powerOfTen(tailDigits);
    struct Tailed {
        std::int64_t tail;
        std::int64_t yuan;
        CheckedBid bid;
    };
    std::vector<Tailed> tailed;
    for (const CheckedBid& bid : byPrice) {
        if (bid.fen < kSameTailFloorFen) continue;
        const std::int64_t yuan = bid.fen / kFenPerYuan;
        tailed.push_back({yuan % modulus, yuan, bid});
    }
    // Stable: within a tail the bids stay in price order.
    std::stable_sort(tailed.begin(), tailed.end(), [](const Tailed& a, const Tailed& b) { return a.tail < b.tail; });
    std::vector<CheckedBid> group;
    for (std::size_t first = 0; first < tailed.size();) {
        std::size_t end = first + 1;
        bool differ = false;
        while (end < tailed.size() && tailed[end].tail == tailed[first].tail) {
            differ = differ || tailed[end].yuan != tailed[first].yuan;
            ++end;
        }
        // Whole 元 that are all the same are equal prices, not a shared tail.
        if (differ) {
            group.clear();
            for (std::size_t i = first; i < end; ++i) group.push_back(tailed[i].bid);
            addGroup(out, PricePattern::SameTail, group, tailed[first].tail);
        }
        first = end;
    }
}

void findFixedRatios(std::span<const CheckedBid> byPrice, PriceCheckResult& out) {
    // P_a ≈ c · P_b with c = k / 100, within 1 元: |100 · P_a − k · P_b| ≤ 100 · 100 fen.
    // Prices below 10^15 fen keep every product inside 64 bits. As P_b rises,
    // so does the range of P_a that fits: for each coefficient one pair of
    // pointers walks the prices once.
    constexpr std::int64_t kLowest = 90;
    constexpr std::int64_t kHighest = 110;
    constexpr std::int64_t kReach = 100 * kFenPerYuan;
    std::vector<std::int64_t> hundredfold;
    hundredfold.reserve(byPrice.size());
    for (const CheckedBid& bid : byPrice) hundredfold.push_back(100 * bid.fen);
    const std::size_t count = hundredfold.size();
    for (std::int64_t k = kLowest; k <= kHighest; ++k) {
        if (k == 100) continue;
        std::size_t low = 0;   // first bid with 100 · P ≥ k · P_b − reach
        std::size_t high = 0;  // first bid with 100 · P > k · P_b + reach
        for (std::size_t b = 0; b < count; ++b) {
            const std::int64_t target = k * byPrice[b].fen;
            while (low < count && hundredfold[low] < target - kReach) ++low;
            if (high < low) high = low;
            while (high < count && hundredfold[high] <= target + kReach) ++high;
            for (std::size_t a = low; a < high; ++a) {
                if (a == b) continue;
                const int rows[] = {byPrice[a].row, byPrice[b].row};
                addFinding(out, PricePattern::FixedRatio, rows, k);
            }
        }
    }
}

}  // namespace bidsim::evaluation::price_check_parts
