// The Chinese sentence that explains a finding.
#include <algorithm>

#include "evaluation/checks/price_check_parts.h"
#include "evaluation/checks/price_checks.h"

namespace bidsim::evaluation {

namespace {

// "第3、5、8、11行"
std::string rowsText(std::span<const int> rows) {
    // Joins the row numbers in the order given, separated by "、".
    std::string text = "第";
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "、" : "") + std::to_string(rows[i]);
    return text + "行";
}

// A plain decimal amount with thousands separators: "125000.5" → "125,000.5".
std::string groupedAmount(const std::string& plain) {
    // The sign is kept out of the grouping, so "-1000" becomes "-1,000". Commas go in from the
    // right every three digits: "1234567.5" gives "1234,567", then "1,234,567.5".
    const std::size_t point = std::min(plain.find('.'), plain.size());
    const std::size_t signLength = plain.starts_with('-') ? 1 : 0;
    std::string whole = plain.substr(signLength, point - signLength);
    for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, ",");
    return plain.substr(0, signLength) + whole + plain.substr(point);
}

// binary_search depends on userInvalidRows being sorted, which checkPrices ensures. The matches
// are sorted so the note lists rows in ascending order whatever the finding's own row order is.
std::string invalidatedNote(const PriceCheckResult& result, const PriceFinding& finding) {
    std::vector<int> invalid;
    for (int row : result.rowsOf(finding))
        if (std::binary_search(result.userInvalidRows.begin(), result.userInvalidRows.end(), row))
            invalid.push_back(row);
    if (invalid.empty()) return {};
    std::sort(invalid.begin(), invalid.end());
    return "（" + rowsText(invalid) + "已设为废标）";
}

// FixedRatio reads exactly the finding's first two rows. Under TwoConditions, meanShare is in
// hundredths of a per cent, which is why decimalText uses 2 decimals for it.
std::string sentence(const PriceCheckResult& result, const PriceFinding& f) {
    const PriceCheckThresholds& t = result.thresholds;
    const std::span<const int> rowList = result.rowsOf(f);
    const std::string rows = rowsText(rowList);
    const std::string figure = figureText(result, f);
    const std::string tolerance = "（偏差≤" + percentText(t.tolerance) + "%）";
    switch (f.kind) {
    case PricePattern::EqualPrices: return rows + "报价相同，均为" + groupedAmount(figure) + "元";
    case PricePattern::SameTail:
        return rows + "报价整数部分的末" + std::to_string(t.tailDigits) + "位均为" + figure;
    case PricePattern::ArithmeticSeries:
        return rows + "报价呈等差数列，公差约" + groupedAmount(figure) + "元" + tolerance;
    case PricePattern::GeometricSeries: return rows + "报价呈等比数列，公比约" + figure + tolerance;
    case PricePattern::FixedRatio:
        return "第" + std::to_string(rowList[0]) + "行报价约为第" + std::to_string(rowList[1]) + "行的" + figure +
               "倍（相差不超过1元）";
    case PricePattern::AbnormallyLow:
        if (t.lowRule == LowPriceRule::TwoConditions) {
            return rows + "报价为最高限价的" + figure + "%（低于90%），为全部报价平均值的" +
                   price_check_parts::decimalText(f.meanShare, 2) +
                   "%（低于95%），属异常低价";
        }
        return rows + "报价为最高限价的" + figure + "%，低于" + percentText(t.lowRatio) + "%，属异常低价";
    }
    // Reached only for a kind outside the enum; the sentence then names just the rows.
    return rows;
}

}  // namespace

std::string findingText(const PriceCheckResult& result, const PriceFinding& finding) {
    return sentence(result, finding) + invalidatedNote(result, finding);
}

}  // namespace bidsim::evaluation
