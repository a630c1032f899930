#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "strategy/strategy_plan.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

// The inputs of a strategy a user types, by the field they are typed into.
enum class InputField {
    QuoteFrom,
    QuoteTo,
    QuoteStep,
    KFactors,
    LimitReductions,
    WarningReductions,
    WarningRules,
    BasePriceRules,
    Methods,
    Spread,
    Draws,
    Seed,
};

// The caption a field has on the page 报价策略分析, which every message about
// its text names: "报价从", "K值候选", "对手报价浮动(%)", ...
std::string fieldCaption(InputField field);

// A text of one field that cannot be read; what() names the field and the text.
class StrategyInputError : public StrategyError {
public:
    StrategyInputError(InputField field, const std::string& what) : StrategyError(what), field_(field) {}
    InputField field() const { return field_; }

private:
    InputField field_;
};

// The strategy's inputs as typed, on the page or on the command line. An
// empty list stands for the project's own value, an empty spread for none,
// empty draws and seed for the defaults.
struct StrategyInputs {
    std::string quoteFrom, quoteTo, quoteStep;  // in 元
    // The standard method's candidate lists.
    std::string kFactors, limitReductions, warningReductions, warningRules, basePriceRules;
    // 评标办法候选: the methods the opening draws from, by id or name; empty: the project's own.
    std::string methods;
    // Another method's drawn parameters: NAME and its candidate list.
    std::vector<std::pair<std::string, std::string>> parameterLists;
    std::string spread;  // ± per cent
    std::string draws;
    std::string seed;
    bool operator==(const StrategyInputs&) const = default;
};

// Each reader below throws StrategyInputError naming the field and the text.

// The quotes from 报价从 to 报价到 by 报价步长.
std::vector<long long> quotesOf(const StrategyInputs& inputs);
// The standard method's candidate lists; an empty text gives an empty list.
CandidateLists candidateListsOf(const StrategyInputs& inputs);
// The items of 评标办法候选, separated by commas or "、"; none when it is empty.
std::vector<std::string> methodItemsOf(const StrategyInputs& inputs);
// The rivals' spread with its draws and seed; none when the spread is empty.
std::optional<Spread> spreadOf(const StrategyInputs& inputs);

// One field's text: a per cent from 0 to 100, a count of draws from 1 to
// kMaxScenarios, a seed from 0 to 2^64 − 1. Full-width forms read as plain.
double spreadPercentOf(std::string_view text);
std::uint64_t drawCountOf(std::string_view text);
std::uint64_t seedOf(std::string_view text);

// The request for our bid `row` without its methods: quotes, the standard
// lists and the spread.
StrategyRequest strategyRequestOf(const StrategyInputs& inputs, int row);

}  // namespace bidsim::strategy
