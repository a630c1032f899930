#include "cli/strategy_methods.h"

#include <algorithm>

#include "cli/method_choice.h"
#include "evaluation/method_values.h"
#include "evaluation/standard_method.h"
#include "strategy/method_candidates.h"

namespace bidsim::cli {

namespace {

std::vector<std::string> commaList(const std::string& option, const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty()) throw UsageError(option + " takes items separated by commas, not '" + text + "'");
        items.push_back(item);
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

bool hasParameter(const evaluation::MethodProgram& program, const std::string& name) {
    return program.parameterIndex(name) >= 0;
}

}  // namespace

std::vector<strategy::MethodCandidates> strategyMethodsOf(const Request& request, const evaluation::Project& project) {
    std::vector<ChosenMethod> chosen;
    if (request.method) {
        for (const std::string& item : commaList("--method", *request.method))
            chosen.push_back(chooseMethod(item, project));
    } else {
        chosen.push_back(chooseMethod(std::nullopt, project));
        if (chosen.front().standard() && (!request.settings.empty() || !request.candidates.empty()))
            throw UsageError("--set and --param go with --method; the standard run takes --k, --limit-reduction, ...");
    }
    const bool standardAlone = chosen.size() == 1 && chosen.front().standard();
    if (standardAlone && request.settings.empty() && request.candidates.empty()) return {};

    std::vector<strategy::MethodCandidates> methods;
    for (const ChosenMethod& method : chosen) methods.push_back({method.program, method.values, {}});
    const auto refuseOnStandard = [&](const std::string& option, const std::string& name) {
        for (const ChosenMethod& method : chosen)
            if (method.standard() && hasParameter(*method.program, name))
                throw UsageError(option + " " + name + ": the standard run takes its values from --k, --norm-rule, ...");
    };
    for (const auto& [name, value] : request.settings) {
        refuseOnStandard("--set", name);
        bool used = false;
        for (strategy::MethodCandidates& method : methods) {
            if (!hasParameter(*method.program, name)) continue;
            used = true;
            try {
                evaluation::setMethodValue(*method.program, method.values, name, value);
            } catch (const evaluation::MethodValueError& e) {
                throw UsageError("--set " + name + "=" + value + ": " + e.what());
            }
        }
        if (!used) throw UsageError("--set " + name + ": no chosen method has a parameter " + name);
    }
    for (const auto& [name, list] : request.candidates) {
        refuseOnStandard("--param", name);
        bool used = false;
        for (strategy::MethodCandidates& method : methods) {
            const int index = method.program->parameterIndex(name);
            if (index < 0) continue;
            const evaluation::MethodParameter& p = method.program->parameters[static_cast<std::size_t>(index)];
            if (p.kind == evaluation::ParameterKind::Table)
                throw UsageError("--param " + name + ": a table is set with --set, not drawn");
            used = true;
            strategy::MethodCandidates::Drawn drawn = strategy::drawnCandidates(
                *method.program, method.values, static_cast<std::size_t>(index), list, "--param " + name);
            method.drawn.push_back(std::move(drawn));
        }
        if (!used) throw UsageError("--param " + name + ": no chosen method has a parameter " + name);
    }
    return methods;
}

}  // namespace bidsim::cli
