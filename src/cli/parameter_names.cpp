/*
 * Maps each parameter field to the project file key the command line prints for it, and tests K
 * factor texts the way the analysis reads them.
 */
#include "cli/parameter_names.h"

#include <cmath>
#include <limits>

#include "evaluation/text/numbers.h"

namespace bidsim::cli {

std::string_view parameterFieldName(evaluation::ParameterField field) {
    switch (field) {
    case evaluation::ParameterField::ReferencePrice: return "TxtBdj";
    case evaluation::ParameterField::LimitReduction: return "TxtXjXf";
    case evaluation::ParameterField::WarningRule: return "CBoxCost";
    case evaluation::ParameterField::WarningReduction: return "TxtCbXf";
    case evaluation::ParameterField::BasePriceRule: return "CBoxNorm";
    case evaluation::ParameterField::KFactor: return "TxtKvalue";
    case evaluation::ParameterField::BelowDeduction: return "TxtUp";
    case evaluation::ParameterField::AboveDeduction: return "TxtDown";
    case evaluation::ParameterField::ScoreDecimals: return "SpinDecimal";
    case evaluation::ParameterField::AwardRule: return "RBtnHigthScore";
    }
    // A value outside the listed fields gives an empty name.
    return {};
}

bool isKFactorNumber(std::string_view text) {
    // readNumber falls back to NaN here, so a NaN result marks a text that did not read as a
    // number.
    return !std::isnan(evaluation::readNumber(text, std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace bidsim::cli
