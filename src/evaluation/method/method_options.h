#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// A word an option may take and what the user reads for it.
struct OptionWord {
    std::string_view word;
    std::string_view caption;
};

// One option a method's steps read, in one place: its name in method documents,
// its kind, its documented default, the words it takes (in the order of their
// enumeration), what a form shows for it and whether every method of decimal
// arithmetic offers it without declaring it. Adding an option is one row here
// and the step reader's line that reads it.
struct MethodOption {
    std::string_view name;
    ParameterKind kind = ParameterKind::Number;
    double defaultValue = kNoValue;  // a number or a word's index; NaN: none (an optional cap)
    std::vector<OptionWord> words;
    std::string_view caption;
    std::string_view unit;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool shared = false;
    std::vector<std::vector<double>> defaultTable;  // a table option's rows
    int columns = 0;                                // a table option's numbers per row
};

const std::vector<MethodOption>& methodOptions();
const MethodOption* findMethodOption(std::string_view name);

// The caption of a word of a word option; the word itself when it has none.
std::string_view optionWordCaption(std::string_view option, std::string_view word);

// The option as a parameter of a method that does not declare it.
MethodParameter parameterOfOption(const MethodOption& option);

// The words of a family of a method document, each with what it selects.
struct RuleWord {
    std::string_view word;
    int value;  // the enumeration value it selects (StepKind, TrimRule, StatisticRule, ExpressionOp::Code)
};
const std::vector<RuleWord>& stepKindWords();
const std::vector<RuleWord>& trimRuleWords();
const std::vector<RuleWord>& statisticRuleWords();
const std::vector<RuleWord>& operatorWords();
const RuleWord* findRuleWord(const std::vector<RuleWord>& family, std::string_view word);

// "a、b、c 或 d": the words of a family or of a word option, for messages.
std::string wordListText(const std::vector<RuleWord>& family, std::string_view separator = "、");
std::string wordListText(const MethodOption& option);
// The names of every word option, for messages.
std::string wordOptionNamesText();

}  // namespace bidsim::evaluation
