#include "strategy/method_candidates.h"

#include "evaluation/method_values.h"
#include "strategy/decimal_steps.h"
#include "strategy/strategy_types.h"

namespace bidsim::strategy {

MethodCandidates::Drawn drawnCandidates(const evaluation::MethodProgram& program,
                                        const evaluation::MethodValues& values, std::size_t index,
                                        std::string_view list, std::string_view field) {
    const evaluation::MethodParameter& p = program.parameters.at(index);
    if (p.kind == evaluation::ParameterKind::Table)
        throw StrategyError(std::string(field) + "：表格参数不能作为候选值抽取");
    const std::vector<std::string> texts = p.kind == evaluation::ParameterKind::Word ? wordCandidates(list, field)
                                                                                     : candidateTexts(list, field);
    MethodCandidates::Drawn drawn{index, {}};
    evaluation::MethodValues scratch = values;
    for (const std::string& text : texts) {
        try {
            evaluation::setMethodValue(program, scratch, p.name, text);
        } catch (const evaluation::MethodValueError& e) {
            throw StrategyError(std::string(field) + "：不能取“" + text + "”（" + e.what() + "）");
        }
        drawn.values.push_back(scratch.numbers[index]);
    }
    return drawn;
}

}  // namespace bidsim::strategy
