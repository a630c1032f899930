#include "storage/price_check_settings.h"

#include <string_view>

#include "storage/ini_document.h"
#include "storage/safe_file.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "PriceChecks";

}  // namespace

evaluation::PriceCheckThresholds readPriceCheckThresholds(const std::string& iniPath) {
    evaluation::PriceCheckThresholds thresholds;
    if (!fileExists(iniPath)) return thresholds;
    const IniDocument ini(readWholeFile(iniPath));
    for (std::string_view name : evaluation::thresholdNames()) {
        const auto value = ini.value(kSection, name);
        if (!value) continue;
        try {
            evaluation::setThreshold(thresholds, name, *value);
        } catch (const evaluation::ThresholdError& e) {
            throw StorageError(iniPath + ": [" + std::string(kSection) + "] " + e.what());
        }
    }
    return thresholds;
}

void writePriceCheckThresholds(const std::string& iniPath, const evaluation::PriceCheckThresholds& thresholds) {
    IniDocument ini = fileExists(iniPath) ? IniDocument(readWholeFile(iniPath)) : IniDocument{};
    for (std::string_view name : evaluation::thresholdNames())
        ini.setValue(kSection, name, evaluation::thresholdText(thresholds, name));
    writeFileAtomically(iniPath, ini.bytes());
}

}  // namespace bidsim::storage
