/*
 * Checks the text readers for strategy inputs. Yuan amounts are held as whole fen, and quote
 * ranges are stepped in fen. Candidate lists keep each typed number's text and expand from:to:step
 * ranges, and rule lists hold rule numbers. Full-width forms map to plain ASCII, and each reader
 * accepts them. Failures throw StrategyError, and candidate and rule messages start with the field
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/decimal_steps.h"
#include "strategy/strategy_types.h"
#include "strategy/typed_text.h"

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
        // Fen are yuan times 100 in a long long, with at most two decimals. The written form drops
        // trailing zeros and a zero's sign, so 9150000.50 reads as 915000050 and writes as
        // 9150000.5.
        EXPECT_EQ(fenOf(c.text), c.fen) << c.text;
        EXPECT_EQ(yuanText(c.fen), c.written) << c.text;
    }
    EXPECT_EQ(fenOf("８９２８８４９．５"), 892884950);
    // Refused: empty text, a third decimal, thousands separators, exponents, a lone point, a
    // second point, and a value beyond the range of long long.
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
    // Stepping from 0 to 10,000 fen by 1 gives 10,001 quotes, exactly kMaxQuotes; one more fen is
    // refused below.
    EXPECT_EQ(quoteSteps(0, 10'000, 1).size(), kMaxQuotes);
    EXPECT_THROW(quoteSteps(0, 10'001, 1), StrategyError);
    // A step of zero or less, or a start above the end, throws instead of yielding a list.
    EXPECT_THROW(quoteSteps(0, 100, 0), StrategyError);
    EXPECT_THROW(quoteSteps(0, 100, -1), StrategyError);
    EXPECT_THROW(quoteSteps(100, 0, 1), StrategyError);
}

TEST(DecimalSteps, CandidateListsKeepTypedTextsAndExpandRanges) {
    struct Case {
        const char* list;
        Texts texts;
    };
    // List items keep their typed text, so 1.00 stays 1.00, but numbers a range produces take the
    // shortest form, 1 for 1.00. A range includes its end only when a step lands on it, so 5:6:2
    // gives only 5.
    const Case cases[] = {
        {"0.95,0.97,1", {"0.95", "0.97", "1"}},
        {"0.95 0.97  1.00", {"0.95", "0.97", "1.00"}},
        {"3，5, 8", {"3", "5", "8"}},
        {"0.95:1.00:0.01", {"0.95", "0.96", "0.97", "0.98", "0.99", "1"}},
        {"1:2:0.5, 7", {"1", "1.5", "2", "7"}},
        {"-1:1:1", {"-1", "0", "1"}},
        {"5:6:2", {"5"}},
        // The separators and forms a Chinese input method types.
        {"0.95;1", {"0.95", "1"}},
        {"0.95；1", {"0.95", "1"}},
        {"0.95、1", {"0.95", "1"}},
        {"0.95\t1\n", {"0.95", "1"}},
        {"0.95\xE3\x80\x80" "1", {"0.95", "1"}},  // ideographic space
        {"０.95", {"0.95"}},
        {"０．９５，１", {"0.95", "1"}},
        {"５", {"5"}},
        {"０．９５：１．００：０．０１", {"0.95", "0.96", "0.97", "0.98", "0.99", "1"}},
        {"－１，＋２", {"-1", "+2"}},
        {"0。95，1", {"0.95", "1"}},  // the input method's point is a point, as in every numeric field
        {".95, 95.", {".95", "95."}},
    };
    for (const Case& c : cases) EXPECT_EQ(candidateTexts(c.list, "K值候选"), c.texts) << c.list;
}

TEST(DecimalSteps, CandidateListsRefuseWhatIsNotANumberNamingTheFieldAndTheText) {
    struct Case {
        const char* list;
        const char* named;  // the part of the list the message quotes
    };
    // Each message starts with the field name and a full-width colon and quotes the offending item
    // in plain width, so ａｂｃ is quoted as abc. A list that is empty or only separators is reported
    // as empty. A range needs exactly three parts, a positive step no finer than a fen, and a
    // start not above its end.
    const Case cases[] = {
        {"abc", "“abc”"},          {"0.95,abc", "“abc”"},   {"1e-2", "“1e-2”"},
        {"0。9。5", "“0.9.5”"},    {"3%", "“3%”"},          {"1/2", "“1/2”"},
        {"0.9.5", "“0.9.5”"},      {"ａｂｃ", "“abc”"},     {"1:2", "“1:2”"},
        {"1:2:0", "“1:2:0”"},      {"2:1:1", "“2:1:1”"},   {"a:2:1", "“a:2:1”"},
        {"1:2:3:4", "“1:2:3:4”"}, {"0:1:0.00001", "“0:1:0.00001”"},
        {"", "为空"},              {" , ；、", "为空"},
    };
    for (const Case& c : cases) {
        try {
            candidateTexts(c.list, "K值候选");
            ADD_FAILURE() << c.list << " was read";
        } catch (const StrategyError& e) {
            const std::string text = e.what();
            EXPECT_TRUE(text.starts_with("K值候选：")) << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        }
    }
}

TEST(DecimalSteps, RuleListsHoldTheRuleNumbers) {
    EXPECT_EQ(ruleCandidates("0,4", "方法"), (std::vector<int>{0, 4}));
    EXPECT_EQ(ruleCandidates("0:5:1", "方法"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ruleCandidates("０、４", "方法"), (std::vector<int>{0, 4}));
    // By these cases, rule numbers are whole numbers from 0 to 5; a range reaching 6 is refused
    // like 6 itself.
    for (const char* bad : {"6", "-1", "1.5", "x", "0:6:1", "abc"}) {
        try {
            ruleCandidates(bad, "方法");
            ADD_FAILURE() << bad << " was read";
        } catch (const StrategyError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("方法：")) << e.what();
        }
    }
}

TEST(DecimalSteps, PlainWidthReadsFullWidthFormsAndKeepsTheRest) {
    struct Case {
        const char* typed;
        const char* plain;
    };
    const Case cases[] = {
        {"０１２３４５６７８９", "0123456789"}, {"！～", "!~"}, {"ａＺ", "aZ"},
        {"\xE3\x80\x80", " "},               {"、。元", "、.元"}, {"0.95", "0.95"},
        {"\xEF\xBC", "\xEF\xBC"},          // a cut-off sequence stays as it was
        {"\xEF\xBD\x9F", "\xEF\xBD\x9F"},  // U+FF5F is past the full-width ASCII forms
    };
    // Full-width ASCII forms and the ideographic space map to plain ASCII, and the ideographic
    // full stop maps to a point. The enumeration comma and every other character, including
    // cut-off sequences, pass through unchanged.
    for (const Case& c : cases) EXPECT_EQ(plainWidthText(c.typed), c.plain) << c.typed;
}

}  // namespace
}  // namespace bidsim::strategy
