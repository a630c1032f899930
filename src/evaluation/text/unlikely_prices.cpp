/*
 * Flags prices that read as numbers but deserve a second look, measuring each positive one against
 * the median of all positive prices.
 */
#include "evaluation/text/unlikely_prices.h"

#include <algorithm>

#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

std::vector<SuspectPrice> suspectPrices(const std::vector<ReadPrice>& prices) {
    std::vector<double> positive;
    for (const ReadPrice& p : prices) {
        const double value = readNumber(p.price);
        if (!p.price.empty() && value > 0) positive.push_back(value);
    }
    double median = 0;
    if (!positive.empty()) {
        // nth_element places the element at index size/2, the upper middle for an even count: 100,
        // 200, 300, 400 give 300.
        auto middle = positive.begin() + static_cast<std::ptrdiff_t>(positive.size() / 2);
        std::nth_element(positive.begin(), middle, positive.end());
        median = *middle;
    }
    std::vector<SuspectPrice> suspects;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const ReadPrice& p = prices[i];
        if (p.price.empty()) continue;
        const double value = readNumber(p.price);
        // The checks run in this order, so each price gets at most one message; with no positive
        // price the median is 0 and the 1 % test never fires.
        if (p.typed.find_first_of("eE") != std::string_view::npos)
            suspects.push_back({i, "报价“" + std::string(p.typed) + "”是科学计数法，可能只保留了前几位数字，请与原表核对"});
        else if (value < 0)
            suspects.push_back({i, "报价 " + std::string(p.price) + " 是负数"});
        else if (value == 0)
            suspects.push_back({i, "报价为 0"});
        else if (value < median / 100)
            suspects.push_back({i, "报价 " + std::string(p.price) + " 不到全部报价中位数 " + formatGeneral(median) + " 的 1%，请核对单位"});
    }
    return suspects;
}

}  // namespace bidsim::evaluation
