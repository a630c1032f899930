#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/decimal_steps.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {
namespace {

using Texts = std::vector<std::string>;

TEST(DecimalSteps, PricesInYuanBecomeWholeFenAndBack) {
    struct Case {
        const char* text;
        long long fen;
        const char* written;
    };
    const Case cases[] = {
        {"9150000", 915000000, "9150000"},     {"9150000.5", 915000050, "9150000.5"},
        {"9150000.50", 915000050, "9150000.5"}, {"0.05", 5, "0.05"},
        {" 12.3 ", 1230, "12.3"},              {"-3.25", -325, "-3.25"},
        {"+7", 700, "7"},                      {"-0.00", 0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fenOf(c.text), c.fen) << c.text;
        EXPECT_EQ(yuanText(c.fen), c.written) << c.text;
    }
    for (const char* bad : {"", "1.234", "1,000", "1e3", "abc", ".", "1.2.3", "99999999999999999999"}) {
        EXPECT_THROW(fenOf(bad), StrategyError) << bad;
    }
}

TEST(DecimalSteps, QuotesStepInWholeFenAndStopAtTheEnd) {
    // 0.1 元 steps never drift: ten of them land exactly on 1.
    EXPECT_EQ(quoteSteps(0, 100, 10), (std::vector<long long>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // The end is included only where a step lands on it.
    EXPECT_EQ(quoteSteps(100, 125, 10), (std::vector<long long>{100, 110, 120}));
    EXPECT_EQ(quoteSteps(5, 5, 1), (std::vector<long long>{5}));
    EXPECT_EQ(quoteSteps(0, 10'000, 1).size(), kMaxQuotes);
    EXPECT_THROW(quoteSteps(0, 10'001, 1), StrategyError);
    EXPECT_THROW(quoteSteps(0, 100, 0), StrategyError);
    EXPECT_THROW(quoteSteps(0, 100, -1), StrategyError);
    EXPECT_THROW(quoteSteps(100, 0, 1), StrategyError);
}

TEST(DecimalSteps, CandidateListsKeepTypedTextsAndExpandRanges) {
    struct Case {
        const char* list;
        Texts texts;
    };
    const Case cases[] = {
        {"0.95,0.97,1", {"0.95", "0.97", "1"}},
        {"0.95 0.97  1.00", {"0.95", "0.97", "1.00"}},
        {"3，5, 8", {"3", "5", "8"}},
        {"0.95:1.00:0.01", {"0.95", "0.96", "0.97", "0.98", "0.99", "1"}},
        {"1:2:0.5, 7", {"1", "1.5", "2", "7"}},
        {"-1:1:1", {"-1", "0", "1"}},
        {"5:6:2", {"5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(candidateTexts(c.list), c.texts) << c.list;
    for (const char* bad : {"", " , ", "1:2", "1:2:0", "2:1:1", "a:2:1", "1:2:3:4", "0:1:0.00001"}) {
        EXPECT_THROW(candidateTexts(bad), StrategyError) << bad;
    }
    // 0.00001 steps give 100,001 values: more than a list may hold.
    EXPECT_THROW(candidateTexts("0:1:0.00001"), StrategyError);
}

TEST(DecimalSteps, RuleListsHoldTheRuleNumbers) {
    EXPECT_EQ(ruleCandidates("0,4"), (std::vector<int>{0, 4}));
    EXPECT_EQ(ruleCandidates("0:5:1"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const char* bad : {"6", "-1", "1.5", "x", "0:6:1"}) EXPECT_THROW(ruleCandidates(bad), StrategyError) << bad;
}

}  // namespace
}  // namespace bidsim::strategy
