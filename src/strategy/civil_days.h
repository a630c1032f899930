#pragma once

#include <optional>
#include <string_view>

namespace bidsim::strategy {

// The day number (days since 1970-01-01) of a date written YYYY-MM-DD; none
// for any other text or a day the calendar lacks (2023-02-29).
std::optional<long> civilDayOf(std::string_view date);

}  // namespace bidsim::strategy
