// Feeds arbitrary bytes to the project file loader. A project it accepts must
// save and load back to the same 17 texts, K factor and award rule.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/project_file.h"

using namespace bidsim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    grid::Grid sheet(7, 1, 1, 1);
    storage::ProjectFields fields;
    try {
        storage::loadProjectFromBytes(bytes, sheet, fields);
    } catch (const storage::StorageError&) {
        return 0;
    }
    std::string saved;
    try {
        saved = storage::saveProjectToBytes(sheet, fields);
    } catch (const storage::StorageError&) {
        return 0;
    }
    grid::Grid sheetAgain(7, 1, 1, 1);
    storage::ProjectFields fieldsAgain;
    storage::loadProjectFromBytes(saved, sheetAgain, fieldsAgain);  // must not throw
    if (storage::projectTexts(fieldsAgain) != storage::projectTexts(fields)) std::abort();
    // An empty K counts as 1 and is stored as the standard K.
    const auto kOf = [](const storage::ProjectFields& f) {
        return f.parameters.kFactor.empty() ? std::string("1") : f.parameters.kFactor;
    };
    if (kOf(fieldsAgain) != kOf(fields)) std::abort();
    if (fieldsAgain.parameters.awardRule != fields.parameters.awardRule) std::abort();
    if (storage::saveProjectToBytes(sheetAgain, fieldsAgain) != saved) std::abort();
    return 0;
}
