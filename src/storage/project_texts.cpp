/*
 * Converts a project's fields to and from a fixed array of strings. projectTexts fills the slots
 * in a set order, and applyProjectText reads one slot back by index, so the order of the returned
 * list and the order of the switch cases must match. Most slots are plain strings. Slot 4 is a
 * date written and read as year/month/day. Slots 7 and 9 are averaging-rule indices written with
 * to_string and read back through parseRuleIndex. Text that cannot be parsed throws StorageError
 * naming the text.
 */
#include <charconv>
#include <climits>

#include "evaluation/method/averaging.h"
#include "storage/project_file.h"

namespace bidsim::storage {

namespace {

// Accepts an optional sign followed only by ASCII digits, so from_chars never sees spaces or a
// second sign. The magnitude is capped at 2147483647, or 2147483648 when negative, so
// "-2147483648" parses and "2147483648" fails.
bool parseWholeNumber(std::string_view text, long long& value) {
    if (text.empty()) return false;
    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return false;
    }
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc{} || end != digits.data() + digits.size() || magnitude > 0x7FFFFFFFULL + (negative ? 1 : 0)) {
        return false;
    }
    // The cap keeps the magnitude well inside long long, so negating it cannot overflow.
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// A chosen list index: a whole number; one outside the six rules leaves nothing chosen.
int parseRuleIndex(const std::string& text) {
    long long value = 0;
    if (!parseWholeNumber(text, value)) throw StorageError("'" + text + "' is not a valid integer value");
    // Only text that is not a whole number throws: "-5" parses but gives -1, which leaves nothing
    // chosen, while "abc" or an empty text throws.
    return value >= 0 && value < evaluation::kAveragingRuleCount ? static_cast<int>(value) : -1;
}

// No sign is allowed. With at most four digits read, value cannot overflow int.
bool parseDatePart(std::string_view part, int maxDigits, int& value) {
    if (part.empty() || static_cast<int>(part.size()) > maxDigits) return false;
    value = 0;
    for (char ch : part) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + (ch - '0');
    }
    return true;
}

}  // namespace

bool isValidDate(const CivilDate& d) {
    // The year is held to 1..9999 to match the four-digit year field that parseShortDate reads.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    return d.day <= days;
}

std::string formatShortDate(const CivilDate& date) {
    // No zero padding: year 2024, month 3, day 5 gives "2024/3/5", which parseShortDate reads
    // back.
    return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
}

CivilDate parseShortDate(std::string_view text) {
    const auto invalid = [&] { return StorageError("'" + std::string(text) + "' is not a valid date"); };
    // The first '/' or '-' fixes the separator, and the second must be the same character, so
    // "2024/3-5" is refused.
    const std::size_t first = text.find_first_of("/-");
    if (first == std::string_view::npos) throw invalid();
    const char separator = text[first];
    const std::size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos) throw invalid();
    CivilDate date;
    if (!parseDatePart(text.substr(0, first), 4, date.year) ||
        !parseDatePart(text.substr(first + 1, second - first - 1), 2, date.month) ||
        !parseDatePart(text.substr(second + 1), 2, date.day) || !isValidDate(date)) {
        throw invalid();
    }
    return date;
}

std::array<std::string, kProjectTextCount> projectTexts(const ProjectFields& f) {
    const auto& p = f.parameters;
    const auto& r = f.results;
    return {f.info.name,
            f.info.builder,
            f.info.floorArea,
            f.info.type,
            formatShortDate(f.info.bidDate),
            p.referencePrice,
            p.limitReduction,
            std::to_string(p.warningRule),
            p.warningReduction,
            std::to_string(p.basePriceRule),
            p.belowDeduction,
            p.aboveDeduction,
            p.scoreDecimals,
            r.upperLimit,
            r.warningValue,
            r.basePrice,
            r.awardFigure};
}

void applyProjectText(ProjectFields& f, std::size_t index, const std::string& text) {
    auto& p = f.parameters;
    auto& r = f.results;
    switch (index) {
    case 0: f.info.name = text; break;
    case 1: f.info.builder = text; break;
    case 2: f.info.floorArea = text; break;
    case 3: f.info.type = text; break;
    case 4: f.info.bidDate = parseShortDate(text); break;
    case 5: p.referencePrice = text; break;
    case 6: p.limitReduction = text; break;
    case 7: p.warningRule = parseRuleIndex(text); break;
    case 8: p.warningReduction = text; break;
    case 9: p.basePriceRule = parseRuleIndex(text); break;
    case 10: p.belowDeduction = text; break;
    case 11: p.aboveDeduction = text; break;
    case 12: p.scoreDecimals = text; break;
    case 13: r.upperLimit = text; break;
    case 14: r.warningValue = text; break;
    case 15: r.basePrice = text; break;
    case 16: r.awardFigure = text; break;
    // The message counts from 1, so index 17 is reported as number 18.
    default: throw StorageError("There is no project text number " + std::to_string(index + 1));
    }
}

void applyProjectTexts(ProjectFields& fields, const std::array<std::string, kProjectTextCount>& texts) {
    // Slots are applied in order, so a throw partway through leaves the earlier slots already
    // changed.
    for (std::size_t i = 0; i < kProjectTextCount; ++i) applyProjectText(fields, i, texts[i]);
}

}  // namespace bidsim::storage
