#pragma once

#include <optional>
#include <string_view>

#include "evaluation/evaluation_outcome.h"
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

// The name by which the command line's output calls a parameter field (the
// project file's key of its text).
std::string_view parameterFieldName(evaluation::ParameterField field);

// Whether a K factor text reads as a number, as the analysis reads it.
bool isKFactorNumber(std::string_view text);

}  // namespace bidsim::cli
