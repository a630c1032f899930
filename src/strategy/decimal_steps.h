#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bidsim::strategy {

inline constexpr std::size_t kMaxQuotes = 10'001;
inline constexpr std::size_t kMaxCandidates = 10'001;

// A price in 元 with at most two decimals ("9150000", "9150000.5", "-3.25")
// as whole fen. Throws StrategyError for anything else.
long long fenOf(std::string_view yuanText);

// Whole fen as the plain decimal a price cell holds: no trailing zeros, no
// lone point ("9150000", "9150000.5", "9150000.05").
std::string yuanText(long long fen);

// The quotes from `from` to `to` by `step`, all in fen: from, from + step, …
// up to `to` inclusive where a step lands on it. At most kMaxQuotes.
std::vector<long long> quoteSteps(long long from, long long to, long long step);

// A candidate list as a user types it: values separated by commas (also the
// full-width "，") or blanks; an item "A:B:STEP" stands for A, A + STEP, … up
// to B, computed in exact decimals and written without trailing zeros. Plain
// items are kept exactly as typed. Throws StrategyError on a malformed range
// or when the list is empty or longer than kMaxCandidates.
std::vector<std::string> candidateTexts(std::string_view list);

// A list of averaging-rule numbers 0 to 5 in the same form ("0,4", "0:5:1").
std::vector<int> ruleCandidates(std::string_view list);

}  // namespace bidsim::strategy
