/*
 * Gathers a project's stored information, parameters and results into the ReportFields that
 * reports print, turning rule indexes into their names and the bid date into short text; a method
 * other than the standard one adds its name and formula lines.
 */
#include "exchange/report_fields.h"

#include "evaluation/method/averaging.h"
#include "evaluation/method/method_formula.h"

namespace bidsim::exchange {

namespace {

// An index outside the rule table, such as -1 or kAveragingRuleCount, gives empty text.
std::string ruleName(int rule) {
    return rule >= 0 && rule < evaluation::kAveragingRuleCount ? evaluation::kAveragingRuleNames[rule] : "";
}

}  // namespace

evaluation::ReportFields reportFieldsOf(const evaluation::Project& project) {
    const storage::ProjectFields& f = project.fields();
    // Positional: the order must follow ReportFields' members, and the last two start empty.
    evaluation::ReportFields fields{
        f.info.name,
        f.info.builder,
        f.info.floorArea,
        f.info.type,
        storage::formatShortDate(f.info.bidDate),
        f.parameters.referencePrice,
        f.parameters.limitReduction,
        ruleName(f.parameters.warningRule),
        f.parameters.warningReduction,
        ruleName(f.parameters.basePriceRule),
        f.parameters.kFactor,
        f.parameters.belowDeduction,
        f.parameters.aboveDeduction,
        f.parameters.scoreDecimals,
        f.results.upperLimit,
        f.results.warningValue,
        f.results.basePrice,
        {},
        {},
    };
    // The method program and its formula lines are read only for a non-standard method.
    if (!project.method().standard()) {
        fields.methodName = project.methodProgram()->name;
        fields.methodLines = evaluation::formulaLinesOf(project);
    }
    return fields;
}

}  // namespace bidsim::exchange
