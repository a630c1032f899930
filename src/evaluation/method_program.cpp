/*
 * Maps word-parameter names to their word lists, finds a parameter's position by name, and builds
 * a program's starting values with one number and one table per parameter, kept in parameter
 * order.
 */
#include "evaluation/method_program.h"

#include <map>

namespace bidsim::evaluation {

// Returns null for a name without a word list; otherwise the pointer refers to a static map and
// stays valid for the rest of the program.
const std::vector<std::string>* wordsOf(const std::string& parameterName) {
    // The order of each list is the order of its enumeration.
    static const std::map<std::string, std::vector<std::string>> kWords = {
        {"limitRule", {"above", "atOrAbove"}},
        {"floor", {"none", "ratio", "warning"}},
        {"tieAtCut", {"keep", "drop"}},
        {"score", {"two-slope", "curve", "ratio"}},
        {"percentStep", {"linear", "ceil", "floor"}},
        {"award", {"score", "lowest", "closest"}},
        {"awardRule", {"highest-score", "lowest-price"}},
    };
    const auto it = kWords.find(parameterName);
    return it == kWords.end() ? nullptr : &it->second;
}

// Searches in order, so with duplicate names the first one wins; -1 means the program has no such
// parameter.
int MethodProgram::parameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Entry i of numbers and of tables belongs to parameter i, the indexing that setMethodValue and
// methodValueText rely on.
MethodValues defaultValuesOf(const MethodProgram& program) {
    MethodValues values;
    for (const MethodParameter& p : program.parameters) {
        values.numbers.push_back(p.defaultValue);
        values.tables.push_back(p.defaultTable);
    }
    return values;
}

}  // namespace bidsim::evaluation
