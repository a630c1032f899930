/*
 * Resolves which method a run uses and checks --set values against it. chooseMethod starts from
 * the project's own method and either keeps it, looks up an id or name in the catalog, or reads a
 * method file. applySettings then writes each --set value, and refuseUnreadSettings uses
 * unreadReason to reject values that the method's steps leave unread. Errors from the evaluation
 * and strategy layers are thrown again as UsageError or FileError.
 */
#include "cli/method_choice.h"

#include <cmath>

#include "cli/arguments.h"
#include "cli/cli_error.h"
#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_reads.h"
#include "evaluation/method/method_values.h"
#include "evaluation/text/numbers.h"
#include "evaluation/method/standard_method.h"
#include "storage/method_folders.h"

namespace bidsim::cli {

evaluation::ProjectMethod ChosenMethod::projectMethod() const {
    return evaluation::projectMethodOf(*program, values, document);
}

bool namesMethodFile(const std::string& method) {
    // "m.json" and "dir/m" count as files; anything else is treated as an id or name.
    return method.ends_with(".json") || method.find('/') != std::string::npos;
}

ChosenMethod chooseMethod(const std::optional<std::string>& method, const evaluation::Project& project) {
    ChosenMethod chosen;
    // The project's own program, values and method text. They are the result when no method is
    // given and the starting point for a lookup by name.
    const strategy::CandidateMethod own{project.methodProgram(), project.methodChoice().values, project.method().document};
    if (!method) {
        // Only the CandidateMethod base is assigned, because ChosenMethod adds methods but no
        // data.
        static_cast<strategy::CandidateMethod&>(chosen) = own;
        return chosen;
    }
    if (!namesMethodFile(*method)) {
        try {
            static_cast<strategy::CandidateMethod&>(chosen) =
                strategy::candidateMethodNamed(*method, own, project.parameters(), storage::loadMethodCatalog());
        } catch (const strategy::StrategyInputError&) {
            throw UsageError("没有评标办法“" + *method + "”（bidsim-cli methods 列出所有评标办法）");
        }
        return chosen;
    }
    try {
        // The text is kept in document so it can be saved with a project, and the program is
        // parsed from that same text.
        chosen.document = evaluation::readMethodText(*method);
        chosen.program =
            std::make_shared<const evaluation::MethodProgram>(evaluation::readMethodDocument(chosen.document, *method));
    } catch (const evaluation::MethodFileError& e) {
        throw FileError(e.what());
    }
    // A method read from a file always starts from its own defaults, never from the project's
    // values.
    chosen.values = evaluation::defaultValuesOf(*chosen.program);
    return chosen;
}

void applySettings(ChosenMethod& method, const std::vector<std::pair<std::string, std::string>>& settings) {
    for (const auto& [name, value] : settings) {
        try {
            // The first bad setting stops the loop with a UsageError quoting it. Settings before
            // it have already changed method.values.
            evaluation::setMethodValue(*method.program, method.values, name, value);
        } catch (const evaluation::MethodValueError& e) {
            throw UsageError(std::string("--set ") + name + "=" + value + ": " + e.what());
        }
    }
}

std::string unreadReason(const evaluation::MethodProgram& program, const evaluation::MethodValues& values,
                         const std::string& name) {
    const int index = program.parameterIndex(name);
    // A negative index means the program has no parameter with this name.
    if (index < 0) return "评标办法 " + program.id + " 没有参数 " + name;
    const evaluation::MethodReads reads = evaluation::methodReads(program, values);
    const auto i = static_cast<std::size_t>(index);
    // An empty string means a step reads the parameter.
    if (reads.parameters[i]) return {};
    const std::string head = "评标办法 " + program.id + " 不用参数 " + name;
    // When a step fixes the option, the message gives the fixed value. A word option maps its
    // number to the word list by index and keeps 空 when the index is out of range. A number prints
    // in its shortest decimal form, and NaN keeps 空. A fixed number 80 gives "…：它的步骤把它定为 80".
    if (const evaluation::FixedOption* fixed = evaluation::fixedOptionNamed(reads, name)) {
        std::string value = "空";
        if (fixed->kind == evaluation::ParameterKind::Word) {
            const std::vector<std::string>* words = evaluation::wordsOf(fixed->name);
            if (words && fixed->value >= 0 && fixed->value < static_cast<double>(words->size()))
                value = (*words)[static_cast<std::size_t>(fixed->value)];
        } else if (!std::isnan(fixed->value)) {
            value = evaluation::shortestDecimalText(fixed->value);
        }
        return head + "：它的步骤把它定为 " + value;
    }
    // Otherwise, unreadUnder names the condition under which the parameter goes unread, if there
    // is one.
    if (!reads.unreadUnder[i].empty()) return head + "（在 " + reads.unreadUnder[i] + " 时）";
    return head + "：没有步骤读取它";
}

void refuseUnreadSettings(const ChosenMethod& method, const std::vector<std::pair<std::string, std::string>>& settings) {
    for (const auto& [name, value] : settings) {
        // The check uses the method's current values, so which parameters count as read depends on
        // the values set so far. The first unread setting throws.
        const std::string reason = unreadReason(*method.program, method.values, name);
        if (!reason.empty()) throw UsageError("--set " + name + "=" + value + ": " + reason);
    }
}

}  // namespace bidsim::cli
