/*
 * Moves the seven quote-strategy input texts between a StrategyInputTexts and one INI section. A
 * single table pairs each key with a member pointer, so reading and writing walk the same keys in
 * the same order. Reading converts each stored GBK value to UTF-8. Writing checks every text for
 * line breaks first, then converts each back to GBK inside updateIniFile's edit callback.
 */
#include "storage/strategy_settings.h"

#include <string_view>
#include <utility>

#include "storage/ini_file.h"
#include "storage/safe_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "QuoteStrategy";

using Member = std::string StrategyInputTexts::*;
// Key names differ from member names in places (CostRules holds warningRules, NormRules holds
// basePriceRules); changing a key leaves values stored under the old key unread.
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
    const std::optional<IniDocument> ini = readIniFile(iniPath);
    // No document leaves every text empty; a key absent from the section keeps only its own member
    // empty.
    if (!ini) return inputs;
    for (const auto& [key, member] : kKeys) {
        if (const auto value = ini->value(kSection, key)) inputs.*member = gbkToUtf8(*value);
    }
    return inputs;
}

void writeStrategyInputs(const std::string& iniPath, const StrategyInputTexts& inputs) {
    for (const auto& [key, member] : kKeys) {
        // Every text is checked before updateIniFile runs, so a refused value leaves the file
        // untouched.
        if ((inputs.*member).find_first_of("\r\n") != std::string::npos) {
            throw StorageError("设置项 " + std::string(key) + " 不能含换行");
        }
    }
    updateIniFile(iniPath, [&](IniDocument& ini) {
        for (const auto& [key, member] : kKeys) ini.setValue(kSection, key, utf8ToGbk(inputs.*member));
    });
}

}  // namespace bidsim::storage
