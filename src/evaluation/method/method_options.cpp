/*
 * Builds, once, the fixed catalogue of method options, the word families for step kinds, trim
 * rules, statistic rules and operators, and the lookups and Chinese word lists that messages use.
 * Small builders fill a MethodOption for each kind. makeOptions lists the options grouped by
 * stage, and methodOptions keeps that list in a function-local static, so lookups hand out
 * pointers that stay valid. parameterOfOption turns an option into a MethodParameter.
 */
#include "evaluation/method/method_options.h"

namespace bidsim::evaluation {

namespace {

using K = ParameterKind;

// Sets no kind, so a number option keeps MethodOption's default kind.
MethodOption number(std::string_view name, double value, std::string_view caption, std::string_view unit,
                    bool shared) {
    MethodOption o;
    o.name = name;
    o.defaultValue = value;
    o.caption = caption;
    o.unit = unit;
    o.shared = shared;
    return o;
}

MethodOption words(std::string_view name, std::vector<OptionWord> list, std::string_view caption, bool shared) {
    MethodOption o;
    o.name = name;
    o.kind = K::Word;
    // A word option's default is index 0, its first word.
    o.defaultValue = 0;
    o.words = std::move(list);
    o.caption = caption;
    o.shared = shared;
    return o;
}

MethodOption table(std::string_view name, int columns, std::string_view caption, bool shared,
                   std::vector<std::vector<double>> rows) {
    MethodOption o;
    o.name = name;
    o.kind = K::Table;
    o.columns = columns;
    o.caption = caption;
    o.shared = shared;
    o.defaultTable = std::move(rows);
    return o;
}

// Takes the option by value and returns the copy with bounds set, so calls can be nested around a
// builder.
MethodOption ranged(MethodOption o, double low, double high) {
    o.low = low;
    o.high = high;
    return o;
}

std::vector<MethodOption> makeOptions() {
    constexpr bool shared = true, own = false;
    // The order here is the order every caller iterates, for example the name list that
    // wordOptionNamesText builds.
    return {
        // validity
        words("limitRule", {{"above", "高于限价无效"}, {"atOrAbove", "达到或高于限价无效"}}, "限价规则", shared),
        words("floor", {{"none", "不设低价下限"}, {"ratio", "低于限价的比例无效"}, {"warning", "低于成本警戒值无效"}},
              "低价下限", shared),
        number("floorRatio", 85, "低价下限比例", "%", shared),
        // trimming
        number("trimPercent", 20, "去高去低比例", "%", own),
        number("minCount", 7, "按比例去高去低的最少家数", "", own),
        words("tieAtCut", {{"keep", "同价者保留"}, {"drop", "同价者一并去掉"}}, "末位报价相同", own),
        table("table", 3, "去高去低家数表 [起始家数, 去高, 去低]", own, {}),
        number("t1", 13, "A系列下浮率界限t1", "%", own),
        // statistics
        number("bandLow", 0.9, "区间下限系数", "", own),
        number("bandHigh", 1.1, "区间上限系数", "", own),
        number("normRule", 0, "平均规则", "", own),
        number("K", 1, "下浮系数K", "", own),
        // score
        words("score", {{"two-slope", "高低两侧按比例扣分"}, {"curve", "按得分折点"}, {"ratio", "按基准价与报价之比"}},
              "得分曲线", shared),
        number("fullScore", 100, "满分", "分", shared),
        number("aboveDeduction", 1, "高于基准价每1%扣分", "分", shared),
        number("belowDeduction", 0.5, "低于基准价每1%扣分", "分", shared),
        number("maxAboveDeduction", kNoValue, "高于基准价最多扣分", "分", shared),
        number("maxBelowDeduction", kNoValue, "低于基准价最多扣分", "分", shared),
        table("points", 2, "得分折点 [偏差率, 得分]", shared, {{-10, 80}, {0, 100}, {5, 80}, {10, 65}}),
        number("leftSlope", 1, "折点左侧每1%得分变化", "分", shared),
        number("rightSlope", -2, "折点右侧每1%得分变化", "分", shared),
        number("minScore", 0, "最低得分", "分", shared),
        number("maxScore", kNoValue, "最高得分", "分", shared),
        words("percentStep", {{"linear", "不取整"}, {"ceil", "向上取整"}, {"floor", "向下取整"}}, "偏差率取整", shared),
        ranged(number("deviationDecimals", kNoValue, "偏差率保留小数位", "", shared), 0, 9),
        ranged(number("scoreDecimals", 2, "得分保留小数位", "", shared), 0, 9),
        words("awardRule", {{"highest-score", "商务标得分最高者中标"}, {"lowest-price", "有效标中最低价者中标"}},
              "定标规则", own),
        // award
        words("award", {{"score", "得分高者优先"}, {"lowest", "报价低者优先"}, {"closest", "最接近基准价者优先"}},
              "中标候选人排序", shared),
    };
}

// Joins the last pair with " 或 " and earlier pairs with separator: {"a","b","c"} with "、" gives
// "a、b 或 c". One word stands alone, and none gives empty text.
std::string joinWords(const std::vector<std::string_view>& words, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? std::string(" 或 ") : std::string(separator);
        text += words[i];
    }
    return text;
}

}  // namespace

const std::vector<MethodOption>& methodOptions() {
    // Built on first call; C++ makes this initialization happen once even across threads, and the
    // vector lives until program exit.
    static const std::vector<MethodOption> kOptions = makeOptions();
    return kOptions;
}

// A linear search returning the first option with that name, or nullptr.
const MethodOption* findMethodOption(std::string_view name) {
    for (const MethodOption& o : methodOptions())
        if (o.name == name) return &o;
    return nullptr;
}

// An unknown option or word returns the word itself, so the view may point into the caller's
// argument rather than the catalogue.
std::string_view optionWordCaption(std::string_view option, std::string_view word) {
    if (const MethodOption* o = findMethodOption(option))
        for (const OptionWord& w : o->words)
            if (w.word == word) return w.caption;
    return word;
}

MethodParameter parameterOfOption(const MethodOption& option) {
    MethodParameter p;
    p.name = option.name;
    p.caption = option.caption;
    p.unit = option.unit;
    p.kind = option.kind;
    // A table option's scalar default is set to 0; its rows travel in defaultTable.
    p.defaultValue = option.kind == K::Table ? 0 : option.defaultValue;
    p.defaultTable = option.defaultTable;
    p.low = option.low;
    p.high = option.high;
    for (const OptionWord& w : option.words) p.words.emplace_back(w.word);
    p.columns = option.columns;
    p.shared = option.shared;
    return p;
}

const std::vector<RuleWord>& stepKindWords() {
    // Each word maps to its enum value stored as an int, so every family shares the RuleWord type.
    static const std::vector<RuleWord> kWords = {
        {"validity", static_cast<int>(StepKind::Validity)}, {"trim", static_cast<int>(StepKind::Trim)},
        {"statistic", static_cast<int>(StepKind::Statistic)}, {"compose", static_cast<int>(StepKind::Compose)},
        {"score", static_cast<int>(StepKind::Score)},         {"award", static_cast<int>(StepKind::Award)}};
    return kWords;
}

const std::vector<RuleWord>& trimRuleWords() {
    static const std::vector<RuleWord> kWords = {{"count-table", static_cast<int>(TrimRule::CountTable)},
                                                 {"percent", static_cast<int>(TrimRule::Percent)},
                                                 {"window", static_cast<int>(TrimRule::Window)},
                                                 {"series", static_cast<int>(TrimRule::Series)}};
    return kWords;
}

const std::vector<RuleWord>& statisticRuleWords() {
    static const std::vector<RuleWord> kWords = {{"mean", static_cast<int>(StatisticRule::Mean)},
                                                 {"lowest", static_cast<int>(StatisticRule::Lowest)},
                                                 {"second-lowest", static_cast<int>(StatisticRule::SecondLowest)},
                                                 {"group-median", static_cast<int>(StatisticRule::GroupMedian)},
                                                 {"standard", static_cast<int>(StatisticRule::StandardRule)}};
    return kWords;
}

const std::vector<RuleWord>& operatorWords() {
    static const std::vector<RuleWord> kWords = {{"+", ExpressionOp::Add},      {"-", ExpressionOp::Subtract},
                                                 {"*", ExpressionOp::Multiply}, {"/", ExpressionOp::Divide},
                                                 {"min", ExpressionOp::Min},    {"max", ExpressionOp::Max}};
    return kWords;
}

// Returns nullptr for a word outside the family.
const RuleWord* findRuleWord(const std::vector<RuleWord>& family, std::string_view word) {
    for (const RuleWord& w : family)
        if (w.word == word) return &w;
    return nullptr;
}

std::string wordListText(const std::vector<RuleWord>& family, std::string_view separator) {
    std::vector<std::string_view> words;
    for (const RuleWord& w : family) words.push_back(w.word);
    return joinWords(words, separator);
}

std::string wordListText(const MethodOption& option) {
    std::vector<std::string_view> words;
    for (const OptionWord& w : option.words) words.push_back(w.word);
    return joinWords(words, "、");
}

// Lists only word options, joined by "、" throughout, with no final "或".
std::string wordOptionNamesText() {
    std::string text;
    for (const MethodOption& o : methodOptions()) {
        if (o.kind != K::Word) continue;
        if (!text.empty()) text += "、";
        text += o.name;
    }
    return text;
}

}  // namespace bidsim::evaluation
