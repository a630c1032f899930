/*
 * Turns a method and an evaluation outcome into small JSON values for the writers. methodJson
 * lists the parameters the steps read and the options they fix. figuresJson gives the limit,
 * warning and base figures the judgement reached, along with the method's other named figures.
 * verdictJson describes one sheet row. Non-finite numbers and out-of-range word indices become
 * null, so each value can be printed as JSON.
 */
#include "cli/method_summary.h"

#include <cmath>

#include "evaluation/method/method_reads.h"
#include "evaluation/sheet.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::ordered_json;
using evaluation::RowVerdict;

// NaN and the infinities have no JSON number form, so they become null.
Json numberOrNull(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

Json wordOrNull(const std::string& name, double index) {
    const std::vector<std::string>* words = evaluation::wordsOf(name);
    // The negated range test also rejects a NaN index, since every comparison with NaN is false.
    if (words == nullptr || !(index >= 0 && index < static_cast<double>(words->size()))) return nullptr;
    return (*words)[static_cast<std::size_t>(index)];
}

const char* verdictName(RowVerdict verdict, bool userInvalid) {
    switch (verdict) {
    case RowVerdict::First: return "first";
    case RowVerdict::Second: return "second";
    case RowVerdict::Valid: return "valid";
    case RowVerdict::AboveLimit: return "aboveLimit";
    case RowVerdict::BelowWarning: return "belowWarning";
    case RowVerdict::BelowFloor: return "belowFloor";
    // Untouched and Cleared rows fall through: "userInvalid" when the user marked the row invalid,
    // otherwise "noResult".
    case RowVerdict::Untouched:
    case RowVerdict::Cleared: break;
    }
    return userInvalid ? "userInvalid" : "noResult";
}

}  // namespace

Json methodJson(const evaluation::MethodChoice& method) {
    const evaluation::MethodProgram& program = method.program;
    const evaluation::MethodReads reads = evaluation::methodReads(program, method.values);
    Json values = Json::object();
    for (std::size_t i = 0; i < program.parameters.size(); ++i) {
        // Parameters the steps do not read are left out, so the list shows only the values the run
        // used.
        if (!reads.parameters[i]) continue;
        const evaluation::MethodParameter& p = program.parameters[i];
        const double number = method.values.numbers[i];
        switch (p.kind) {
        case evaluation::ParameterKind::Word: values[p.name] = wordOrNull(p.name, number); break;
        case evaluation::ParameterKind::Table: values[p.name] = method.values.tables[i]; break;
        case evaluation::ParameterKind::Number: values[p.name] = numberOrNull(number); break;
        }
    }
    // The options the steps fix; one that differs from a value of the same name is named by its step.
    for (const evaluation::FixedOption& fixed : reads.fixed) {
        const Json value = fixed.kind == evaluation::ParameterKind::Word ? wordOrNull(fixed.name, fixed.value)
                                                                          : numberOrNull(fixed.value);
        std::string key = fixed.name;
        // A fixed option whose name matches a parameter with a different value is keyed by its
        // step: step 2 fixing floorRatio gives "steps[2].floorRatio". An equal value adds nothing,
        // and when two fixed options land on the same key, the first one stays.
        if (values.contains(key) && values[key] != value) key = "steps[" + std::to_string(fixed.step) + "]." + key;
        if (!values.contains(key)) values[key] = value;
    }
    return Json{{"id", program.id}, {"parameters", values}};
}

Json figuresJson(const evaluation::MethodProgram& program, const evaluation::EvaluationOutcome& run) {
    const evaluation::Judgement& j = run.judgement;
    Json figures = Json::object();
    // The limit and base figures appear only once the judgement has reached that stage; the
    // warning value has its own flag.
    if (j.reached >= evaluation::JudgementStage::Limit) figures["upperLimit"] = j.upperLimit;
    if (j.hasWarningValue) figures["warningValue"] = j.warningValue;
    if (j.reached >= evaluation::JudgementStage::Base) figures["basePrice"] = j.basePrice;
    for (std::size_t i = 0; i < program.figureNames.size(); ++i) {
        const std::string& name = program.figureNames[i];
        // These three figures are already written above under fixed keys, so they are skipped
        // here.
        if (name == evaluation::kLimitFigure || name == evaluation::kWarningFigure || name == evaluation::kBaseFigure)
            continue;
        // Figure values follow the parameter values in j.values, so with 3 parameters figure 0
        // sits at slot 3. A slot past the end or a non-finite value is left out.
        const std::size_t slot = program.parameters.size() + i;
        if (slot < j.values.size() && std::isfinite(j.values[slot])) figures[name] = j.values[slot];
    }
    return figures;
}

Json verdictJson(const grid::Grid& sheet, const evaluation::EvaluationOutcome& run, int row) {
    const bool completed = run.end == evaluation::RunEnd::Completed;
    const evaluation::Judgement& j = run.judgement;
    const auto index = static_cast<std::size_t>(row);
    const bool userInvalid = sheet.text(evaluation::kValidityColumn, row) == evaluation::kMarkUserInvalid;
    // A row beyond run.rows counts as Untouched, with an empty score.
    const RowVerdict verdict = index < run.rows.size() ? run.rows[index].verdict : RowVerdict::Untouched;
    const std::string_view score = index < run.rows.size() ? std::string_view(run.rows[index].score) : std::string_view();
    Json averaged = nullptr;
    // averaged stays null unless the run completed and the judgement averages. Bid row r reads
    // entry r-1; for row 0 the unsigned index wraps around and fails the bound check.
    if (completed && j.averages && index - 1 < j.averaged.size()) averaged = j.averaged[index - 1] != 0;
    return Json{{"row", row},
                {"verdict", completed ? verdictName(verdict, userInvalid) : "noResult"},
                {"score", score.empty() ? Json(nullptr) : Json(score)},
                {"averaged", averaged}};
}

}  // namespace bidsim::cli
