#include "cli/method_choice.h"

#include <cstdlib>
#include <filesystem>

#include "cli/arguments.h"
#include "cli/cli_error.h"
#include "evaluation/method_document.h"
#include "evaluation/method_values.h"
#include "evaluation/standard_method.h"

#ifndef BIDSIM_SOURCE_METHODS_DIR
#define BIDSIM_SOURCE_METHODS_DIR ""
#endif

namespace bidsim::cli {

namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string presetMethodFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = program.parent_path() / "../share/bidsim/methods";
        if (fs::is_directory(installed, error)) return installed.lexically_normal().string();
    }
    return BIDSIM_SOURCE_METHODS_DIR;
}

std::string userMethodFolder() {
    std::string folder = environment("BIDSIM_DATA_DIR");
    if (folder.empty()) {
        const std::string dataHome = environment("XDG_DATA_HOME");
        const std::string home = environment("HOME");
        if (!dataHome.empty()) folder = dataHome + "/bidsim";
        else if (!home.empty()) folder = home + "/.local/share/bidsim";
        else return {};
    }
    return folder + "/methods";
}

evaluation::MethodCatalog loadMethodCatalog() {
    return evaluation::MethodCatalog::load(presetMethodFolder(), userMethodFolder());
}

bool ChosenMethod::standard() const { return program.get() == &evaluation::standardMethod(); }

bool namesMethodFile(const std::string& method) {
    return method.ends_with(".json") || method.find('/') != std::string::npos;
}

ChosenMethod chooseMethod(const std::optional<std::string>& method,
                          const std::vector<std::pair<std::string, std::string>>& settings,
                          const evaluation::Parameters& parameters) {
    ChosenMethod chosen;
    if (!method || *method == evaluation::kStandardMethodId) {
        chosen.program = std::shared_ptr<const evaluation::MethodProgram>(&evaluation::standardMethod(),
                                                                         [](const evaluation::MethodProgram*) {});
    } else if (namesMethodFile(*method)) {
        try {
            chosen.program = std::make_shared<const evaluation::MethodProgram>(evaluation::readMethodFile(*method));
        } catch (const evaluation::MethodFileError& e) {
            throw FileError(e.what());
        }
    } else {
        const evaluation::MethodCatalog catalog = loadMethodCatalog();
        const evaluation::MethodEntry* entry = catalog.find(*method);
        if (entry == nullptr) throw UsageError("unknown method '" + *method + "' (bidsim-cli methods lists them)");
        chosen.program = entry->program;
    }
    chosen.values = chosen.standard() ? evaluation::standardValuesOf(parameters)
                                      : evaluation::defaultValuesOf(*chosen.program);
    for (const auto& [name, value] : settings) {
        try {
            evaluation::setMethodValue(*chosen.program, chosen.values, name, value);
        } catch (const evaluation::MethodValueError& e) {
            throw UsageError(std::string("--set ") + name + "=" + value + ": " + e.what());
        }
    }
    return chosen;
}

}  // namespace bidsim::cli
