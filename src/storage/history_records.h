#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bidsim::storage {

// What the opening said of one bid. Records read from an opening table know
// no verdicts; projects that were analysed know them all.
enum class BidVerdict : std::uint8_t { Unknown, First, Second, Valid, AboveLimit, BelowWarning, BelowFloor, Invalid };

// The word a verdict is stored and printed as ("first", "aboveLimit", ...; "" for Unknown).
std::string verdictWord(BidVerdict verdict);
// The verdict of a stored word; Unknown for any other.
BidVerdict verdictOfWord(const std::string& word);
// A valid bid (named or not).
inline bool isValidVerdict(BidVerdict v) { return v == BidVerdict::First || v == BidVerdict::Second || v == BidVerdict::Valid; }

struct HistoryBid {
    std::string firm;                  // as the record spells it
    std::string firmKey;               // the firm it is counted as (after joins); filled on reading
    std::optional<double> price;       // in 元; none when the record gives no price
    BidVerdict verdict = BidVerdict::Unknown;
    std::optional<double> score;
    std::optional<std::int64_t> rank;  // 1 = first by the award order
};

// One opening: the tender, its figures and every bid in the order read.
struct HistoryTender {
    std::int64_t id = 0;    // given by the store
    std::string name;
    std::string date;       // YYYY-MM-DD
    std::string region;
    // The method and every value a run of it reads, as a JSON object: the
    // page's parameters under "parameters", the method under "method" ({"id",
    // "values", "document"}); "{}" when unknown (an opening table).
    std::string methodId;   // "standard", another method's id, or empty when unknown
    std::string methodJson = "{}";
    std::optional<double> referencePrice;  // 标底价
    std::optional<double> upperLimit;      // 最高投标限价
    std::optional<double> basePrice;       // 评标基准价
    std::optional<std::int64_t> ourBid;    // index into bids of our own firm's bid
    std::string source;                    // the file it came from
    std::vector<HistoryBid> bids;
};

// Identifies a tender by what the opening was, whatever file it came from:
// its date and every bid's firm (by firmKey) and price, in any order.
std::string tenderContentKey(const HistoryTender& tender);

}  // namespace bidsim::storage
