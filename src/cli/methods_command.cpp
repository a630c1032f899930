/*
 * Writes the catalog of evaluation methods either as one JSON document or as indented text for
 * reading. methodsCommand loads the catalog, names each refused entry on err, then walks the
 * methods in catalog order. For JSON, each program goes through methodJson and parameterJson,
 * where NaN and infinite values become null. For text, each method gets its formula lines and one
 * parameterLine for every parameter it does not share, and the shared options follow once at the
 * end.
 */
#include "cli/methods_command.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_formula.h"
#include "evaluation/method/method_options.h"
#include "evaluation/method/method_values.h"
#include "evaluation/text/numbers.h"
#include "storage/method_folders.h"

namespace bidsim::cli {

namespace {

using nlohmann::ordered_json;
using evaluation::MethodParameter;
using evaluation::ParameterKind;

// Number and any value outside the listed kinds fall through to the final return, so the function
// returns a name for any value.
const char* kindName(ParameterKind kind) {
    switch (kind) {
    case ParameterKind::Word: return "word";
    case ParameterKind::Table: return "table";
    case ParameterKind::Number: break;
    }
    return "number";
}

// A word parameter keeps its choice as a double index into the list wordsOf gives for its name;
// the cast truncates, so 2.0 picks the third word.
std::string wordOf(const MethodParameter& p, double index) {
    const std::vector<std::string>& all = *evaluation::wordsOf(p.name);
    return all[static_cast<std::size_t>(index)];
}

// A number default of NaN means the parameter has no default, so it becomes null. A word default
// is given as the word itself, not its index.
ordered_json defaultOf(const MethodParameter& p) {
    switch (p.kind) {
    case ParameterKind::Word: return wordOf(p, p.defaultValue);
    case ParameterKind::Table: return p.defaultTable;
    case ParameterKind::Number: break;
    }
    if (std::isnan(p.defaultValue)) return nullptr;
    return p.defaultValue;
}

// Open ends are held as infinities: low -inf and high 1 give the range [null, 1].
ordered_json boundOf(double bound) { return std::isfinite(bound) ? ordered_json(bound) : ordered_json(nullptr); }

// Everything a form needs to offer the parameter: the page and scripts build
// their fields from this.
ordered_json parameterJson(const MethodParameter& p) {
    ordered_json out = {{"name", p.name}, {"caption", p.caption}, {"unit", p.unit}, {"kind", kindName(p.kind)}};
    if (p.kind == ParameterKind::Number) out["range"] = {boundOf(p.low), boundOf(p.high)};
    // Each word is paired with its caption, so a form can show the caption and send back the word.
    if (p.kind == ParameterKind::Word) {
        ordered_json words = ordered_json::array();
        for (const std::string& w : p.words)
            words.push_back({{"word", w}, {"caption", std::string(evaluation::optionWordCaption(p.name, w))}});
        out["words"] = words;
    }
    if (p.kind == ParameterKind::Table) out["columns"] = p.columns;
    out["default"] = defaultOf(p);
    out["drawn"] = p.drawn;
    out["shared"] = p.shared;
    return out;
}

// Describes the program itself: every parameter with its kind, range and default. This differs
// from the header's methodJson of a chosen method, which gives the values of one run.
ordered_json methodJson(const evaluation::MethodProgram& m) {
    ordered_json parameters = ordered_json::array();
    for (const MethodParameter& p : m.parameters) parameters.push_back(parameterJson(p));
    return {{"id", m.id}, {"name", m.name}, {"description", m.description}, {"formula", m.formula},
            {"parameters", parameters}};
}

std::string numberText(double value) { return evaluation::shortestText(value); }

// {{1, 2}, {3}} gives "[[1, 2], [3]]"; an empty table gives "[]".
std::string tableText(const std::vector<std::vector<double>>& rows) {
    std::string text = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        text += r == 0 ? "[" : ", [";
        for (std::size_t c = 0; c < rows[r].size(); ++c) text += (c == 0 ? "" : ", ") + numberText(rows[r][c]);
        text += "]";
    }
    return text + "]";
}

// One parameter in a line of its own, in the words of the forms:
// 下浮系数K（K）：默认 0.97，范围 0.9～1，开标时抽取
std::string parameterLine(const MethodParameter& p) {
    std::string line = p.caption + "（" + p.name + "）：";
    switch (p.kind) {
    case ParameterKind::Word: {
        // The default is shown by its caption. Every choice then follows in order, each quoted and
        // joined by 、.
        line += "默认“" + std::string(evaluation::optionWordCaption(p.name, wordOf(p, p.defaultValue))) + "”，可选";
        for (std::size_t i = 0; i < p.words.size(); ++i)
            line += (i == 0 ? "“" : "、“") + std::string(evaluation::optionWordCaption(p.name, p.words[i])) + "”";
        break;
    }
    case ParameterKind::Table: line += "默认 " + tableText(p.defaultTable); break;
    case ParameterKind::Number:
        // A range is written only when at least one bound is finite, and an open bound reads 不限:
        // low 0.9 with no upper bound gives "，范围 0.9～不限".
        line += std::isnan(p.defaultValue) ? std::string("默认不设") : "默认 " + numberText(p.defaultValue) + p.unit;
        if (std::isfinite(p.low) || std::isfinite(p.high)) {
            line += "，范围 " + (std::isfinite(p.low) ? numberText(p.low) : std::string("不限")) + "～" +
                    (std::isfinite(p.high) ? numberText(p.high) : std::string("不限"));
        }
        break;
    }
    if (p.drawn) line += "，开标时抽取";
    return line;
}

}  // namespace

// Refused entries go to err before anything reaches out, and the listing goes on without them.
void methodsCommand(const Request& request, std::ostream& out, std::ostream& err) {
    const evaluation::MethodCatalog catalog = storage::loadMethodCatalog();
    for (const std::string& refused : catalog.refused) err << "bidsim-cli: " << refused << "（未列入）\n";
    if (request.format == OutputFormat::Json) {
        ordered_json methods = ordered_json::array();
        for (const evaluation::MethodEntry& entry : catalog.methods) methods.push_back(methodJson(*entry.program));
        out << ordered_json{{"methods", methods}}.dump(2) << "\n";
        return;
    }
    // The rules every method shares are listed once, after the methods.
    for (const evaluation::MethodEntry& entry : catalog.methods) {
        const evaluation::MethodProgram& m = *entry.program;
        out << m.id << "  " << m.name << "\n";
        for (const std::string& line : evaluation::formulaLinesForReading(m)) out << "    " << line << "\n";
        // Shared parameters are left out here because the closing section lists them once for all
        // methods.
        for (const MethodParameter& p : m.parameters)
            if (!p.shared) out << "    · " << parameterLine(p) << "\n";
    }
    out << "\n各评标办法（标准办法除外）共有的规则，评标办法未另行规定时取默认值：\n";
    // parameterOfOption turns each shared option into a parameter, so both sections use the same
    // parameterLine wording.
    for (const evaluation::MethodOption& o : evaluation::methodOptions())
        if (o.shared) out << "    · " << parameterLine(evaluation::parameterOfOption(o)) << "\n";
}

}  // namespace bidsim::cli
