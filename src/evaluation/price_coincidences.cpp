// Prices that coincide: equal, ending in the same digits, or a round multiple
// of another to the 元.
#include <algorithm>

#include "evaluation/price_check_parts.h"

namespace bidsim::evaluation::price_check_parts {

namespace {

constexpr std::int64_t kFenPerYuan = 100;
constexpr std::int64_t kSameTailFloorFen = 100'000 * kFenPerYuan;  // tails of smaller prices mean little

std::vector<int> ascendingRows(std::span<const CheckedBid> bids) {
    std::vector<int> rows;
    rows.reserve(bids.size());
    for (const CheckedBid& bid : bids) rows.push_back(bid.row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::int64_t powerOfTen(int exponent) {
    std::int64_t p = 1;
    while (exponent-- > 0) p *= 10;
    return p;
}

}  // namespace

void findEqualPrices(std::span<const CheckedBid> byPrice, std::vector<PriceFinding>& out) {
    for (std::size_t first = 0; first < byPrice.size();) {
        std::size_t end = first + 1;
        while (end < byPrice.size() && byPrice[end].fen == byPrice[first].fen) ++end;
        if (end - first >= 2)
            out.push_back({PricePattern::EqualPrices, ascendingRows(byPrice.subspan(first, end - first)),
                           decimalText(byPrice[first].fen, 2), {}});
        first = end;
    }
}

void findSameTails(std::span<const CheckedBid> byPrice, int tailDigits, std::vector<PriceFinding>& out) {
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
            std::string tail = std::to_string(tailed[first].tail);
            tail.insert(0, static_cast<std::size_t>(tailDigits) - tail.size(), '0');
            out.push_back({PricePattern::SameTail, ascendingRows(group), std::move(tail), {}});
        }
        first = end;
    }
}

void findFixedRatios(std::span<const CheckedBid> byPrice, std::vector<PriceFinding>& out) {
    // P_a ≈ c · P_b with c = k / 100, within 1 元: |100 · P_a − k · P_b| ≤ 100 · 100 fen.
    // As P_b rises, so does the range of P_a that fits: one pair of
    // pointers per coefficient walks the prices once.
    constexpr int kLowest = 90;
    constexpr int kHighest = 110;
    constexpr Wide kReach = 100 * kFenPerYuan;
    struct Window {
        int k;
        std::size_t low = 0;   // first bid with 100 · P ≥ k · P_b − reach
        std::size_t high = 0;  // first bid with 100 · P > k · P_b + reach
    };
    std::vector<Window> windows;
    for (int k = kLowest; k <= kHighest; ++k)
        if (k != 100) windows.push_back({k});
    for (std::size_t b = 0; b < byPrice.size(); ++b) {
        const Wide scaledB = static_cast<Wide>(byPrice[b].fen);
        for (Window& w : windows) {
            const Wide target = w.k * scaledB;
            while (w.low < byPrice.size() && 100 * static_cast<Wide>(byPrice[w.low].fen) < target - kReach) ++w.low;
            if (w.high < w.low) w.high = w.low;
            while (w.high < byPrice.size() && 100 * static_cast<Wide>(byPrice[w.high].fen) <= target + kReach)
                ++w.high;
            for (std::size_t a = w.low; a < w.high; ++a) {
                if (a == b) continue;
                out.push_back({PricePattern::FixedRatio, {byPrice[a].row, byPrice[b].row}, decimalText(w.k, 2), {}});
            }
        }
    }
}

}  // namespace bidsim::evaluation::price_check_parts
