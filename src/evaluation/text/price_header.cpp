/*
 * Reads what table headers and nearby lines say about the unit of their amounts, and rescales a
 * price text into yuan. Each header or line is first compacted (blanks removed, full-width
 * brackets, percent and colon made plain), and units are then found by byte substring search in
 * that UTF-8 text. readColumnHeader splits off the unit text and classifies it through unitOf,
 * which builds on moneyUnitOf, speaksOfNoAmount and ratesAreFigures; statedUnit scans a free line
 * for a 单位 phrase; yuanPlaces and shiftDecimalPoint apply the chosen unit to a price text.
 */
#include "evaluation/text/price_header.h"

#include <array>
#include <cstdlib>

namespace bidsim::evaluation {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The next search starts at at + to.size(), past the replacement just written, so a `to` that
    // contains `from` cannot loop.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string compacted(std::string_view text) {
    std::string out(text);
    for (std::string_view blank : {" ", "\t", "\r", "\n", "\xE3\x80\x80", "\xC2\xA0"}) replaceAll(out, blank, "");
    for (std::string_view open : {"（", "【", "[", "〔"}) replaceAll(out, open, "(");
    for (std::string_view close : {"）", "】", "]", "〕"}) replaceAll(out, close, ")");
    replaceAll(out, "％", "%");
    replaceAll(out, "：", ":");
    return out;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool speaksOfNoAmount(std::string_view text) {
    constexpr std::array<std::string_view, 6> kWords = {"率", "%", "折扣", "系数", "大写", "百分比"};
    for (std::string_view word : kWords)
        if (contains(text, word)) return true;
    return false;
}

// The unit of money a text names: 万元 (or a lone 万), 千元, 元; Unsaid when none.
AmountUnit moneyUnitOf(std::string_view unit) {
    // Checked from the largest unit down: "万元" and "千元" both contain "元", so testing 元 first would
    // read them as Yuan.
    if (contains(unit, "万元") || unit == "万" || unit == "人民币万") return AmountUnit::TenThousandYuan;
    if (contains(unit, "千元")) return AmountUnit::ThousandYuan;
    if (contains(unit, "元") || contains(unit, "人民币") || contains(unit, "小写") || contains(unit, "RMB")) return AmountUnit::Yuan;
    return AmountUnit::Unsaid;
}

// Whether every '%' of the text follows a digit: a rate stated as a figure
// ("含9%增值税"), not a column of rates ("(%)", "下浮%").
bool ratesAreFigures(std::string_view text) {
    bool any = false;
    // In "含9%增值税" the '%' follows '9' and `any` becomes true; in "(%)" it follows '(' and the
    // answer is false; a text with no '%' also gives false.
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        if (at == 0 || text[at - 1] < '0' || text[at - 1] > '9') return false;
        any = true;
    }
    return any;
}

AmountUnit unitOf(std::string_view unit) {
    if (unit.empty()) return AmountUnit::Unsaid;
    // Foreign currencies are tested first because "美元" and the like contain "元", which moneyUnitOf
    // would take for yuan.
    for (std::string_view foreign : {"美元", "港元", "欧元", "日元", "澳元", "英镑"})
        if (contains(unit, foreign)) return AmountUnit::NotAnAmount;
    const AmountUnit money = moneyUnitOf(unit);
    if (speaksOfNoAmount(unit)) {
        // A rate word is forgiven only when the unit names money or tax, every '%' follows a
        // digit, and no 率, 大写, 折扣 or 系数 appears: "含9%增值税,元" stays Yuan, while "元/%" is
        // NotAnAmount.
        const bool onlyATaxRate = (money != AmountUnit::Unsaid || contains(unit, "税")) && ratesAreFigures(unit) && !contains(unit, "率") &&
                                  !contains(unit, "大写") && !contains(unit, "折扣") && !contains(unit, "系数");
        if (!onlyATaxRate) return AmountUnit::NotAnAmount;
    }
    // "(含税)", "(总价)", "(天)": says nothing of the amount's unit.
    return money;
}

}  // namespace

ColumnHeader readColumnHeader(std::string_view header) {
    ColumnHeader result;
    result.name = compacted(header);
    std::string unit;
    // Brackets win over a slash: "投标报价(万元)" gives name "投标报价" and unit "万元", the length size -
    // open - 2 leaving out both brackets; a ')' without a '(' leaves the name whole and the unit
    // empty.
    if (!result.name.empty() && result.name.back() == ')') {
        const auto open = result.name.rfind('(');
        if (open != std::string::npos) {
            unit = result.name.substr(open + 1, result.name.size() - open - 2);
            result.unitText = unit;
            result.name.resize(open);
        }
    } else if (const auto slash = result.name.rfind('/'); slash != std::string::npos) {
        unit = result.name.substr(slash + 1);  // "报价/万元"
        result.unitText = unit;
        result.name.resize(slash);
    }
    // The name is checked before the unit, so "报价下浮率(%)" is NotAnAmount from "报价下浮率" alone; an
    // empty unit gives Unsaid.
    result.unit = speaksOfNoAmount(result.name) ? AmountUnit::NotAnAmount : unitOf(unit);
    return result;
}

AmountUnit statedUnit(std::string_view line) {
    const std::string text = compacted(line);
    constexpr std::string_view kUnit = "单位";
    // "单位：万元", "单位为万元", "单位均为人民币万元": the unit follows within a few characters.
    constexpr std::size_t kReach = 18;  // six CJK characters
    for (auto at = text.find(kUnit); at != std::string::npos; at = text.find(kUnit, at + kUnit.size())) {
        const std::string_view after = std::string_view(text).substr(at + kUnit.size(), kReach);
        // For "金额单位：人民币万元" the text after 单位 is ":人民币万元", cut after its 元, and moneyUnitOf gives
        // TenThousandYuan; a 单位 with no 元 within reach, or with 美元 or 港元, is passed over for the
        // next 单位.
        const auto yuan = after.find("元");
        if (yuan == std::string_view::npos) continue;
        const std::string_view unit = after.substr(0, yuan + std::string_view("元").size());
        if (unit.find("美元") != std::string_view::npos || unit.find("港元") != std::string_view::npos) continue;
        return moneyUnitOf(unit);
    }
    return AmountUnit::Unsaid;
}

int yuanPlaces(AmountUnit unit) {
    if (unit == AmountUnit::TenThousandYuan) return 4;
    if (unit == AmountUnit::ThousandYuan) return 3;
    return 0;
}

std::string shiftDecimalPoint(std::string_view price, int places) {
    std::string_view s = price;
    const bool negative = s.starts_with('-');
    if (negative || s.starts_with('+')) s.remove_prefix(1);
    long long exponent = places;
    if (const auto e = s.find_first_of("eE"); e != std::string_view::npos) {
        exponent += std::strtoll(std::string(s.substr(e + 1)).c_str(), nullptr, 10);
        s = s.substr(0, e);
    }
    const auto point = s.find('.');
    std::string digits(s.substr(0, point));
    // pointAt is the point's place in the digits with the point removed: "1.5E6" moved 4 has
    // digits "15" and pointAt 1 + 10 = 11, padded to "15000000000".
    long long pointAt = static_cast<long long>(digits.size());
    if (point != std::string_view::npos) digits += s.substr(point + 1);
    pointAt += exponent;
    // Far beyond any price: keep the exponent rather than write hundreds of zeros.
    if (pointAt > 40 || pointAt < -40) {
        std::string out = negative ? "-" : "";
        out += "0." + digits + "E" + std::to_string(pointAt);
        return out;
    }
    // A negative place pads zeros on the left: "12" moved -3 has pointAt -1, digits become "012",
    // and the result is "0.012".
    if (pointAt < 0) {
        digits.insert(0, static_cast<std::size_t>(-pointAt), '0');
        pointAt = 0;
    }
    if (pointAt > static_cast<long long>(digits.size())) digits.append(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    std::string whole = digits.substr(0, static_cast<std::size_t>(pointAt));
    std::string fraction = digits.substr(static_cast<std::size_t>(pointAt));
    while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
    if (whole.empty()) whole = "0";
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = whole + (fraction.empty() ? "" : "." + fraction);
    // The minus comes back only when a nonzero digit is left, so "-0.00" comes out as "0".
    if (negative && out.find_first_not_of("0.") != std::string::npos) out.insert(0, "-");
    return out;
}

}  // namespace bidsim::evaluation
