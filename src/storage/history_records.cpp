/*
 * Maps bid verdicts to the words they are stored as and back, and builds a tender's content key.
 * The key is computed from the date and each bid's firm key and two-decimal price; the bids are
 * sorted first, so their order does not matter. That text is hashed twice with different offsets
 * and printed as 32 hex digits.
 */
#include "storage/history_records.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "storage/firm_key.h"

namespace bidsim::storage {

namespace {

constexpr std::array<const char*, 8> kVerdictWords{"", "first", "second", "valid", "aboveLimit", "belowWarning",
                                                   "belowFloor", "invalid"};

// Two independent 64-bit FNV-1a hashes (different offsets and a final mix):
// 128 bits, so two different openings never share a key in practice.
std::uint64_t fnv(const std::string& text, std::uint64_t offset) {
    std::uint64_t h = offset;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 33);
}

}  // namespace

// The verdict's enum value is the array index, so the word list must follow the enum's order.
std::string verdictWord(BidVerdict verdict) { return kVerdictWords[static_cast<std::size_t>(verdict)]; }

// Starts at index 1, so Unknown comes only from the fallthrough below.
BidVerdict verdictOfWord(const std::string& word) {
    for (std::size_t i = 1; i < kVerdictWords.size(); ++i)
        if (word == kVerdictWords[i]) return static_cast<BidVerdict>(i);
    return BidVerdict::Unknown;
}

std::string tenderContentKey(const HistoryTender& tender) {
    std::vector<std::string> bids;
    bids.reserve(tender.bids.size());
    for (const HistoryBid& bid : tender.bids) {
        // A bid without a price reads "-", so it never equals a priced bid; 1234.5 prints as
        // "1234.50".
        char price[64] = "-";
        if (bid.price) std::snprintf(price, sizeof price, "%.2f", *bid.price);
        bids.push_back(firmKey(bid.firm) + '\x1f' + price);
    }
    // Sorting makes the key independent of the order the bids were read in.
    std::sort(bids.begin(), bids.end());
    std::string canonical = tender.date;
    for (const std::string& bid : bids) canonical += '\x1e' + bid;
    // Two 16-digit hex halves plus the terminator need 33 of the 40 bytes.
    char key[40];
    std::snprintf(key, sizeof key, "%016llx%016llx", static_cast<unsigned long long>(fnv(canonical, 0xCBF29CE484222325ULL)),
                  static_cast<unsigned long long>(fnv(canonical, 0x84222325CBF29CE4ULL)));
    return key;
}

}  // namespace bidsim::storage
