#include "storage/project_extension.h"

#include "storage/storage_error.h"

namespace bidsim::storage {

namespace {

using evaluation::AwardRule;

bool isStandardK(const std::string& text) { return text.empty() || text == "1"; }

AwardRule awardRuleNamed(const std::string& value) {
    if (value == kHighestScoreValue) return AwardRule::HighestScore;
    if (value == kLowestPriceValue) return AwardRule::LowestPrice;
    throw StorageError("附加数据块中的中标方式\"" + value + "\"无法识别（应为 " + std::string(kHighestScoreValue) +
                       " 或 " + std::string(kLowestPriceValue) + "）");
}

}  // namespace

ExtensionEntries projectExtensionEntries(const evaluation::ProjectFields& fields) {
    const evaluation::Parameters& p = fields.parameters;
    if (isStandardK(p.kFactor) && p.awardRule == AwardRule::HighestScore) return {};
    const std::string_view award = p.awardRule == AwardRule::LowestPrice ? kLowestPriceValue : kHighestScoreValue;
    return {{std::string(kKFactorKey), p.kFactor}, {std::string(kAwardKey), std::string(award)}};
}

void applyProjectExtension(evaluation::ProjectFields& fields, const ExtensionEntries& entries) {
    const AwardRule award = awardRuleNamed(extensionValue(entries, kAwardKey).value_or(std::string(kHighestScoreValue)));
    fields.parameters.kFactor = extensionValue(entries, kKFactorKey).value_or("1");
    fields.parameters.awardRule = award;
    // The stored award figure was found under this rule; its caption says which.
    fields.results.awardCaption =
        award == AwardRule::LowestPrice ? evaluation::kLowestPriceCaption : evaluation::kHighestScoreCaption;
}

}  // namespace bidsim::storage
