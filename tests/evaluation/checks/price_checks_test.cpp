// The price pattern checks: each kind on small tables of prices, with the
// boundary cases that decide whether a pattern is there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "evaluation/checks/price_check_input.h"
#include "evaluation/checks/price_checks.h"
#include "evaluation/sheet.h"

using namespace bidsim::evaluation;

namespace {

// Bids on rows 1, 2, … with the given prices in 元.
std::vector<CheckedBid> bidsOf(const std::vector<std::string>& prices) {
    // Row numbers start at 1, so the bid built from prices[i] sits on row i + 1. std::get throws
    // std::bad_variant_access when exactFenOf cannot read a text, so every price a test passes
    // here must be readable. Each bid starts with userInvalid false.
    std::vector<CheckedBid> bids;
    for (std::size_t i = 0; i < prices.size(); ++i)
        bids.push_back({static_cast<int>(i) + 1, std::get<std::int64_t>(exactFenOf(prices[i])), false});
    return bids;
}

// One finding as the tests compare it: its rows in the order rowsOf gives them, and its figure
// text. The defaulted == compares both members.
struct Found {
    std::vector<int> rows;
    std::string figure;
    bool operator==(const Found&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a Found in failure
// messages, instead of a byte dump.
void PrintTo(const Found& f, std::ostream* os) {
    *os << "{rows";
    for (int r : f.rows) *os << " " << r;
    *os << ", figure " << f.figure << "}";
}

// Runs every check over the prices and keeps only the findings of one kind, in the order the
// result lists them. With the defaults there are standard thresholds and no upper limit, so
// AbnormallyLow can only appear when a limit is passed.
std::vector<Found> found(const std::vector<std::string>& prices, PricePattern kind,
                         const PriceCheckThresholds& thresholds = {}, std::optional<double> limit = std::nullopt) {
    std::vector<Found> out;
    const PriceCheckResult result = checkPrices(bidsOf(prices), limit, thresholds);
    for (const PriceFinding& f : result.findings) {
        const auto rows = result.rowsOf(f);
        if (f.kind == kind) out.push_back({{rows.begin(), rows.end()}, figureText(result, f)});
    }
    return out;
}

// One table row for expectCases. what labels the case in a failure message, and an empty expected
// list means the kind must not be found at all.
struct KindCase {
    const char* what;
    std::vector<std::string> prices;
    std::vector<Found> expected;
};

void expectCases(const std::vector<KindCase>& cases, PricePattern kind, const PriceCheckThresholds& thresholds = {}) {
    for (const KindCase& c : cases) EXPECT_EQ(found(c.prices, kind, thresholds), c.expected) << c.what;
}

// Groups come in ascending price order, and rows ascend within a group. Prices are compared in
// fen, so "200000.00" joins "200000". The figure drops trailing zeros: "100000.10" shows as
// "100000.1", and "100000.01" stays apart from both.
TEST(PriceChecks, EqualPrices) {
    expectCases({
                    {"two groups, rows ascending", {"200000", "100000", "300000", "100000", "200000.00"},
                     {{{2, 4}, "100000"}, {{1, 5}, "200000"}}},
                    {"fen decide", {"100000.01", "100000.1", "100000.10"}, {{{2, 3}, "100000.1"}}},
                    {"no two alike", {"100000", "100001", "99999"}, {}},
                    {"one bid", {"100000"}, {}},
                },
                PricePattern::EqualPrices);
}

// The tail is the last tailDigits digits of the whole-元 part, and leading zeros are kept in the
// figure. Prices under 100,000 take no part. Two bids with the same whole 元 give no tail finding,
// even when their fen differ.
TEST(PriceChecks, SameTail) {
    expectCases({
                    {"three bids end in 8888", {"1238888", "2458888.5", "300000", "998888"},
                     {{{1, 2, 4}, "8888"}}},
                    {"prices below 100,000 are left out", {"98888", "1238888"}, {}},
                    {"the same whole 元 is an equal price, not a tail", {"1238888.10", "1238888.90"}, {}},
                    {"round prices share the tail 0000", {"1230000", "4560000"}, {{{1, 2}, "0000"}}},
                    {"a tail with leading zeros", {"1230088", "4560088"}, {{{1, 2}, "0088"}}},
                    {"100,000 itself counts", {"100000", "1110000"}, {{{1, 2}, "0000"}}},
                },
                PricePattern::SameTail);
    // With two digits, 1000123 and 2000523 both end in 23, while 3000524 ends in 24 and stays out.
    PriceCheckThresholds two;
    two.tailDigits = 2;
    expectCases({{"two digits", {"1000123", "2000523", "3000524"}, {{{1, 2}, "23"}}}}, PricePattern::SameTail, two);
}

// Rows are listed in price order, not row order. In the first case 1000000, 1125000, 1250000 and
// 1375000 sit on rows 2, 4, 3 and 1. By default a run needs four bids and a 2 % tolerance. In the
// tolerance cases the gaps 98000, 100000 and 102000 have a mean of 100000 and each lies exactly 2
// % off, while a gap of 97999.99 does not. In the duplicate case, every four consecutive prices
// include a zero gap, which pulls the mean below each real gap.
TEST(PriceChecks, ArithmeticSeries) {
    expectCases(
        {
            {"four bids, common gap", {"1375000", "1000000", "1250000", "1125000"}, {{{2, 4, 3, 1}, "125000"}}},
            {"fewer bids than a run needs", {"1000000", "1125000", "1250000"}, {}},
            {"longest run kept whole", {"1000000", "1100000", "1200000", "1300000", "1400000", "1500000"},
             {{{1, 2, 3, 4, 5, 6}, "100000"}}},
            {"gaps exactly 2 % off the mean", {"1000000", "1098000", "1198000", "1300000"},
             {{{1, 2, 3, 4}, "100000"}}},
            {"one price a fen outside the tolerance breaks it", {"1000000", "1097999.99", "1197999.99", "1300000"},
             {}},
            {"runs that touch share their bid",
             {"1000000", "1100000", "1200000", "1300000", "1800000", "2300000", "2800000"},
             {{{1, 2, 3, 4}, "100000"}, {{4, 5, 6, 7}, "500000"}}},
            {"equal prices are no series", {"1000000", "1000000", "1000000", "1000000"}, {}},
            {"a zero gap inside spoils the mean", {"1000000", "1100000", "1100000", "1200000", "1300000"}, {}},
            {"mean gap shown to the fen", {"1000000", "1000000.01", "1000000.02", "1000000.03"},
             {{{1, 2, 3, 4}, "0.01"}}},
        },
        PricePattern::ArithmeticSeries);
    // With no tolerance and runs of three, 1000, 2000 and 3000 qualify. The last gap, 1000.01,
    // breaks the run by a single fen.
    PriceCheckThresholds exact;
    exact.tolerance = ExactPercent{0};
    exact.runLength = 3;
    expectCases({{"no tolerance, three bids", {"1000", "2000", "3000", "4000.01"}, {{{1, 2, 3}, "1000"}}}},
                PricePattern::ArithmeticSeries, exact);
}

// The figure is the mean ratio, rounded to six decimals with trailing zeros dropped. For 100000 to
// 400000 the ratios are 2, 1.5 and 1.333…, too far apart to count. Equal prices give a ratio of 1,
// which counts as no series. A zero price is left out of the run, so the other four still form
// one.
TEST(PriceChecks, GeometricSeries) {
    expectCases(
        {
            {"mean ratio to 6 decimals", {"1000000", "1010101", "1020304", "1030508"}, {{{1, 2, 3, 4}, "1.010068"}}},
            {"ratio 1.05", {"1000000", "1050000", "1102500", "1157625"}, {{{1, 2, 3, 4}, "1.05"}}},
            {"an even gap of large steps is no even ratio", {"100000", "200000", "300000", "400000"}, {}},
            {"equal prices are no series", {"500000", "500000", "500000", "500000"}, {}},
            {"a zero price takes no part", {"0", "1000000", "1050000", "1102500", "1157625"},
             {{{2, 3, 4, 5}, "1.05"}}},
            {"one price far off breaks it", {"1000000", "1050000", "1150000", "1157625"}, {}},
            {"fewer bids than a run needs", {"1000000", "1050000", "1102500"}, {}},
        },
        PricePattern::GeometricSeries);
}

// The first row listed is the one whose price is about that multiple of the second, as the finding
// text reads. The allowance is one 元 either way: 1050001 counts, but 1050001.01 and 1049998.99 do
// not. 0.90 and 1.10 are the outermost ratios found, 1.11 is not, and 1.00 gives no finding.
TEST(PriceChecks, FixedRatio) {
    expectCases(
        {
            {"exactly 1.05 times", {"1000000", "1050000"}, {{{2, 1}, "1.05"}}},
            {"a 元 off still counts", {"1000000", "1050001"}, {{{2, 1}, "1.05"}}},
            {"a 元 under still counts", {"1049999", "1000000"}, {{{1, 2}, "1.05"}}},
            {"a fen beyond the 元 does not", {"1000000", "1050001.01"}, {}},
            {"a fen beyond the 元 below does not", {"1000000", "1049998.99"}, {}},
            {"0.90 and 1.10 are the ends", {"1000000", "900000", "1100000"},
             {{{2, 1}, "0.9"}, {{3, 1}, "1.1"}}},
            {"1.11 is outside", {"1000000", "1110000"}, {}},
            {"equal prices are no ratio", {"1000000", "1000000"}, {}},
        },
        PricePattern::FixedRatio);
}

// The default low ratio is 85 % of the limit. 849999.99 is 84.99 % and 700000 is 70 %, while
// 850000 is exactly 85 % and not below it. Findings come lowest price first, and the figure is the
// price as a per cent of the limit. With no limit, or a limit of 0, the check is not made.
TEST(PriceChecks, AbnormallyLowBelowShareOfTheLimit) {
    const std::vector<std::string> prices{"849999.99", "850000", "700000", "1000000"};
    EXPECT_EQ(found(prices, PricePattern::AbnormallyLow, {}, 1000000.0),
              (std::vector<Found>{{{3}, "70"}, {{1}, "84.99"}}));
    PriceCheckThresholds ninety;
    // Raising the ratio to 90 % also catches 850000, which is 85 % of the limit.
    ninety.lowRatio = ExactPercent{90'000'000};
    EXPECT_EQ(found(prices, PricePattern::AbnormallyLow, ninety, 1000000.0),
              (std::vector<Found>{{{3}, "70"}, {{1}, "84.99"}, {{2}, "85"}}));
    EXPECT_TRUE(found(prices, PricePattern::AbnormallyLow, {}, std::nullopt).empty()) << "no upper limit, no check";
    EXPECT_TRUE(found(prices, PricePattern::AbnormallyLow, {}, 0.0).empty());
}

TEST(PriceChecks, AbnormallyLowByTwoConditions) {
    // Mean 857,500; 95 % of it 814,625. Only 700,000 is below both 90 % of L and that.
    PriceCheckThresholds two;
    two.lowRule = LowPriceRule::TwoConditions;
    // Here 90 % of the limit is 900000. Both 850000 and 880000 fall below that, but neither is
    // below 814,625, so only row 3 is reported.
    const auto result = checkPrices(bidsOf({"880000", "850000", "700000", "1000000"}), 1000000.0, two);
    std::vector<PriceFinding> low;
    for (const PriceFinding& f : result.findings)
        if (f.kind == PricePattern::AbnormallyLow) low.push_back(f);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(result.rowsOf(low[0])[0], 3);
    // The figure still gives the share of the limit; the share of the mean appears only in the
    // finding text.
    EXPECT_EQ(figureText(result, low[0]), "70");
    // 700,000 / 857,500 = 81.632…
    EXPECT_EQ(findingText(result, low[0]),
              "第3行报价为最高限价的70%（低于90%），为全部报价平均值的81.63%（低于95%），属异常低价");
}

TEST(PriceChecks, AbnormallyLowAgainstTheRunsUpperLimit) {
    // 1,000,000 × (1 − 3 / 100) = 970,000; 85 % of it 824,500.
    Parameters parameters;
    parameters.referencePrice = "1000000";
    parameters.limitReduction = "3";
    bidsim::grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    // Rows 1 and 2 carry the bids. 824500 is exactly 85 % and not below it, while 824499.99 is, so
    // row 2 is the single finding.
    sheet.setRowCount(3);
    sheet.setText(kPriceColumn, 1, "824500");
    sheet.setText(kPriceColumn, 2, "824499.99");
    const PriceCheckInput input = priceCheckInputOf(sheet, parameters);
    ASSERT_TRUE(input.upperLimit.has_value());
    const auto result = checkPrices(input.bids, input.upperLimit, {});
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].kind, PricePattern::AbnormallyLow);
    EXPECT_EQ(result.rowsOf(result.findings[0]).size(), 1u);
    EXPECT_EQ(result.rowsOf(result.findings[0])[0], 2);
}

// Two equal prices are enough to make at least one finding. The sheet is then compared cell by
// cell, over every row and column, with the copy taken before the input was read.
TEST(PriceChecks, FindingsNeverChangeTheSheet) {
    bidsim::grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    sheet.setRowCount(3);
    sheet.setText(kPriceColumn, 1, "100000");
    sheet.setText(kPriceColumn, 2, "100000");
    const bidsim::grid::Grid before = sheet;
    Parameters parameters;
    parameters.referencePrice = "1000000";
    parameters.limitReduction = "0";
    const PriceCheckInput input = priceCheckInputOf(sheet, parameters);
    EXPECT_FALSE(checkPrices(input.bids, input.upperLimit, {}).findings.empty());
    for (int row = 0; row < sheet.rowCount(); ++row)
        for (int col = 0; col < kSheetColumnCount; ++col)
            EXPECT_EQ(sheet.text(col, row), before.text(col, row)) << col << "," << row;
}

TEST(PriceChecks, TextsNameRowsFiguresAndInvalidatedBids) {
    // Only 1000000, 1125000, 1250000 and 1375000, on rows 3, 5, 8 and 11, form a run of four with
    // a common gap. The small prices around them are irregular and under 100,000. bids[4] is row
    // 5: it is marked invalid by the user but still takes part, and the text names it.
    std::vector<CheckedBid> bids = bidsOf({"3", "10", "1000000", "40", "1125000", "150", "700", "1250000", "3300",
                                           "20000", "1375000"});
    bids[4].userInvalid = true;
    const PriceCheckThresholds thresholds;
    const PriceCheckResult result = checkPrices(bids, std::nullopt, thresholds);
    std::vector<std::string> series;
    for (const PriceFinding& f : result.findings)
        if (f.kind == PricePattern::ArithmeticSeries) series.push_back(findingText(result, f));
    EXPECT_EQ(series, std::vector<std::string>{
                          "第3、5、8、11行报价呈等差数列，公差约125,000元（偏差≤2%）（第5行已设为废标）"});

    // 1050000 appears twice, all three prices end in 0000, and each 1050000 is 1.05 times row 1.
    // Three bids are too few for a series. The expected list fixes the order of kinds: equal
    // prices, then tail, then ratio.
    const PriceCheckResult pair = checkPrices(bidsOf({"1000000", "1050000", "1050000"}), std::nullopt, thresholds);
    std::vector<std::string> texts;
    for (const PriceFinding& f : pair.findings) texts.push_back(findingText(pair, f));
    EXPECT_EQ(texts, (std::vector<std::string>{"第2、3行报价相同，均为1,050,000元", "第1、2、3行报价整数部分的末4位均为0000",
                                               "第2行报价约为第1行的1.05倍（相差不超过1元）",
                                               "第3行报价约为第1行的1.05倍（相差不超过1元）"}));
}

// Prices become whole fen, that is 元 × 100, read exactly rather than through a double, so
// "1.0000000000000001" is refused instead of rounded. Surrounding spaces, a sign, an exponent and
// trailing zeros are accepted: "0.001e3" is 1 元, or 100 fen, but "1E-3" leaves a third decimal.
// The largest price taken is 9999999999999.99; 1e13 is too large. "-0" reads as 0, not as
// negative. Thousands separators and a bare "." are not numbers.
TEST(PriceChecks, ExactFenOfPriceTexts) {
    struct Case {
        const char* text;
        std::variant<std::int64_t, UnreadReason> expected;
    };
    const Case cases[] = {
        {"985000", std::int64_t{98'500'000}},
        {" 985000.5 ", std::int64_t{98'500'050}},
        {"1.230", std::int64_t{123}},
        {"1.5E6", std::int64_t{150'000'000}},
        {"0.001e3", std::int64_t{100}},
        {"+12", std::int64_t{1200}},
        {"-0", std::int64_t{0}},
        {"9999999999999.99", std::int64_t{999'999'999'999'999}},
        {"100", std::int64_t{10'000}},
        {"1234567890123.45", std::int64_t{123'456'789'012'345}},
        {"10000000000000", UnreadReason::TooLarge},
        {"12345678901234567", UnreadReason::TooLarge},
        {"1.0000000000000001", UnreadReason::TooManyDecimals},
        {"1e20", UnreadReason::TooLarge},
        {"1.234", UnreadReason::TooManyDecimals},
        {"1E-3", UnreadReason::TooManyDecimals},
        {"-5", UnreadReason::Negative},
        {"", UnreadReason::Blank},
        {"  ", UnreadReason::Blank},
        {"abc", UnreadReason::NotANumber},
        {"1,234", UnreadReason::NotANumber},
        {"1e", UnreadReason::NotANumber},
        {".", UnreadReason::NotANumber},
    };
    for (const Case& c : cases) EXPECT_EQ(exactFenOf(c.text), c.expected) << c.text;
}

// Row 0 is never read as a bid. Row 2 is blank, and row 3 has three decimals, so both go to unread
// in row order. Row 4 is marked invalid by the user yet is still read as a bid, flagged
// userInvalid. A blank reference price gives no upper limit.
TEST(PriceChecks, InputTakesEveryReadableRowAndNamesTheOthers) {
    bidsim::grid::Grid sheet;
    setUpNewSheet(sheet, SheetSettings{});
    sheet.setRowCount(5);
    sheet.setText(kPriceColumn, 1, "100000");
    sheet.setText(kPriceColumn, 2, "");
    sheet.setText(kPriceColumn, 3, "12.345");
    sheet.setText(kPriceColumn, 4, "200000");
    sheet.setText(kValidityColumn, 4, std::string(kMarkUserInvalid));
    Parameters parameters;  // reference price blank: no upper limit
    const PriceCheckInput input = priceCheckInputOf(sheet, parameters);
    ASSERT_EQ(input.bids.size(), 2u);
    EXPECT_EQ(input.bids[0].row, 1);
    EXPECT_FALSE(input.bids[0].userInvalid);
    EXPECT_EQ(input.bids[1].row, 4);
    EXPECT_TRUE(input.bids[1].userInvalid);
    ASSERT_EQ(input.unread.size(), 2u);
    EXPECT_EQ(input.unread[0].row, 2);
    EXPECT_EQ(input.unread[0].reason, UnreadReason::Blank);
    EXPECT_EQ(input.unread[1].reason, UnreadReason::TooManyDecimals);
    EXPECT_FALSE(input.upperLimit.has_value());
}

// Values are parsed as text and read back in normal form, with trailing zeros dropped: ".25" reads
// back as "0.25" and "87.50" as "87.5". tailDigits takes an integer from 1 to 9 and runLength at
// least 3. tolerance lies from 0 to 100 with at most six decimals. A refused value throws
// ThresholdError and leaves the thresholds at their defaults.
TEST(PriceCheckThresholdsTest, SetByNameAndReadBack) {
    struct Case {
        const char* name;
        const char* value;
        const char* readBack;  // nullptr: refused
    };
    const Case cases[] = {
        {"tailDigits", "3", "3"},        {"tailDigits", "0", nullptr},       {"tailDigits", "10", nullptr},
        {"tailDigits", "3.0", nullptr},  {"runLength", "3", "3"},            {"runLength", "2", nullptr},
        {"tolerance", "2.5", "2.5"},     {"tolerance", "0", "0"},            {"tolerance", ".25", "0.25"},
        {"tolerance", "100", "100"},     {"tolerance", "100.000001", nullptr}, {"tolerance", "1.0000001", nullptr},
        {"tolerance", "-1", nullptr},    {"tolerance", "", nullptr},         {"lowRatio", "87.50", "87.5"},
        {"lowRatio", "abc", nullptr},    {"lowRule", "twoConditions", "twoConditions"},
        {"lowRule", "ratio", "ratio"},   {"lowRule", "two", nullptr},
    };
    for (const Case& c : cases) {
        PriceCheckThresholds t;
        if (c.readBack) {
            setThreshold(t, c.name, c.value);
            EXPECT_EQ(thresholdText(t, c.name), c.readBack) << c.name << "=" << c.value;
        } else {
            EXPECT_THROW(setThreshold(t, c.name, c.value), ThresholdError) << c.name << "=" << c.value;
            EXPECT_EQ(t, PriceCheckThresholds{}) << "a refused value leaves the thresholds";
        }
    }
    // An unknown name is refused too, and the error text names it.
    PriceCheckThresholds t;
    try {
        setThreshold(t, "colour", "red");
        ADD_FAILURE() << "an unknown name is refused";
    } catch (const ThresholdError& e) {
        EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos);
    }
}

// thresholdNames gives the names in this order. Each default reads back in the same text form that
// setThreshold accepts.
TEST(PriceCheckThresholdsTest, DefaultsAreTheUsualOnes) {
    const PriceCheckThresholds t;
    std::vector<std::string> texts;
    for (std::string_view name : thresholdNames()) texts.push_back(std::string(name) + "=" + thresholdText(t, name));
    EXPECT_EQ(texts, (std::vector<std::string>{"tailDigits=4", "runLength=4", "tolerance=2", "lowRatio=85",
                                               "lowRule=ratio"}));
}

}  // namespace
