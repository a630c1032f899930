#include "cli/method_choice.h"

#include "cli/arguments.h"
#include "cli/cli_error.h"
#include "evaluation/method_catalog.h"
#include "evaluation/method_document.h"
#include "evaluation/method_values.h"
#include "evaluation/standard_method.h"
#include "storage/method_folders.h"

namespace bidsim::cli {

bool ChosenMethod::standard() const { return program.get() == &evaluation::standardMethod(); }

evaluation::ProjectMethod ChosenMethod::projectMethod() const {
    return evaluation::projectMethodOf(*program, values, document);
}

bool namesMethodFile(const std::string& method) {
    return method.ends_with(".json") || method.find('/') != std::string::npos;
}

ChosenMethod chooseMethod(const std::optional<std::string>& method, const evaluation::Project& project) {
    const evaluation::ProjectMethod& own = project.method();
    ChosenMethod chosen;
    if (!method || *method == project.methodProgram()->id) {
        chosen.program = project.methodProgram();
        chosen.values = project.methodChoice().values;
        chosen.document = own.document;
        return chosen;
    }
    if (*method == evaluation::kStandardMethodId) {
        chosen.program = evaluation::standardResolvedMethod().program;
        chosen.values = evaluation::standardValuesOf(project.parameters());
        return chosen;
    }
    if (namesMethodFile(*method)) {
        try {
            chosen.document = evaluation::readMethodText(*method);
            chosen.program =
                std::make_shared<const evaluation::MethodProgram>(evaluation::readMethodDocument(chosen.document, *method));
        } catch (const evaluation::MethodFileError& e) {
            throw FileError(e.what());
        }
    } else {
        const evaluation::MethodCatalog catalog = storage::loadMethodCatalog();
        const evaluation::MethodEntry* entry = catalog.find(*method);
        if (entry == nullptr) throw UsageError("unknown method '" + *method + "' (bidsim-cli methods lists them)");
        chosen.program = entry->program;
        chosen.document = entry->document;
    }
    chosen.values = evaluation::defaultValuesOf(*chosen.program);
    return chosen;
}

void applySettings(ChosenMethod& method, const std::vector<std::pair<std::string, std::string>>& settings) {
    for (const auto& [name, value] : settings) {
        try {
            evaluation::setMethodValue(*method.program, method.values, name, value);
        } catch (const evaluation::MethodValueError& e) {
            throw UsageError(std::string("--set ") + name + "=" + value + ": " + e.what());
        }
    }
}

}  // namespace bidsim::cli
