#include "cli/methods_command.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "cli/method_choice.h"
#include "evaluation/method_catalog.h"
#include "evaluation/method_formula.h"
#include "storage/method_folders.h"
#include "evaluation/method_values.h"

namespace bidsim::cli {

namespace {

using nlohmann::ordered_json;

ordered_json defaultOf(const evaluation::MethodParameter& p) {
    switch (p.kind) {
    case evaluation::ParameterKind::Word: return (*evaluation::wordsOf(p.name))[static_cast<std::size_t>(p.defaultValue)];
    case evaluation::ParameterKind::Table: return p.defaultTable;
    case evaluation::ParameterKind::Number: break;
    }
    if (std::isnan(p.defaultValue)) return nullptr;
    return p.defaultValue;
}

ordered_json methodJson(const evaluation::MethodProgram& m) {
    ordered_json parameters = ordered_json::array();
    for (const evaluation::MethodParameter& p : m.parameters) {
        parameters.push_back({{"name", p.name}, {"caption", p.caption}, {"unit", p.unit}, {"default", defaultOf(p)},
                              {"drawn", p.drawn}});
    }
    return {{"id", m.id}, {"name", m.name}, {"description", m.description}, {"formula", m.formula},
            {"parameters", parameters}};
}

}  // namespace

void methodsCommand(const Request& request, std::ostream& out, std::ostream& err) {
    const evaluation::MethodCatalog catalog = storage::loadMethodCatalog();
    for (const std::string& refused : catalog.refused) err << "bidsim-cli: " << refused << "（未列入）\n";
    if (request.format == OutputFormat::Json) {
        ordered_json methods = ordered_json::array();
        for (const evaluation::MethodEntry& entry : catalog.methods) methods.push_back(methodJson(*entry.program));
        out << ordered_json{{"methods", methods}}.dump(2) << "\n";
        return;
    }
    for (const evaluation::MethodEntry& entry : catalog.methods) {
        const evaluation::MethodProgram& m = *entry.program;
        out << m.id << "  " << m.name << "\n";
        for (const std::string& line : evaluation::formulaLinesForReading(m)) out << "    " << line << "\n";
        std::string drawn;
        for (const evaluation::MethodParameter& p : m.parameters)
            if (p.drawn) drawn += (drawn.empty() ? "" : "、") + evaluation::parameterLabel(p);
        if (!drawn.empty()) out << "    开标时抽取：" << drawn << "\n";
    }
}

}  // namespace bidsim::cli
