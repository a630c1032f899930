#pragma once

#include <optional>
#include <string_view>

#include "evaluation/evaluation_types.h"

namespace bidsim::cli {

// The award rule as the command line and its JSON name it.
inline std::string_view awardRuleName(evaluation::AwardRule rule) {
    return rule == evaluation::AwardRule::LowestPrice ? "lowest" : "highest";
}

inline std::optional<evaluation::AwardRule> awardRuleNamed(std::string_view name) {
    if (name == "highest") return evaluation::AwardRule::HighestScore;
    if (name == "lowest") return evaluation::AwardRule::LowestPrice;
    return std::nullopt;
}

// Whether a K factor text reads as a number, as the analysis reads it.
bool isKFactorNumber(std::string_view text);

}  // namespace bidsim::cli
