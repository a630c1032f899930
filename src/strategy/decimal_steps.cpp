/*
 * Reads user-typed decimals and lists as exact scaled integers, so prices and ranges never pass
 * through floating point. exactDecimalOf parses a sign, digits and one point into units and a
 * decimal count. scaled brings a value to a common count of decimals, steps expands a range on
 * those integers under a size limit, and decimalText writes integers back without trailing zeros.
 * listItems splits a list and appendRange turns an A:B:STEP item into texts. The public list
 * readers prefix every StrategyError they raise with the field name.
 */
#include "strategy/decimal_steps.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "evaluation/method/averaging.h"
#include "evaluation/text/blank_text.h"
#include "strategy/strategy_types.h"
#include "strategy/typed_text.h"

namespace bidsim::strategy {

namespace {

// An exact decimal: units × 10^-decimals.
struct ExactDecimal {
    // Signed digits with the point removed: "-3.25" is units -325 with decimals 2.
    long long units = 0;
    int decimals = 0;
};

// More fractional digits than this are refused, which also bounds the power of ten that scaled
// multiplies by.
constexpr int kMaxDecimals = 9;
constexpr int kMaxDigits = 17;  // keeps units, and any rescaled step sum, inside a long long


// Plain decimal text: optional sign, digits, optional point and digits.
std::optional<ExactDecimal> exactDecimalOf(std::string_view text) {
    text = evaluation::trimmed(text, evaluation::Blanks::Controls);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    ExactDecimal d;
    int digits = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros count too, so eighteen zeros fail even though their value is small.
            if (++digits > kMaxDigits) return std::nullopt;
            d.units = d.units * 10 + (c - '0');
            if (point) ++d.decimals;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or a lone point has no digits and fails, while "5." and ".5" pass.
    if (digits == 0 || d.decimals > kMaxDecimals) return std::nullopt;
    if (negative) d.units = -d.units;
    return d;
}

long long powerOfTen(int exponent) {
    long long p = 1;
    while (exponent-- > 0) p *= 10;
    return p;
}

long long scaled(const ExactDecimal& d, int decimals) {
    const long long factor = powerOfTen(decimals - d.decimals);
    // Caps the result at 10^18 in size, which still fits a long long. decimals must not be below
    // d.decimals, and every caller here ensures that.
    if (std::llabs(d.units) > powerOfTen(kMaxDigits + 1) / factor) throw StrategyError("数值位数过多");
    return d.units * factor;
}

std::string decimalText(long long units, int decimals) {
    const bool negative = units < 0;
    std::string digits = std::to_string(negative ? -units : units);
    // Pads so at least one digit sits before the point: units 5 with 2 decimals becomes "005",
    // splits into "0" and "05", and is written "0.05".
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += '.' + fraction;
    if (negative && out != "0") out.insert(0, 1, '-');
    return out;
}

// from, from + step, … while not past `to`; step must be positive.
std::vector<long long> steps(long long from, long long to, long long step, std::size_t limit, const char* what) {
    if (step <= 0) throw StrategyError(std::string(what) + "的步长必须大于0");
    if (from > to) throw StrategyError(std::string(what) + "的起点不能大于终点");
    // Counted before anything is made, so a tiny step over a wide span fails at once.
    const unsigned long long count = static_cast<unsigned long long>(to - from) / static_cast<unsigned long long>(step) + 1;
    // From 0 to 10 by 3 gives 10 / 3 + 1 = 4 values (0, 3, 6, 9); `to` itself appears only when a
    // step lands on it.
    if (count > limit) {
        throw StrategyError(std::string(what) + "共" + std::to_string(count) + "个，最多" + std::to_string(limit) +
                            "个");
    }
    std::vector<long long> values;
    values.reserve(count);
    for (unsigned long long i = 0; i < count; ++i) values.push_back(from + static_cast<long long>(i) * step);
    return values;
}

// Splits a list already in plain width on commas, semicolons, the enumeration
// comma "、" and blanks.
std::vector<std::string> listItems(std::string_view list) {
    static constexpr std::string_view kEnumerationComma = "\xE3\x80\x81";
    std::vector<std::string> items;
    std::string current;
    const auto flush = [&] {
        if (!current.empty()) items.push_back(current);
        current.clear();
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The enumeration comma is several bytes long; this skip plus the loop's own increment
        // moves past all of them.
        if (list.substr(i, kEnumerationComma.size()) == kEnumerationComma) {
            flush();
            i += kEnumerationComma.size() - 1;
        } else if (list[i] == ',' || list[i] == ';' || static_cast<unsigned char>(list[i]) <= 0x20) {
            // Every byte up to 0x20 (space, tab, line breaks and other controls) separates items,
            // and runs of separators yield no empty items because flush drops them.
            flush();
        } else {
            current.push_back(list[i]);
        }
    }
    flush();
    return items;
}

void appendRange(std::vector<std::string>& out, const std::string& item) {
    const std::size_t first = item.find(':');
    const std::size_t second = item.find(':', first + 1);
    const auto part = [&](std::size_t from, std::size_t to) {
        auto d = exactDecimalOf(std::string_view(item).substr(from, to - from));
        if (!d) throw StrategyError("“" + item + "”不是“起点:终点:步长”形式的范围");
        return *d;
    };
    // Exactly two colons are required: "1:5" and "1:5:1:2" are both refused.
    if (second == std::string::npos || item.find(':', second + 1) != std::string::npos) {
        throw StrategyError("“" + item + "”不是“起点:终点:步长”形式的范围");
    }
    const ExactDecimal from = part(0, first), to = part(first + 1, second), step = part(second + 1, item.size());
    // All three parts share the most decimals any of them has. "0:1:0.25" becomes 0, 100 and 25 in
    // hundredths and yields "0", "0.25", "0.5", "0.75" and "1".
    const int decimals = std::max({from.decimals, to.decimals, step.decimals});
    const std::string what = "范围“" + item + "”";
    for (long long units : steps(scaled(from, decimals), scaled(to, decimals), scaled(step, decimals),
                                 kMaxCandidates, what.c_str())) {
        out.push_back(decimalText(units, decimals));
    }
}

}  // namespace

long long fenOf(std::string_view yuanText) {
    const auto d = exactDecimalOf(plainWidthText(yuanText));
    // More than two decimals would be fractions of a fen; "12.3" passes and scales to 1230.
    if (!d || d->decimals > 2) {
        throw StrategyError("“" + std::string(yuanText) + "”不是以元为单位、最多两位小数的金额");
    }
    return scaled(*d, 2);
}

std::string yuanText(long long fen) { return decimalText(fen, 2); }

std::vector<long long> quoteSteps(long long from, long long to, long long step) {
    return steps(from, to, step, kMaxQuotes, "报价");
}

std::vector<std::string> candidateTexts(std::string_view list, std::string_view field) {
    try {
        std::vector<std::string> out;
        // Each item is either a range or a plain number. Plain numbers keep the text the user
        // typed, so "1.50" is not shortened.
        for (const std::string& item : listItems(plainWidthText(list))) {
            if (item.find(':') != std::string::npos) {
                appendRange(out, item);
            } else if (exactDecimalOf(item)) {
                out.push_back(item);
            } else {
                throw StrategyError("“" + item + "”不是数值；数值之间用逗号、分号、顿号或空格分隔");
            }
            if (out.size() > kMaxCandidates) {
                throw StrategyError("候选值最多" + std::to_string(kMaxCandidates) + "个");
            }
        }
        if (out.empty()) throw StrategyError("候选值列表为空");
        return out;
    } catch (const StrategyError& e) {
        // Catches the errors of every step above, ranges included, and adds the `field` prefix
        // once.
        throw StrategyError(std::string(field) + "：" + e.what());
    }
}

std::vector<std::string> wordCandidates(std::string_view list, std::string_view field) {
    // Words get no check beyond splitting: any text between separators is a word.
    std::vector<std::string> words = listItems(plainWidthText(list));
    if (words.empty()) throw StrategyError(std::string(field) + "：候选值列表为空");
    if (words.size() > kMaxCandidates)
        throw StrategyError(std::string(field) + "：候选值最多" + std::to_string(kMaxCandidates) + "个");
    return words;
}

std::vector<int> ruleCandidates(std::string_view list, std::string_view field) {
    std::vector<int> rules;
    for (const std::string& text : candidateTexts(list, field)) {
        const auto d = exactDecimalOf(text);
        // Reparses the texts, so "1.0" has one decimal and is refused although its value is whole.
        // The range "0:5:1" writes "0" to "5", and those pass.
        if (!d || d->decimals != 0 || d->units < 0 || d->units >= evaluation::kAveragingRuleCount) {
            throw StrategyError(std::string(field) + "：计算方法的编号只能是0到" + std::to_string(evaluation::kAveragingRuleCount - 1) + "，不能是“" + text + "”");
        }
        rules.push_back(static_cast<int>(d->units));
    }
    return rules;
}

}  // namespace bidsim::strategy
