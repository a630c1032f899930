/*
 * Reads the strategy form's typed texts into a StrategyRequest. Each field is first made plain,
 * with full-width forms converted and outer blanks trimmed, then parsed by its own reader. Any
 * refusal is rethrown as a StrategyInputError that carries the field and a message led by its
 * caption. strategyRequestOf reads the quotes, then the candidate lists, then the spread, so the
 * first faulty field in that order is the one reported.
 */
#include "strategy/strategy_inputs.h"

#include <charconv>
#include <system_error>

#include "strategy/decimal_steps.h"
#include "strategy/typed_text.h"
#include "port/charconv.h"

namespace bidsim::strategy {

namespace {

// The text as it is read: full-width forms plain, blanks around it gone.
std::string plainText(std::string_view typed) {
    const std::string plain = plainWidthText(typed);
    // Blank-only text becomes empty, which the readers below take as an unfilled field.
    const std::size_t first = plain.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    return plain.substr(first, plain.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// An amount in 元; a refusal names the field.
long long amountOf(InputField field, const std::string& text) {
    try {
        return fenOf(plainText(text));
    } catch (const StrategyError& e) {
        // fenOf's own refusal text is kept after the caption, so the message names both the field
        // and the reason.
        throw StrategyInputError(field, fieldCaption(field) + "：" + e.what());
    }
}

template <typename T>
std::vector<T> listOf(InputField field, const std::string& text,
                      std::vector<T> (*read)(std::string_view, std::string_view)) {
    const std::string plain = plainText(text);
    // An empty field gives an empty list rather than an error.
    if (plain.empty()) return {};
    // The list readers start their messages with the field's name themselves.
    try {
        return read(plain, fieldCaption(field));
    } catch (const StrategyError& e) {
        throw StrategyInputError(field, e.what());
    }
}

std::uint64_t wholeNumberOf(InputField field, std::string_view typed, std::uint64_t low, std::uint64_t high,
                            const std::string& expected) {
    const std::string text = plainText(typed);
    std::uint64_t number = 0;
    // The whole text must be consumed, so trailing characters or a decimal point are refused, as
    // are numbers outside [low, high]. The message quotes the text as typed, before it was made
    // plain.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        throw StrategyInputError(field, fieldCaption(field) + "：“" + std::string(typed) + "”不是" + expected);
    return number;
}

}  // namespace

std::string fieldCaption(InputField field) {
    switch (field) {
    case InputField::QuoteFrom: return "报价从";
    case InputField::QuoteTo: return "报价到";
    case InputField::QuoteStep: return "报价步长";
    case InputField::KFactors: return "K值候选";
    case InputField::LimitReductions: return "最高限价下浮率候选(%)";
    case InputField::WarningReductions: return "成本警戒值下浮率候选(%)";
    case InputField::WarningRules: return "成本警戒值计算方法候选";
    case InputField::BasePriceRules: return "评标基准价计算方法候选";
    case InputField::Methods: return "评标办法候选";
    case InputField::Spread: return "对手报价浮动(%)";
    case InputField::Draws: return "抽样次数";
    case InputField::Seed: return "随机种子";
    }
    // Reached only for a value outside the listed fields, which gets an empty caption.
    return {};
}

std::vector<long long> quotesOf(const StrategyInputs& inputs) {
    // All three amounts are read first. Any refusal from quoteSteps is then filed under the step
    // field, whichever amount caused it.
    const long long from = amountOf(InputField::QuoteFrom, inputs.quoteFrom);
    const long long to = amountOf(InputField::QuoteTo, inputs.quoteTo);
    const long long step = amountOf(InputField::QuoteStep, inputs.quoteStep);
    try {
        return quoteSteps(from, to, step);
    } catch (const StrategyError& e) {
        throw StrategyInputError(InputField::QuoteStep, e.what());  // it names the quotes itself
    }
}

CandidateLists candidateListsOf(const StrategyInputs& inputs) {
    CandidateLists lists;
    lists.kFactor = listOf(InputField::KFactors, inputs.kFactors, &candidateTexts);
    lists.limitReduction = listOf(InputField::LimitReductions, inputs.limitReductions, &candidateTexts);
    lists.warningReduction = listOf(InputField::WarningReductions, inputs.warningReductions, &candidateTexts);
    // The two rule lists use ruleCandidates and the three numeric lists candidateTexts; each list
    // stays empty when its field is blank.
    lists.warningRule = listOf(InputField::WarningRules, inputs.warningRules, &ruleCandidates);
    lists.basePriceRule = listOf(InputField::BasePriceRules, inputs.basePriceRules, &ruleCandidates);
    return lists;
}

std::vector<std::string> methodItemsOf(const StrategyInputs& inputs) {
    const std::string text = plainText(inputs.methods);
    std::vector<std::string> items;
    if (text.empty()) return items;
    // Commas and the enumeration comma only: a method file's name may hold blanks.
    constexpr std::string_view kEnumerationComma = "\xE3\x80\x81";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(',', start);
        const std::size_t enumeration = text.find(kEnumerationComma, start);
        std::size_t skip = 1;
        // Splits at whichever separator comes first. When neither is found, both finds give npos
        // and the last item runs to the end; for example "A、B,C" gives A, B and C.
        if (enumeration < end) {
            end = enumeration;
            skip = kEnumerationComma.size();
        }
        const std::string item = plainText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Each item is trimmed again, and a blank item, as in "A,,B" or a trailing comma, refuses
        // the whole field.
        if (item.empty()) {
            throw StrategyInputError(InputField::Methods, fieldCaption(InputField::Methods) + "：“" + inputs.methods +
                                                              "”中有空项；各评标办法之间用一个逗号分隔");
        }
        items.push_back(item);
        if (end == std::string::npos) return items;
        start = end + skip;
    }
}

double spreadPercentOf(std::string_view typed) {
    const std::string text = plainText(typed);
    double percent = 0;
    const auto [end, error] = port::from_chars(text.data(), text.data() + text.size(), percent);
    // The negated range test also refuses NaN; 0 and 100 are both accepted.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(percent >= 0 && percent <= 100)) {
        throw StrategyInputError(InputField::Spread, fieldCaption(InputField::Spread) + "：“" + std::string(typed) +
                                                         "”不是0到100之间的百分数");
    }
    return percent;
}

std::uint64_t drawCountOf(std::string_view text) {
    // A draw count is refused below 1 and above kMaxScenarios.
    return wholeNumberOf(InputField::Draws, text, 1, kMaxScenarios,
                         "1到" + std::to_string(kMaxScenarios) + "之间的整数");
}

std::uint64_t seedOf(std::string_view text) {
    // Any 64-bit unsigned value, 0 included, is accepted as a seed.
    return wholeNumberOf(InputField::Seed, text, 0, UINT64_MAX, "0到18446744073709551615之间的整数");
}

std::optional<Spread> spreadOf(const StrategyInputs& inputs) {
    // A blank spread means no sampling at all. The draws and seed fields are then never read, so
    // text in them goes unchecked.
    if (plainText(inputs.spread).empty()) return std::nullopt;
    Spread spread;
    spread.percent = spreadPercentOf(inputs.spread);
    // A blank draws or seed field leaves Spread's own default in place.
    if (!plainText(inputs.draws).empty()) spread.draws = drawCountOf(inputs.draws);
    if (!plainText(inputs.seed).empty()) spread.seed = seedOf(inputs.seed);
    return spread;
}

StrategyRequest strategyRequestOf(const StrategyInputs& inputs, int row) {
    StrategyRequest request;
    request.row = row;
    request.quotesFen = quotesOf(inputs);
    request.candidates = candidateListsOf(inputs);
    request.spread = spreadOf(inputs);
    return request;
}

}  // namespace bidsim::strategy
