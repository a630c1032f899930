/*
 * Turns a YYYY-MM-DD text into a day count from 1970-01-01. It first checks the shape, the digits,
 * the month range and the month's length, allowing 29 February only in leap years. It then counts
 * days from March-based years in 400-year eras of 146097 days.
 */
#include "strategy/civil_days.h"

namespace bidsim::strategy {

namespace {

bool digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int number(std::string_view text) {
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::optional<long> civilDayOf(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    if (!digits(date.substr(0, 4)) || !digits(date.substr(5, 2)) || !digits(date.substr(8, 2))) return std::nullopt;
    const int year = number(date.substr(0, 4));
    const int month = number(date.substr(5, 2));
    const int day = number(date.substr(8, 2));
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    // Days from civil, counting years from March so that the leap day comes last.
    const int y = year - (month <= 2 ? 1 : 0);
    // Rounds the era down for negative years: y = -1 gives era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is what the count gives 1970-01-01 (era 4, yearOfEra 369, dayOfYear 306), so that
    // date maps to 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace bidsim::strategy
