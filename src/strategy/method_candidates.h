#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_program.h"
#include "strategy/strategy_plan.h"

namespace bidsim::strategy {

// The candidates a user lists for parameter `index` of a method, read as the
// method reads a value: numbers in every form candidateTexts takes, words
// (for a word parameter) separated the same way. A text that is not such a
// list, or a value the method refuses, throws StrategyError naming `field`
// and the text; a table cannot be drawn.
MethodCandidates::Drawn drawnCandidates(const evaluation::MethodProgram& program,
                                        const evaluation::MethodValues& values, std::size_t index,
                                        std::string_view list, std::string_view field);

// A method the opening may use, with the values it runs with.
struct CandidateMethod {
    std::shared_ptr<const evaluation::MethodProgram> program;
    evaluation::MethodValues values;
    std::string document;  // a method that does not ship with the program: its text
    bool standard() const;
};

// The method an item of 评标办法候选 names, by id or by name: the project's
// own (`own`, with its values), the standard method with the project's
// `parameters`, or a method of `catalog` with its defaults. An item that
// names none throws StrategyInputError naming the field and the item.
CandidateMethod candidateMethodNamed(const std::string& item, const CandidateMethod& own,
                                     const evaluation::Parameters& parameters,
                                     const evaluation::MethodCatalog& catalog);

// NAME and its text, in the order given.
using NamedTexts = std::vector<std::pair<std::string, std::string>>;
// The name of the field a parameter's text was typed into, for the messages.
using ParameterField = std::function<std::string(const std::string& parameter)>;

// The methods a strategy tries, as an opening that draws one of `methods`:
// each NAME=VALUE of `settings` set on, and each candidate list NAME=LIST of
// `lists` drawn for, every method that has the parameter NAME. The standard
// method takes its candidates from the standard lists instead: a name only it
// has is refused, and a name another method shares leaves it alone. Empty
// for the standard method alone with nothing named (the standard run). A
// name no method has, a table listed, or a value a method refuses throws
// StrategyError naming the field.
std::vector<MethodCandidates> methodCandidatesOf(const std::vector<CandidateMethod>& methods,
                                                 const NamedTexts& settings, const ParameterField& settingField,
                                                 const NamedTexts& lists, const ParameterField& listField);

}  // namespace bidsim::strategy
