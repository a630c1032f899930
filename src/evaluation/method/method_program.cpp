/*
 * Provides lookups and defaults over a method program: the word lists of word parameters, built
 * once from the option table; a parameter's index by name; a program's starting values; and
 * whether its first validity step picks the warning floor.
 */
#include "evaluation/method/method_program.h"

#include <map>

#include "evaluation/method/method_options.h"

namespace bidsim::evaluation {

const std::vector<std::string>* wordsOf(const std::string& parameterName) {
    // Built on first use from methodOptions(), so a word's index here is its place in that
    // option's word list. An option with no words gets no entry, and looking it up gives nullptr.
    static const std::map<std::string, std::vector<std::string>> kWords = [] {
        std::map<std::string, std::vector<std::string>> words;
        for (const MethodOption& o : methodOptions())
            for (const OptionWord& w : o.words) words[std::string(o.name)].emplace_back(w.word);
        return words;
    }();
    const auto it = kWords.find(parameterName);
    return it == kWords.end() ? nullptr : &it->second;
}

int MethodProgram::parameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

MethodValues defaultValuesOf(const MethodProgram& program) {
    MethodValues values;
    for (const MethodParameter& p : program.parameters) {
        values.numbers.push_back(p.defaultValue);
        values.tables.push_back(p.defaultTable);
    }
    return values;
}

bool usesWarningFloor(const MethodProgram& program, const MethodValues& values) {
    for (const MethodStep& step : program.steps) {
        if (step.kind != StepKind::Validity) continue;
        const double floor =
            step.floor.slot < 0 ? step.floor.constant : values.numbers[static_cast<std::size_t>(step.floor.slot)];
        // Only the first validity step is looked at. A program without one gives false.
        return static_cast<FloorRule>(floor) == FloorRule::Warning;
    }
    return false;
}

}  // namespace bidsim::evaluation
