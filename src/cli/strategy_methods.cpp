#include "cli/strategy_methods.h"

#include <optional>

#include "cli/method_choice.h"
#include "storage/method_folders.h"
#include "strategy/method_candidates.h"
#include "strategy/strategy_inputs.h"

namespace bidsim::cli {

std::vector<strategy::MethodCandidates> strategyMethodsOf(const Request& request, const evaluation::Project& project) {
    std::vector<std::string> items;
    try {
        items = strategy::methodItemsOf(request.strategy.inputs);
    } catch (const strategy::StrategyInputError& e) {
        throw UsageError(optionMessage(e));
    }
    std::vector<strategy::CandidateMethod> chosen;
    if (items.empty()) {
        chosen.push_back(chooseMethod(std::nullopt, project));
        if (chosen.front().standard() && (!request.settings.empty() || !request.candidates.empty()))
            throw UsageError("--set and --param go with --method; the standard run takes --k, --limit-reduction, ...");
    }
    const strategy::CandidateMethod own{project.methodProgram(), project.methodChoice().values, project.method().document};
    std::optional<evaluation::MethodCatalog> catalog;
    for (const std::string& item : items) {
        if (namesMethodFile(item)) {
            chosen.push_back(chooseMethod(item, project));
            continue;
        }
        if (!catalog) catalog = storage::loadMethodCatalog();
        try {
            chosen.push_back(strategy::candidateMethodNamed(item, own, project.parameters(), *catalog));
        } catch (const strategy::StrategyInputError& e) {
            throw UsageError(optionMessage(e) + " (bidsim-cli methods lists them)");
        }
    }
    return strategy::methodCandidatesOf(
        chosen, request.settings, [](const std::string& name) { return "--set " + name; }, request.candidates,
        [](const std::string& name) { return "--param " + name; });
}

}  // namespace bidsim::cli
