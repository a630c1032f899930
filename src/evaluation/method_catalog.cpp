/*
 * Gathers the methods a run can choose from: the built-in standard method first, then every .json
 * file in the preset folder, then every one in the user folder, each folder in sorted path order.
 * A file that cannot be read or parsed, or that repeats an id already taken, is listed in refused
 * and skipped, so one bad file never stops the load.
 */
#include "evaluation/method_catalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "evaluation/standard_method.h"

namespace bidsim::evaluation {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> methodFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // An empty or missing folder gives no files; the error_code forms keep filesystem failures
    // from throwing.
    if (folder.empty() || !fs::is_directory(folder, error)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    }
    // Sorting fixes the load order, and with it which of two files sharing an id is kept.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string readMethodText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw MethodFileError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw MethodFileError(path + ": cannot be read");
    return text.str();
}

MethodProgram readMethodFile(const std::string& path) { return readMethodDocument(readMethodText(path), path); }

MethodCatalog MethodCatalog::load(const std::string& presetFolder, const std::string& userFolder) {
    MethodCatalog catalog;
    // The standard program is a function-local static, so the shared_ptr gets a deleter that does
    // nothing.
    catalog.methods.push_back({std::shared_ptr<const MethodProgram>(&standardMethod(), [](const MethodProgram*) {}),
                               MethodOrigin::Standard, {}, {}});
    const auto add = [&catalog](const std::string& folder, MethodOrigin origin) {
        for (const std::string& path : methodFilesIn(folder)) {
            try {
                std::string document = readMethodText(path);
                auto program = std::make_shared<const MethodProgram>(readMethodDocument(document, path));
                // The first method with an id wins, so no preset can replace the standard method
                // and no user file can replace a preset.
                if (catalog.find(program->id) != nullptr) {
                    catalog.refused.push_back(path + ": id: \"" + program->id + "\" is the id of another method");
                    continue;
                }
                // Only user methods keep their document text.
                if (origin != MethodOrigin::User) document.clear();
                catalog.methods.push_back({std::move(program), origin, path, std::move(document)});
            } catch (const MethodFileError& e) {
                catalog.refused.push_back(e.what());
            }
        }
    };
    add(presetFolder, MethodOrigin::Preset);
    add(userFolder, MethodOrigin::User);
    return catalog;
}

const MethodEntry* MethodCatalog::find(const std::string& id) const {
    for (const MethodEntry& entry : methods)
        if (entry.program->id == id) return &entry;
    return nullptr;
}

}  // namespace bidsim::evaluation
