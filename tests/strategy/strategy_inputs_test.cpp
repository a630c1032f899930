// The strategy's inputs as typed on the page or the command line, read by
// one reader: every field's forms, and refusals that name the field and the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/strategy_inputs.h"

using namespace bidsim::strategy;

namespace {

// Sets only the three quote fields; every other field keeps its default.
StrategyInputs quotes(const char* from, const char* to, const char* step) {
    StrategyInputs inputs;
    inputs.quoteFrom = from;
    inputs.quoteTo = to;
    inputs.quoteStep = step;
    return inputs;
}

TEST(StrategyInputs, ReadsQuotesListsAndSpreadAsTyped) {
    // Quotes run inclusively from 900000 to 900010 yuan by 5, held as fen: 90,000,000, 90,000,500
    // and 90,001,000. Spaces are trimmed, and full-width digits read as plain ones.
    StrategyInputs inputs = quotes(" 900000 ", "９０００１０", "5");
    inputs.kFactors = "0.95:0.97:0.01";
    inputs.limitReductions = "";
    inputs.warningReductions = "5、6";
    inputs.warningRules = "０，4";
    inputs.basePriceRules = "  ";
    inputs.spread = "２.５";
    inputs.draws = "300";
    // The largest 64-bit unsigned value, read without loss.
    inputs.seed = "18446744073709551615";
    // The row number passed in comes back as the request's row.
    const StrategyRequest request = strategyRequestOf(inputs, 4);
    EXPECT_EQ(request.row, 4);
    EXPECT_EQ(request.quotesFen, (std::vector<long long>{90'000'000, 90'000'500, 90'001'000}));
    EXPECT_EQ(request.candidates.kFactor, (std::vector<std::string>{"0.95", "0.96", "0.97"}));
    EXPECT_TRUE(request.candidates.limitReduction.empty());  // the project's own
    EXPECT_EQ(request.candidates.warningReduction, (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(request.candidates.warningRule, (std::vector<int>{0, 4}));
    // Text of blanks only reads like empty text.
    EXPECT_TRUE(request.candidates.basePriceRule.empty());
    ASSERT_TRUE(request.spread.has_value());
    EXPECT_EQ(request.spread->percent, 2.5);
    EXPECT_EQ(request.spread->draws, 300u);
    EXPECT_EQ(request.spread->seed, 18446744073709551615ULL);

    // Without a spread the draws and the seed are not read; without them the defaults hold.
    inputs.spread = "";
    inputs.draws = "x";
    EXPECT_FALSE(spreadOf(inputs).has_value());
    inputs.spread = "0";
    inputs.draws = "";
    inputs.seed = "";
    EXPECT_EQ(spreadOf(inputs)->draws, kDefaultDraws);
    EXPECT_EQ(spreadOf(inputs)->seed, 0u);
}

// Commas and the enumeration comma separate items. Each item is trimmed, but the spaces and
// slashes inside it stay, and no methods typed gives no items.
TEST(StrategyInputs, MethodItemsAreSeparatedByCommas) {
    StrategyInputs inputs;
    EXPECT_TRUE(methodItemsOf(inputs).empty());
    inputs.methods = " group-median, 最低价法、my methods/a b.json ";
    EXPECT_EQ(methodItemsOf(inputs), (std::vector<std::string>{"group-median", "最低价法", "my methods/a b.json"}));
}

// Each case spoils one field, reached through a pointer to member, in inputs that are otherwise
// valid. The spread is set so that the draws and the seed are read too. Either call may throw, and
// the refusal must carry the field and contain the expected text.
TEST(StrategyInputs, RefusalsNameTheFieldAndTheText) {
    struct Case {
        InputField field;
        std::string StrategyInputs::*text;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {InputField::QuoteFrom, &StrategyInputs::quoteFrom, "9O0000", "报价从：“9O0000”不是以元为单位"},
        {InputField::QuoteTo, &StrategyInputs::quoteTo, "", "报价到：“”不是以元为单位"},
        {InputField::QuoteStep, &StrategyInputs::quoteStep, "0", "报价的步长必须大于0"},
        {InputField::KFactors, &StrategyInputs::kFactors, "0.95;x", "K值候选：“x”不是数值"},
        {InputField::LimitReductions, &StrategyInputs::limitReductions, "3%", "最高限价下浮率候选(%)：“3%”"},
        {InputField::WarningReductions, &StrategyInputs::warningReductions, "abc", "成本警戒值下浮率候选(%)：“abc”"},
        {InputField::WarningRules, &StrategyInputs::warningRules, "6", "成本警戒值计算方法候选："},
        {InputField::BasePriceRules, &StrategyInputs::basePriceRules, "0,a", "评标基准价计算方法候选：“a”"},
        {InputField::Methods, &StrategyInputs::methods, "lowest,,limit-draw", "评标办法候选：“lowest,,limit-draw”中有空项"},
        {InputField::Spread, &StrategyInputs::spread, "101", "对手报价浮动(%)：“101”不是0到100之间的百分数"},
        {InputField::Spread, &StrategyInputs::spread, "abc", "对手报价浮动(%)：“abc”"},
        {InputField::Draws, &StrategyInputs::draws, "0", "抽样次数：“0”不是1到1000000之间的整数"},
        {InputField::Seed, &StrategyInputs::seed, "-1", "随机种子：“-1”"},
    };
    for (const Case& c : cases) {
        StrategyInputs inputs = quotes("900000", "900010", "5");
        inputs.spread = "3";
        inputs.*c.text = c.typed;
        try {
            strategyRequestOf(inputs, 1);
            methodItemsOf(inputs);
            ADD_FAILURE() << c.typed << " was taken";
        } catch (const StrategyInputError& e) {
            EXPECT_EQ(e.field(), c.field) << c.typed;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
