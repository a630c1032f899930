/*
 * Builds the methods a strategy tries from the names, settings and candidate lists a user types.
 * candidateMethodNamed resolves each named method with its starting values. methodCandidatesOf
 * copies those, applies every NAME=VALUE setting and then draws every NAME=LIST through
 * drawnCandidates. drawnCandidates checks each candidate by setting it on a copy of the values.
 * Settings run before lists, so candidates are checked against values that already carry the
 * settings.
 */
#include "strategy/method_candidates.h"

#include "evaluation/method/method_values.h"
#include "evaluation/project_method.h"
#include "evaluation/method/standard_method.h"
#include "strategy/decimal_steps.h"
#include "strategy/strategy_inputs.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

MethodCandidates::Drawn drawnCandidates(const evaluation::MethodProgram& program,
                                        const evaluation::MethodValues& values, std::size_t index,
                                        std::string_view list, std::string_view field) {
    // at() throws std::out_of_range for an index past the parameters.
    const evaluation::MethodParameter& p = program.parameters.at(index);
    if (p.kind == evaluation::ParameterKind::Table)
        throw StrategyError(std::string(field) + "：表格参数不能作为候选值抽取");
    const std::vector<std::string> texts = p.kind == evaluation::ParameterKind::Word ? wordCandidates(list, field)
                                                                                     : candidateTexts(list, field);
    MethodCandidates::Drawn drawn{index, {}};
    // Works on a scratch copy, so the method itself parses and range-checks each candidate while
    // the caller's values stay as they were. The parsed number is read back from slot `index`.
    evaluation::MethodValues scratch = values;
    for (const std::string& text : texts) {
        try {
            evaluation::setMethodValue(program, scratch, p.name, text);
        } catch (const evaluation::MethodValueRangeError& e) {
            // Range refusals become StrategyRangeError and other value errors StrategyError, so
            // callers can tell the two apart.
            throw StrategyRangeError(std::string(field) + "：不能取“" + text + "”（" + e.what() + "）");
        } catch (const evaluation::MethodValueError& e) {
            throw StrategyError(std::string(field) + "：不能取“" + text + "”（" + e.what() + "）");
        }
        drawn.values.push_back(scratch.numbers[index]);
    }
    return drawn;
}

// Compares addresses with the standardMethod() object, so only that very program counts as
// standard.
bool CandidateMethod::standard() const { return program.get() == &evaluation::standardMethod(); }

CandidateMethod candidateMethodNamed(const std::string& item, const CandidateMethod& own,
                                     const evaluation::Parameters& parameters,
                                     const evaluation::MethodCatalog& catalog) {
    // The project's own method is matched first, by id or by name, and keeps the project's values.
    if (item == own.program->id || item == own.program->name) return own;
    const evaluation::MethodEntry* entry = catalog.find(item);
    // When catalog.find finds nothing, the first catalog entry whose program name equals the item
    // is taken.
    for (std::size_t i = 0; entry == nullptr && i < catalog.methods.size(); ++i)
        if (catalog.methods[i].program->name == item) entry = &catalog.methods[i];
    if (entry == nullptr) {
        throw StrategyInputError(InputField::Methods,
                                 fieldCaption(InputField::Methods) + "：没有评标办法“" + item + "”");
    }
    // The standard method takes its values from the project's parameters rather than from
    // defaults, and it has no document.
    if (entry->program->id == evaluation::kStandardMethodId) {
        const evaluation::ResolvedMethod standard = evaluation::standardResolvedMethod();
        return {standard.program, evaluation::standardValuesOf(parameters), {}};
    }
    return {entry->program, evaluation::defaultValuesOf(*entry->program), entry->document};
}

std::vector<MethodCandidates> methodCandidatesOf(const std::vector<CandidateMethod>& methods,
                                                 const NamedTexts& settings, const ParameterField& settingField,
                                                 const NamedTexts& lists, const ParameterField& listField) {
    const bool standardAlone = methods.size() == 1 && methods.front().standard();
    if (methods.empty() || (standardAlone && settings.empty() && lists.empty())) return {};

    std::vector<MethodCandidates> out;
    for (const CandidateMethod& method : methods) out.push_back({method.program, method.values, {}});
    // Calls `use` on every method but the standard one that has parameter `name`, with its index.
    const auto forEachHaving = [&](const std::string& name, const std::string& field, const auto& use) {
        bool used = false;
        bool standardHasIt = false;
        for (MethodCandidates& method : out) {
            const int index = method.program->parameterIndex(name);
            if (index < 0) continue;
            if (method.program.get() == &evaluation::standardMethod()) {
                standardHasIt = true;
                continue;
            }
            used = true;
            use(method, static_cast<std::size_t>(index));
        }
        // At least one non-standard method must take each name. The error tells a name only the
        // standard method has apart from one that no method has.
        if (used) return;
        if (standardHasIt) throw StrategyError(field + "：标准评标办法的参数在K值候选、评标基准价计算方法候选等栏中给出");
        throw StrategyError(field + "：候选评标办法都没有参数“" + name + "”");
    };
    // Plain names for the pair's parts: a lambda may not capture a structured binding in clang 14.
    for (const auto& setting : settings) {
        const std::string& name = setting.first;
        const std::string& value = setting.second;
        const std::string field = settingField(name);
        forEachHaving(name, field, [&](MethodCandidates& method, std::size_t) {
            try {
                // Settings are written straight into the method's values, so later lists and each
                // scenario's copy start from them.
                evaluation::setMethodValue(*method.program, method.values, name, value);
            } catch (const evaluation::MethodValueError& e) {
                throw StrategyError(field + "：不能取“" + value + "”（" + e.what() + "）");
            }
        });
    }
    for (const auto& drawn : lists) {
        const std::string& name = drawn.first;
        const std::string& list = drawn.second;
        const std::string field = listField(name);
        forEachHaving(name, field, [&](MethodCandidates& method, std::size_t index) {
            // Adds one Drawn per list, in the order the lists are given; the standard method never
            // gets one.
            method.drawn.push_back(drawnCandidates(*method.program, method.values, index, list, field));
        });
    }
    return out;
}

}  // namespace bidsim::strategy
