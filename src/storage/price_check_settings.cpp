/*
 * Reads and writes the price check thresholds in one INI section, keyed by the names
 * evaluation::thresholdNames gives.
 */
#include "storage/price_check_settings.h"

#include <string_view>

#include "storage/ini_file.h"
#include "storage/safe_file.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "PriceChecks";

}  // namespace

evaluation::PriceCheckThresholds readPriceCheckThresholds(const std::string& iniPath) {
    evaluation::PriceCheckThresholds thresholds;
    const std::optional<IniDocument> ini = readIniFile(iniPath);
    if (!ini) return thresholds;
    for (std::string_view name : evaluation::thresholdNames()) {
        const auto value = ini->value(kSection, name);
        // A key missing from the file leaves that threshold at its default.
        if (!value) continue;
        try {
            evaluation::setThreshold(thresholds, name, *value);
        } catch (const evaluation::ThresholdError& e) {
            // The message adds the file and section, e.g. "path: [PriceChecks] " followed by the
            // threshold error's text.
            throw StorageError(iniPath + ": [" + std::string(kSection) + "] " + e.what());
        }
    }
    return thresholds;
}

void writePriceCheckThresholds(const std::string& iniPath, const evaluation::PriceCheckThresholds& thresholds) {
    updateIniFile(iniPath, [&](IniDocument& ini) {
        // Every name is written, so afterwards the section holds all thresholds, not just the
        // changed ones.
        for (std::string_view name : evaluation::thresholdNames())
            ini.setValue(kSection, name, evaluation::thresholdText(thresholds, name));
    });
}

}  // namespace bidsim::storage
