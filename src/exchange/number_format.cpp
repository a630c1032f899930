/*
 * Turns a number and a spreadsheet number-format code into the text the sheet shows. parsePattern
 * reads only the code's first section into a NumberPattern. That pattern holds a prefix, suffix,
 * decimal count, grouping, percent and date flags, and falls back to the general form for
 * fractions, exponents and codes without digit placeholders. showWith renders a value from that
 * pattern, sending dates through civilFromSerial and formatDate. NumberFormat parses a code once
 * and keeps the pattern behind a pointer; its showStored pads a stored plain decimal directly when
 * it can, skipping the double. dateTimePartsOf reuses the same parse to tell date codes from time
 * codes.
 */
#include "exchange/number_format.h"

#include <cmath>
#include <cstdint>
#include <cctype>
#include <charconv>

#include "evaluation/text/numbers.h"
#include "port/charconv.h"

namespace bidsim::exchange {

namespace {

// The parts of a number format's first section that decide the shown text.
struct NumberPattern {
    std::string prefix;   // literal text before the digits ("¥")
    std::string suffix;   // literal text after them ("元", "%")
    // Count of digit placeholders after the decimal point and before any exponent: 2 for
    // "#,##0.00", 0 for "0%".
    int decimals = 0;
    bool grouping = false;
    bool percent = false;
    bool isDate = false;
    // Set for the general form: an empty section, "General", "@", a fraction, an exponent or a
    // section without digit placeholders. showWith checks it before every field except isDate.
    bool general = false;
    std::string dateCode;  // the section without brackets and quotes, for dates
};

// Cuts the code at the first ';' outside double quotes, skipping the character after a backslash,
// so "0.00;-0.00" gives "0.00". A negative value is shown with a minus from this first section,
// never with the second.
std::string firstSection(std::string_view code) {
    bool inQuote = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"') inQuote = !inQuote;
        else if (code[i] == '\\') ++i;
        else if (code[i] == ';' && !inQuote) return std::string(code.substr(0, i));
    }
    return std::string(code);
}

// "[$¥-804]" stands for its currency sign; "[Red]", "[>100]" show nothing.
std::string bracketText(std::string_view inner) {
    // Only a "$" bracket gives text, the part up to its first '-': "$¥-804" gives "¥".
    if (!inner.starts_with("$")) return {};
    inner.remove_prefix(1);
    return std::string(inner.substr(0, inner.find('-')));
}

// Walks the section once, sorting each character into placeholder, point, grouping comma, date
// letter or literal. For "[$¥-804]#,##0.00" the bracket yields prefix "¥", the comma sets grouping
// and the two zeros after the point make decimals 2.
NumberPattern parsePattern(std::string_view code) {
    NumberPattern pattern;
    const std::string section = firstSection(code);
    if (section.empty() || section == "General" || section == "general" || section == "@") {
        pattern.general = true;
        return pattern;
    }
    // inDigits is true while inside a run of placeholders; afterPoint and exponent decide whether
    // a placeholder counts as a decimal; seenDigits moves literals from prefix to suffix.
    bool inDigits = false, afterPoint = false, seenDigits = false, exponent = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        std::string literal;
        if (c == '"') {
            const std::size_t end = section.find('"', i + 1);
            // An unclosed quote takes the rest of the section as literal and ends the walk.
            literal = section.substr(i + 1, (end == std::string::npos ? section.size() : end) - i - 1);
            i = end == std::string::npos ? section.size() : end;
        } else if (c == '\\' && i + 1 < section.size()) {
            literal = section.substr(++i, 1);
        } else if (c == '[') {
            const std::size_t end = section.find(']', i);
            const std::string_view inner = std::string_view(section).substr(i + 1, (end == std::string::npos ? section.size() : end) - i - 1);
            literal = bracketText(inner);
            i = end == std::string::npos ? section.size() : end;
        } else if (c == '_' || c == '*') {
            ++i;  // padding: the next character takes room, shows nothing
            continue;
        } else if (c == '0' || c == '#' || c == '?') {
            seenDigits = true;
            inDigits = true;
            if (afterPoint && !exponent) ++pattern.decimals;
            continue;
        } else if (c == '.' && (inDigits || (i + 1 < section.size() && (section[i + 1] == '0' || section[i + 1] == '#')))) {
            afterPoint = true;
            inDigits = true;
            seenDigits = true;
            continue;
        } else if (c == ',' && inDigits && !afterPoint) {
            pattern.grouping = true;
            continue;
        } else if (c == 'E' || c == 'e') {
            if (seenDigits) exponent = true;
            else pattern.isDate = true;  // "e" is a year code before any digit
            continue;
        } else if (std::string_view("yYmMdDhHsS").find(c) != std::string_view::npos) {
            pattern.isDate = true;
            continue;
        } else if (c == '%') {
            pattern.percent = true;
            literal = "%";
        } else if (c == '/') {
            if (seenDigits) pattern.general = true;  // a fraction
            literal = "/";
        } else {
            literal = std::string(1, c);
        }
        // Literals before the first placeholder form the prefix, all later ones the suffix.
        // Clearing inDigits stops a following comma or point from joining the number.
        if (seenDigits) pattern.suffix += literal;
        else pattern.prefix += literal;
        if (seenDigits) inDigits = false;
    }
    // Exponent codes are not rendered, so they show in general form; codes with neither digits nor
    // date letters, such as plain text, do too.
    if (exponent) pattern.general = true;
    if (pattern.isDate) pattern.dateCode = section;
    if (!seenDigits && !pattern.isDate) pattern.general = true;
    return pattern;
}

// Inserts a comma before each group of three integer digits, counted from the point. "-1234567.5"
// gives "-1,234,567.5"; the sign and the fraction are copied untouched.
std::string grouped(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction.
    std::size_t start = digits.starts_with("-") ? 1 : 0;
    std::size_t point = digits.find('.');
    if (point == std::string::npos) point = digits.size();
    std::string out = digits.substr(0, start);
    for (std::size_t i = start; i < point; ++i) {
        out += digits[i];
        const std::size_t left = point - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += digits.substr(point);
    return out;
}

struct CivilDateTime {
    int year, month, day, hour, minute, second;
};

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
CivilDateTime civilFromSerial(double serial, bool date1904) {
    // The fraction of the day becomes whole seconds. A value within half a second of midnight
    // rounds to 86400 and rolls into the next day.
    double whole = std::floor(serial);
    long long seconds = std::llround((serial - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    long long days = static_cast<long long>(whole);
    // 1904-system serials are shifted onto the 1900 count. Serials below 61 gain one day, so
    // serial 1 lands on 1900-01-01 and 61 onward need no shift.
    if (date1904) days += 1462;
    // The 1900 system counts a 29 February 1900 that never was (serial 60).
    else if (days < 61) days += 1;
    // Worked case: serial 25569 gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, d 1, m
    // 1. The year is 1969 plus one for a January or February month, so the result is 1970-01-01.
    long long z = days - 25569 + 719468;  // 25569: serial of 1970-01-01
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d), static_cast<int>(seconds / 3600),
            static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

// Pads 0 to 9 with a leading zero: 7 gives "07", 12 stays "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string formatDate(double serial, const std::string& code, bool date1904) {
    if (!(serial >= 0 && serial < 2958466)) return evaluation::formatGeneral(serial);  // beyond 9999-12-31
    CivilDateTime t = civilFromSerial(serial, date1904);
    std::string lower;
    for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any "am/pm" in the code switches hours to the 1 to 12 range, with 0 and 12 both shown as 12.
    // The AM or PM choice is taken from the 24-hour value first.
    const bool twelveHour = lower.find("am/pm") != std::string::npos;
    const bool afternoon = t.hour >= 12;
    if (twelveHour) t.hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::string out;
    bool lastWasHour = false;
    for (std::size_t i = 0; i < code.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        std::size_t run = 1;
        while (i + run < code.size() && std::tolower(static_cast<unsigned char>(code[i + run])) == c) ++run;
        if (twelveHour && lower.compare(i, 5, "am/pm") == 0) {
            out += afternoon ? "PM" : "AM";
            i += 5;
            continue;
        }
        if (c == 'y' || c == 'e') {
            // One or two 'y' give the last two digits of the year, e.g. 2024 gives "24"; longer
            // runs and 'e' give the full year.
            out += run <= 2 && c == 'y' ? twoDigits(t.year % 100) : std::to_string(t.year);
        } else if (c == 'm') {
            // "m" after an hour or before seconds is minutes.
            std::size_t next = i + run;
            while (next < code.size() && std::string_view(":. ").find(code[next]) != std::string_view::npos) ++next;
            // The month or minute choice looks past ':', '.' and spaces, so "mm:ss" is minutes;
            // "h:mm" is minutes by lastWasHour and "yyyy/m/d" is the month. Two or more letters
            // pad to two digits.
            const bool minutes = lastWasHour || (next < code.size() && std::tolower(static_cast<unsigned char>(code[next])) == 's');
            const int value = minutes ? t.minute : t.month;
            out += run >= 2 ? twoDigits(value) : std::to_string(value);
            lastWasHour = false;
        } else if (c == 'd') {
            out += run >= 2 ? twoDigits(t.day) : std::to_string(t.day);
        } else if (c == 'h') {
            out += run >= 2 ? twoDigits(t.hour) : std::to_string(t.hour);
            lastWasHour = true;
        } else if (c == 's') {
            out += run >= 2 ? twoDigits(t.second) : std::to_string(t.second);
        } else if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            out += code.substr(i + 1, (end == std::string::npos ? code.size() : end) - i - 1);
            i = end == std::string::npos ? code.size() : end + 1;
            continue;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i);
            i = end == std::string::npos ? code.size() : end + 1;
            continue;
        } else if (c == '\\' && i + 1 < code.size()) {
            out += code[i + 1];
            i += 2;
            continue;
        } else if (c == '_' || c == '*') {
            i += 2;
            continue;
        } else {
            // Any other run, such as '/', '-' or ':', is copied as it stands.
            out.append(code, i, run);
        }
        i += run;
    }
    return out;
}


// Declared ahead because NumberFormat's members call it before its definition further down.
std::string showWith(const NumberPattern& pattern, double value, bool date1904);

// A plain decimal text: optional minus, digits, optional point and digits;
// with at most 15 significant digits, the shortest text of its double.
bool isPlainDecimal(std::string_view text, std::size_t& intDigits, std::size_t& decimals) {
    // Reports the integer and decimal digit counts through the out-parameters. Texts such as "5.",
    // ".5", "007" and "1.50" are rejected.
    std::size_t i = text.starts_with("-") ? 1 : 0;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    intDigits = i - start;
    decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++decimals;
        if (decimals == 0) return false;
    }
    if (i != text.size() || intDigits == 0 || intDigits + decimals > 15) return false;
    if (intDigits > 1 && text[start] == '0') return false;
    if (decimals > 0 && text.back() == '0') return false;  // not the shortest form
    return true;
}

}  // namespace

// Derives from the parse struct so the header can name Pattern while NumberPattern stays private
// to this file.
struct NumberFormat::Pattern : NumberPattern {};

// The code is parsed here once; every show call reuses the result.
NumberFormat::NumberFormat(std::string_view code) : pattern_(std::make_unique<Pattern>()) {
    static_cast<NumberPattern&>(*pattern_) = parsePattern(code);
}
// Defaulted here, where Pattern is complete, as unique_ptr needs. A moved-from object holds no
// pattern, so it may only be assigned to or destroyed.
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

std::string NumberFormat::show(double value, bool date1904) const { return showWith(*pattern_, value, date1904); }

// A fallback to general form wins over the date and percent flags.
bool NumberFormat::showsDateOrPercent() const {
    return !pattern_->general && (pattern_->isDate || pattern_->percent);
}

// Where the stored text is a plain decimal, it is shown by padding rather than reparsed. With
// "#,##0.00", "1234567.5" gains one zero and grouping, giving "1,234,567.50". "-0", dates,
// percentages and texts with more decimals than the format go through the double instead.
std::string NumberFormat::showStored(std::string_view stored, bool date1904) const {
    const NumberPattern& p = *pattern_;
    std::size_t intDigits = 0, decimals = 0;
    const bool plain = !p.isDate && !p.percent && isPlainDecimal(stored, intDigits, decimals);
    if (plain && p.general && stored != "-0") return std::string(stored);
    if (plain && !p.general && decimals <= static_cast<std::size_t>(p.decimals) && stored != "-0") {
        std::string digits(stored);
        if (p.decimals > 0) {
            if (decimals == 0) digits += '.';
            digits.append(static_cast<std::size_t>(p.decimals) - decimals, '0');
        }
        if (p.grouping) digits = grouped(digits);
        // The minus goes before the prefix: "-3" with prefix "¥" and 2 decimals gives "-¥3.00".
        if (digits.starts_with("-")) return "-" + p.prefix + digits.substr(1) + p.suffix;
        return p.prefix + digits + p.suffix;
    }
    double value = 0;
    const auto [end, error] = port::from_chars(stored.data(), stored.data() + stored.size(), value);
    // Text that is not wholly a number comes back unchanged.
    if (error != std::errc() || end != stored.data() + stored.size()) return std::string(stored);
    return showWith(p, value, date1904);
}

namespace {

std::string showWith(const NumberPattern& pattern, double value, bool date1904) {
    // Infinities and NaN show as "#NUM!" before any pattern is applied.
    if (!std::isfinite(value)) return "#NUM!";
    // Dates are checked before general so a date code renders as a date; the general flag still
    // sends odd date codes to the general form.
    if (pattern.isDate && !pattern.general) return formatDate(value, pattern.dateCode, date1904);
    if (pattern.general) return evaluation::formatGeneral(value);
    // Percent scales first: 0.125 with "0.0%" becomes 12.5, shown at one decimal with the "%"
    // suffix.
    const double shown = pattern.percent ? value * 100 : value;
    std::string digits = evaluation::formatScore(shown, pattern.decimals);
    if (pattern.grouping) digits = grouped(digits);
    if (digits.starts_with("-")) return "-" + pattern.prefix + digits.substr(1) + pattern.suffix;
    return pattern.prefix + digits + pattern.suffix;
}

}  // namespace

// Parses the code on every call; NumberFormat avoids that for many cells.
std::string shownNumberText(double value, std::string_view formatCode, bool date1904) {
    return showWith(parsePattern(formatCode), value, date1904);
}

// Scans the date code the formatter uses. "yyyy/m/d" gives date only, "h:mm" time only, "yyyy/m/d
// h:mm" both. Quoted text and escaped or padding characters are skipped, and non-date or general
// codes give neither.
DateTimeParts dateTimePartsOf(std::string_view formatCode) {
    const NumberPattern pattern = parsePattern(formatCode);
    DateTimeParts parts;
    if (!pattern.isDate || pattern.general) return parts;
    bool month = false;
    const std::string& code = pattern.dateCode;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            i = end == std::string::npos ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            // "[h]", "[mm]", "[ss]" count elapsed time; other brackets show no part.
            const std::size_t end = code.find(']', i);
            const std::string_view inner = std::string_view(code).substr(i + 1, (end == std::string::npos ? code.size() : end) - i - 1);
            if (!inner.empty() && std::string_view("hHmMsS").find(inner[0]) != std::string_view::npos) parts.time = true;
            i = end == std::string::npos ? code.size() : end;
        } else if (c == 'y' || c == 'd' || c == 'e') {
            parts.date = true;
        } else if (c == 'h' || c == 's') {
            parts.time = true;
        } else if (c == 'm') {
            month = true;
        }
    }
    // "m" is minutes beside hours or seconds, else the month.
    if (month && !parts.time) parts.date = true;
    return parts;
}

std::string_view builtInNumberFormat(int id) {
    // Ids not listed, such as 5 to 8 or 48, fall to "General", which parsePattern turns into the
    // general form.
    switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 14: return "yyyy/m/d";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "yyyy/m/d h:mm";
    // These ids all share one year-month-day code whose unit characters are quoted literals.
    case 27: case 28: case 29: case 30: case 31: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
        return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: case 33: case 34: case 35: case 36: return "h:mm:ss";
    case 37: case 38: return "#,##0";
    case 39: case 40: return "#,##0.00";
    case 41: case 42: return "#,##0";
    case 43: case 44: return "#,##0.00";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 49: return "@";
    default: return "General";
    }
}

}  // namespace bidsim::exchange
