/*
 * Turns sheet price texts into exact integer fen for the price checks. exactFenOf parses sign,
 * digits, decimal point and exponent by hand, with no floating point, and either returns fen or
 * names why the text was refused. priceCheckInputOf runs it on every bid row and splits the rows
 * into checked bids and unread rows. It computes the upper limit only when both of its parameters
 * are filled in.
 */
#include "evaluation/checks/price_check_input.h"

#include "evaluation/text/numbers.h"
#include "evaluation/sheet.h"
#include "evaluation/method/upper_limit.h"

namespace bidsim::evaluation {

namespace {

// Any value with more than 15 significant digit positions in fen reaches the 10^15 fen limit.
constexpr int kFenDigitsLimit = 15;  // kCheckedFenLimit is 10^15

// Bytes up to space, and DEL, are trimmed from both ends; other bytes count as content.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::variant<std::int64_t, UnreadReason> exactFenOf(std::string_view text) {
    while (!text.empty() && isBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankOrControl(text.back())) text.remove_suffix(1);
    if (text.empty()) return UnreadReason::Blank;
    std::size_t i = 0;
    bool negative = false;
    // The sign is only remembered here. A negative value is refused only after the whole text has
    // parsed, so "-abc" is NotANumber, "-5" is Negative and "-0" reads as 0.
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    // The significant digits, read without their trailing zeros (held back in
    // `zeros` until a later digit shows they are not trailing): value in fen =
    // digits × 10^scale. More digits than fit cannot be a price below the limit.
    std::int64_t digits = 0;
    int digitCount = 0;
    long long zeros = 0;
    // scale starts at 2 because the result is counted in fen, hundredths of a unit.
    long long scale = 2;
    bool overflow = false;
    const auto take = [&](char c) {
        if (c == '0') {
            if (digitCount > 0) ++zeros;
            return;
        }
        for (; zeros > 0; --zeros, ++digitCount) {
            // Past 15 digits the value is flagged rather than multiplied, so the int64 never
            // overflows; a flagged value ends as TooLarge unless it is first refused for too many
            // decimals.
            if (digitCount >= kFenDigitsLimit) overflow = true;
            else digits *= 10;
        }
        if (digitCount >= kFenDigitsLimit) overflow = true;
        else digits = digits * 10 + (c - '0');
        ++digitCount;
    };
    std::size_t mantissaDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) take(text[i]);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) {
            take(text[i]);
            --scale;
        }
    }
    // At least one digit must come before the exponent, so "." and "e5" are NotANumber.
    if (mantissaDigits == 0) return UnreadReason::NotANumber;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        long long exponent = 0;
        std::size_t exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits)
            if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
        if (exponentDigits == 0) return UnreadReason::NotANumber;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (i != text.size()) return UnreadReason::NotANumber;
    // An all-zero value is 0 whatever its sign or exponent, for example "0.000" or "-0e99".
    if (digitCount == 0) return std::int64_t{0};
    scale += zeros;  // the zeros held back were trailing
    // A negative scale means a non-zero digit below the fen. Example: "1.005" gives digits 1005
    // with scale -1, so the text is refused rather than rounded.
    if (scale < 0) return UnreadReason::TooManyDecimals;
    if (negative) return UnreadReason::Negative;
    // digitCount + scale is the number of digits in fen. Example: "1e13" gives 1 + 15 = 16, which
    // reaches the exclusive limit of 10^15 fen.
    if (overflow || digitCount + scale > kFenDigitsLimit) return UnreadReason::TooLarge;
    // Cannot overflow: at most 15 digits remain after the check above.
    for (long long k = 0; k < scale; ++k) digits *= 10;
    return digits;
}

// Returns an empty view for a value outside the enum.
std::string_view unreadReasonText(UnreadReason reason) {
    switch (reason) {
    case UnreadReason::Blank: return "报价为空";
    case UnreadReason::NotANumber: return "报价不是数字";
    case UnreadReason::TooManyDecimals: return "报价小数超过两位（分）";
    case UnreadReason::Negative: return "报价为负数";
    case UnreadReason::TooLarge: return "报价超出可分析的范围";
    }
    return {};
}

// Rows whose price does not read go only to unread, never to bids. A bid is user-invalid only when
// its validity text equals kMarkUserInvalid exactly.
PriceCheckInput priceCheckInputOf(const grid::Grid& sheet, const Parameters& parameters) {
    PriceCheckInput input;
    input.bids.reserve(static_cast<std::size_t>(sheet.rowCount()));
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const auto fen = exactFenOf(sheet.text(kPriceColumn, row));
        if (const auto* reason = std::get_if<UnreadReason>(&fen)) {
            input.unread.push_back({row, *reason});
            continue;
        }
        input.bids.push_back({row, std::get<std::int64_t>(fen), sheet.text(kValidityColumn, row) == kMarkUserInvalid});
    }
    if (!isBlankText(parameters.referencePrice) && !isBlankText(parameters.limitReduction))
        input.upperLimit = upperLimitOf(parameters);
    return input;
}

}  // namespace bidsim::evaluation
