/*
 * Turns the strategy's --method, --set and --param options into the method candidates a strategy
 * tries, then refuses any option that no chosen method reads. Each --method item is either a
 * method file, chosen as evaluate's --method does, or a name resolved against the project's own
 * method and the method catalog. The catalog is loaded at most once, and only when a name needs
 * it. Without --method the project's own method is the single choice, and a standard own method
 * combined with --set or --param is a usage error.
 */
#include "cli/strategy_methods.h"

#include <algorithm>
#include <optional>

#include "cli/method_choice.h"
#include "evaluation/method/method_reads.h"
#include "evaluation/method/standard_method.h"
#include "storage/method_folders.h"
#include "strategy/method_candidates.h"
#include "strategy/strategy_inputs.h"

namespace bidsim::cli {

namespace {

// Whether `read` holds for the method's values or for them with one drawn
// parameter at one of its candidates. The draws that switch values on and
// off (floor, score) act on different values, so one at a time is enough.
template <typename Read>
bool underSomeDraw(const strategy::MethodCandidates& method, const Read& read) {
    if (read(method.values)) return true;
    for (const strategy::MethodCandidates::Drawn& drawn : method.drawn) {
        // A fresh copy for each drawn parameter: trying its values overwrites only its own slot,
        // so no two draws are ever combined.
        evaluation::MethodValues values = method.values;
        for (double value : drawn.values) {
            values.numbers[drawn.parameter] = value;
            if (read(values)) return true;
        }
    }
    return false;
}

// An option or a NAME of --set or --param that no method of the strategy
// reads only multiplies the scenarios: refused, naming it.
void refuseUnusedOptions(const Request& request, const std::vector<strategy::CandidateMethod>& chosen,
                         const std::vector<strategy::MethodCandidates>& methods) {
    // With a standard method among the chosen, the standard options --k, --norm-rule, --award and
    // the warning lists are all kept, and only the named options are checked.
    const bool standard = std::any_of(chosen.begin(), chosen.end(), [](const auto& m) { return m.standard(); });
    const auto named = [&](const std::vector<std::pair<std::string, std::string>>& assignments, const char* option) {
        for (const auto& [name, value] : assignments) {
            std::string reason;
            for (const strategy::MethodCandidates& method : methods) {
                const int index = method.program->parameterIndex(name);
                // Methods without the name are passed over. So is the standard method, whose
                // values come from its own options.
                if (index < 0 || method.program.get() == &evaluation::standardMethod()) continue;
                const bool read = underSomeDraw(method, [&](const evaluation::MethodValues& values) {
                    return evaluation::methodReads(*method.program, values).parameters[static_cast<std::size_t>(index)] != 0;
                });
                // One method reading the name under some draw is enough to keep the option. The
                // search stops and any reason taken from an earlier method is dropped.
                if (read) {
                    reason.clear();
                    break;
                }
                // The first method that has the name but never reads it supplies the reason shown,
                // as in "--set K=0.9: reason".
                if (reason.empty()) reason = unreadReason(*method.program, method.values, name);
            }
            // A name that no method has leaves the reason empty, so it is not refused here.
            if (!reason.empty()) throw UsageError(std::string(option) + " " + name + "=" + value + ": " + reason);
        }
    };
    named(request.settings, "--set");
    named(request.candidates, "--param");
    if (standard) return;

    const strategy::StrategyInputs& inputs = request.strategy.inputs;
    const auto refuse = [&](const std::string& text, const char* option, const char* what) {
        if (!text.empty())
            throw UsageError(std::string(option) + "：本次分析的评标办法都不用标准评标办法的" + what);
    };
    refuse(inputs.kFactors, "--k", "K值");
    refuse(inputs.basePriceRules, "--norm-rule", "评标基准价计算方法");
    if (request.strategy.awardRule)
        throw UsageError("--award：本次分析的评标办法都不用标准评标办法的中标原则");
    // Whether some method, under its values or any single draw, takes the cost warning value as a
    // floor. If one does, the warning options matter and are kept.
    const bool warningRead = std::any_of(methods.begin(), methods.end(), [](const strategy::MethodCandidates& m) {
        return underSomeDraw(m, [&](const evaluation::MethodValues& values) {
            return evaluation::usesWarningFloor(*m.program, values);
        });
    });
    if (warningRead) return;
    refuse(inputs.warningReductions, "--warning-reduction", "成本预警值（没有评标办法以它为下限）");
    refuse(inputs.warningRules, "--cost-rule", "成本预警值（没有评标办法以它为下限）");
}

}  // namespace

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
            throw UsageError("--set 和 --param 要与 --method 一起给出；标准评标办法的值用 --k、--limit-reduction 等选项给出");
    }
    const strategy::CandidateMethod own{project.methodProgram(), project.methodChoice().values, project.method().document};
    std::optional<evaluation::MethodCatalog> catalog;
    for (const std::string& item : items) {
        if (namesMethodFile(item)) {
            chosen.push_back(chooseMethod(item, project));
            continue;
        }
        // Loaded on the first item that is not a method file and reused for the rest.
        if (!catalog) catalog = storage::loadMethodCatalog();
        try {
            chosen.push_back(strategy::candidateMethodNamed(item, own, project.parameters(), *catalog));
        } catch (const strategy::StrategyInputError& e) {
            throw UsageError(optionMessage(e) + "（bidsim-cli methods 列出所有评标办法）");
        }
    }
    // The two label callbacks give methodCandidatesOf the option text to name in its errors, such
    // as "--set K" or "--param K".
    std::vector<strategy::MethodCandidates> methods = strategy::methodCandidatesOf(
        chosen, request.settings, [](const std::string& name) { return "--set " + name; }, request.candidates,
        [](const std::string& name) { return "--param " + name; });
    // Runs after the candidates exist, because the check reads their drawn values.
    refuseUnusedOptions(request, chosen, methods);
    return methods;
}

}  // namespace bidsim::cli
