#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bidsim::strategy {

inline constexpr std::size_t kMaxQuotes = 10'001;
inline constexpr std::size_t kMaxCandidates = 10'001;

// A price in 元 with at most two decimals ("9150000", "9150000.5", "-3.25"),
// full-width digits read as plain ones, as whole fen. Throws StrategyError
// for anything else.
long long fenOf(std::string_view yuanText);

// Whole fen as the plain decimal a price cell holds: no trailing zeros, no
// lone point ("9150000", "9150000.5", "9150000.05").
std::string yuanText(long long fen);

// The quotes from `from` to `to` by `step`, all in fen: from, from + step, …
// up to `to` inclusive where a step lands on it. At most kMaxQuotes.
std::vector<long long> quoteSteps(long long from, long long to, long long step);

// A candidate list as a user types it: numbers separated by commas,
// semicolons, the enumeration comma "、" or blanks, full-width forms read as
// plain ones (see plainWidthText); an item "A:B:STEP" stands for A, A + STEP,
// … up to B, computed in exact decimals and written without trailing zeros.
// Plain items are kept as typed (in plain width). Anything that is not a
// plain decimal number or such a range, an empty list and one longer than
// kMaxCandidates throw StrategyError, its text starting with `field`, the
// name the user knows the list by.
std::vector<std::string> candidateTexts(std::string_view list, std::string_view field);

// A list of words in the same form, each item as typed (in plain width);
// an empty list and one longer than kMaxCandidates throw StrategyError, its
// text starting with `field`.
std::vector<std::string> wordCandidates(std::string_view list, std::string_view field);

// A list of averaging-rule numbers 0 to 5 in the same form ("0,4", "0:5:1").
std::vector<int> ruleCandidates(std::string_view list, std::string_view field);

}  // namespace bidsim::strategy
