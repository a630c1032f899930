// The checks of a planned quote against the rivals' prices: only what the
// quote itself would show is named.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "evaluation/checks/own_quote_check.h"

using namespace bidsim::evaluation;

namespace {

// Amounts are whole numbers of hundredths of a yuan, so kYuan turns yuan into that unit.
constexpr std::int64_t kYuan = 100;

// Rows 1 to 5: rivals on rows 1, 2, 4 and 5 at 900,000, 950,000, 1,000,000
// and 1,000,000 元 (two rivals equal to each other), our bid on row 3.
PriceCheckInput rivals(std::optional<double> upperLimit) {
    PriceCheckInput input;
    // Each bid is a row, an amount and a flag left false; the checks below use the quote passed to
    // checkOwnQuote for row 3, not 123,456.
    input.bids = {{1, 900'000 * kYuan, false},
                  {2, 950'000 * kYuan, false},
                  {3, 123'456 * kYuan, false},
                  {4, 1'000'000 * kYuan, false},
                  {5, 1'000'000 * kYuan, false}};
    input.upperLimit = upperLimit;
    return input;
}

struct Named {
    PricePattern kind;
    std::vector<int> rows;
    bool operator==(const Named&) const = default;
};

// Lets gtest print a Named as its pattern name and rows when an expectation fails.
void PrintTo(const Named& n, std::ostream* os) {
    *os << patternName(n.kind) << " rows";
    for (int r : n.rows) *os << " " << r;
}

std::vector<Named> named(const PriceCheckResult& result) {
    std::vector<Named> out;
    for (const PriceFinding& f : result.findings) {
        // Rows come in the order the result stores them; the series case expects row 3 first.
        const auto rows = result.rowsOf(f);
        out.push_back({f.kind, {rows.begin(), rows.end()}});
    }
    return out;
}

TEST(OwnQuoteCheck, NamesOnlyWhatTheQuoteShows) {
    struct Case {
        const char* what;
        std::int64_t quoteYuan;
        std::vector<Named> expected;
    };
    // 850,000 with 900,000, 950,000 and 1,000,000 forms steps of 50,000; 800,000 lies under 85 %
    // of the 1,000,000 limit, which is 850,000.
    const Case cases[] = {
        {"clean: no pattern with the rivals", 973'210, {}},
        {"equal to a rival's price", 950'000, {{PricePattern::EqualPrices, {2, 3}}}},
        {"closes an arithmetic series of four", 850'000, {{PricePattern::ArithmeticSeries, {3, 1, 2, 4}}}},
        {"abnormally low: under 85 % of the limit", 800'000, {{PricePattern::AbnormallyLow, {3}}}},
    };
    for (const Case& c : cases) {
        const PriceCheckResult result = checkOwnQuote(rivals(1'000'000.0), 3, c.quoteYuan * kYuan, {});
        EXPECT_EQ(named(result), c.expected) << c.what;
    }
}

TEST(OwnQuoteCheck, RivalsPatternsWithoutOurRowAreLeftOut) {
    // Rows 4 and 5 are equal to each other whatever we quote.
    const PriceCheckResult result = checkOwnQuote(rivals(std::nullopt), 3, 973'210 * kYuan, {});
    EXPECT_TRUE(result.findings.empty());
}

TEST(OwnQuoteCheck, WithoutAnUpperLimitNoQuoteIsAbnormallyLow) {
    const PriceCheckResult result = checkOwnQuote(rivals(std::nullopt), 3, 100'000 * kYuan, {});
    EXPECT_TRUE(result.findings.empty());
}

TEST(OwnQuoteCheck, OurRowWithoutAReadablePriceIsAddedWithTheQuote) {
    PriceCheckInput input = rivals(std::nullopt);
    std::erase_if(input.bids, [](const CheckedBid& b) { return b.row == 3; });
    const PriceCheckResult result = checkOwnQuote(input, 3, 900'000 * kYuan, {});
    // With row 3 removed from the bids, the quote is added as row 3 and matches row 1's 900,000.
    EXPECT_EQ(named(result), (std::vector<Named>{{PricePattern::EqualPrices, {1, 3}}}));
    EXPECT_EQ(findingText(result, result.findings.front()), "第1、3行报价相同，均为900,000元");
}

}  // namespace
