#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bidsim::evaluation {

// Reads a price as users write it in spreadsheets and opening records and gives
// the plain number text the sheet stores, or nothing when the text is no price.
//
// Accepted around the number: blanks (also the ideographic and the no-break
// space), a currency sign "¥" or "￥" or the word "人民币" before it, "元" after
// it. Full-width digits, comma, full stop, plus and minus count as their plain
// forms. Thousands separators must stand in groups of three ("1,234,567.00");
// anything else with a comma ("1,5", "12,34") is refused, as is a unit that
// would change the amount ("万元"), so a price is never misread.
//
//   "1,234,567.00" -> "1234567.00"     "¥1234567" -> "1234567"
//   "１２３４５６７" -> "1234567"      "  98.5元 " -> "98.5"
//   "1.5E6" -> "1.5E6" (read as 1500000 by the run)
//   "" or blanks -> "" (no price)      "abc", "1,5", "12万元" -> nothing
std::optional<std::string> normalizePriceText(std::string_view typed);

}  // namespace bidsim::evaluation
