/*
 * Sets, reads back and names the price check thresholds by text. setThreshold picks a branch by
 * name and validates the value with wholeNumberIn or percentOf. It then either assigns one field
 * or throws ThresholdError before anything is assigned. Percentages are held as integer
 * millionths, so percentText gives back the value that was set without rounding.
 */
#include "evaluation/checks/price_check_thresholds.h"

#include <charconv>
#include <optional>
#include <system_error>

namespace bidsim::evaluation {

namespace {

constexpr std::int64_t kMillion = 1'000'000;
constexpr std::int64_t kWholePercent = 100 * kMillion;

// The whole text must be consumed by std::from_chars and the value must lie within [min, max].
// Leading spaces, a "+" sign or trailing characters give nullopt.
std::optional<int> wholeNumberIn(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Plain decimal text ("2", "87.5", ".5") from 0 to 100 with at most 6 decimals.
std::optional<ExactPercent> percentOf(std::string_view text) {
    // Accepts up to 3 whole digits and 6 fraction digits; a second '.' or any other character is
    // refused. Example: "87.5" pads fraction 5 to 500000, giving 87,500,000. ".5" gives 500,000.
    // "." alone is refused. "100.000001" exceeds 100,000,000 and is refused.
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                if (++fractionDigits > 6) return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            } else {
                if (++wholeDigits > 3) return std::nullopt;
                whole = whole * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    if (wholeDigits + fractionDigits == 0) return std::nullopt;
    for (int i = fractionDigits; i < 6; ++i) fraction *= 10;
    const std::int64_t millionths = whole * kMillion + fraction;
    if (millionths > kWholePercent) return std::nullopt;
    return ExactPercent{millionths};
}

// Builds the message from the name, the accepted form and the rejected value. Being noreturn, the
// callers go on to dereference the optional only on success.
[[noreturn]] void refuse(std::string_view name, std::string_view value, std::string_view accepted) {
    throw ThresholdError(std::string(name) + " 应为" + std::string(accepted) + "，不是“" + std::string(value) + "”");
}

}  // namespace

const std::vector<std::string_view>& thresholdNames() {
    // Built once on first use; this order is the display order, and it is also the list quoted in
    // the unknown-name error.
    static const std::vector<std::string_view> names{"tailDigits", "runLength", "tolerance", "lowRatio", "lowRule"};
    return names;
}

void setThreshold(PriceCheckThresholds& thresholds, std::string_view name, std::string_view value) {
    // Every branch validates before it assigns, so a throw leaves the thresholds as they were.
    constexpr std::string_view kPercent = " 0 到 100 之间、至多 6 位小数的百分数";
    if (name == "tailDigits") {
        const auto digits = wholeNumberIn(value, 1, 9);
        if (!digits) refuse(name, value, " 1 到 9 之间的整数");
        thresholds.tailDigits = *digits;
    } else if (name == "runLength") {
        const auto length = wholeNumberIn(value, 3, 1000);
        if (!length) refuse(name, value, " 3 到 1000 之间的整数");
        thresholds.runLength = *length;
    } else if (name == "tolerance" || name == "lowRatio") {
        const auto percent = percentOf(value);
        if (!percent) refuse(name, value, kPercent);
        (name == "tolerance" ? thresholds.tolerance : thresholds.lowRatio) = *percent;
    } else if (name == "lowRule") {
        if (value == "ratio") thresholds.lowRule = LowPriceRule::LimitShare;
        else if (value == "twoConditions") thresholds.lowRule = LowPriceRule::TwoConditions;
        else refuse(name, value, " ratio 或 twoConditions");
    } else {
        std::string known;
        for (std::string_view n : thresholdNames()) known += (known.empty() ? "" : "、") + std::string(n);
        throw ThresholdError("没有检查阈值“" + std::string(name) + "”（可用的有 " + known + "）");
    }
}

// Only lowRatio under TwoConditions goes unread, since that rule uses its own fixed shares; every
// other combination returns empty.
std::string unreadThreshold(const PriceCheckThresholds& thresholds, std::string_view name) {
    // The two conditions have their own shares of the limit and of the mean.
    if (name == "lowRatio" && thresholds.lowRule == LowPriceRule::TwoConditions) return "lowRule=twoConditions";
    return {};
}

std::string thresholdText(const PriceCheckThresholds& thresholds, std::string_view name) {
    if (name == "tailDigits") return std::to_string(thresholds.tailDigits);
    if (name == "runLength") return std::to_string(thresholds.runLength);
    if (name == "tolerance") return percentText(thresholds.tolerance);
    if (name == "lowRatio") return percentText(thresholds.lowRatio);
    if (name == "lowRule") return thresholds.lowRule == LowPriceRule::LimitShare ? "ratio" : "twoConditions";
    // An unknown name throws here too, but without the list of known names.
    throw ThresholdError("没有检查阈值“" + std::string(name) + "”");
}

std::string percentText(ExactPercent percent) {
    std::string text = std::to_string(percent.millionths / kMillion);
    // Adding a million and dropping the leading '1' keeps the leading zeros of the six-digit
    // fraction. Example: 50 millionths gives "000050", trimmed to "0.00005"; 2,500,000 gives
    // "2.5".
    std::string fraction = std::to_string(kMillion + percent.millionths % kMillion).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

}  // namespace bidsim::evaluation
