#include "storage/strategy_settings.h"

#include <string_view>
#include <utility>

#include "storage/ini_document.h"
#include "storage/safe_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "QuoteStrategy";

using Member = std::string StrategyInputTexts::*;
constexpr std::pair<std::string_view, Member> kKeys[] = {
    {"KValues", &StrategyInputTexts::kFactors},
    {"LimitReductions", &StrategyInputTexts::limitReductions},
    {"WarningReductions", &StrategyInputTexts::warningReductions},
    {"CostRules", &StrategyInputTexts::warningRules},
    {"NormRules", &StrategyInputTexts::basePriceRules},
    {"Spread", &StrategyInputTexts::spread},
    {"Draws", &StrategyInputTexts::draws},
};

}  // namespace

StrategyInputTexts readStrategyInputs(const std::string& iniPath) {
    StrategyInputTexts inputs;
    if (!fileExists(iniPath)) return inputs;
    const IniDocument ini(readWholeFile(iniPath));
    for (const auto& [key, member] : kKeys) {
        if (const auto value = ini.value(kSection, key)) inputs.*member = gbkToUtf8(*value);
    }
    return inputs;
}

void writeStrategyInputs(const std::string& iniPath, const StrategyInputTexts& inputs) {
    for (const auto& [key, member] : kKeys) {
        if ((inputs.*member).find_first_of("\r\n") != std::string::npos) {
            throw StorageError("The setting " + std::string(key) + " cannot hold a line break");
        }
    }
    IniDocument ini = fileExists(iniPath) ? IniDocument(readWholeFile(iniPath)) : IniDocument{};
    for (const auto& [key, member] : kKeys) ini.setValue(kSection, key, utf8ToGbk(inputs.*member));
    writeFileAtomically(iniPath, ini.bytes());
}

}  // namespace bidsim::storage
