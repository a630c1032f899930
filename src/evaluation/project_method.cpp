/*
 * Converts between the method a project file keeps (id, values as text, optional document) and a
 * program ready to run with its values. projectMethodOf goes from program to record, and
 * resolveProjectMethod goes back. The standard method is stored as an empty record and resolves to
 * the shared built-in program with no values. Every failure on the way back is thrown as a
 * ProjectMethodError that names the stored id.
 */
#include "evaluation/project_method.h"

#include "evaluation/text/json_text.h"
#include "evaluation/method/method_catalog.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_values.h"
#include "evaluation/method/standard_method.h"

namespace bidsim::evaluation {

// An empty id and the standard method's own id both count as standard, so a record written either
// way resolves the same.
bool ProjectMethod::standard() const { return id.empty() || id == kStandardMethodId; }

ResolvedMethod standardResolvedMethod() {
    // The standard method lives as long as the program; nothing owns it.
    return {std::shared_ptr<const MethodProgram>(&standardMethod(), [](const MethodProgram*) {}), {}};
}

ProjectMethod projectMethodOf(const MethodProgram& program, const MethodValues& values, std::string document) {
    // Matched by address or by id. Either way the result is an empty record, which standard()
    // reads as standard.
    if (&program == &standardMethod() || program.id == kStandardMethodId) return {};
    ProjectMethod method;
    method.id = program.id;
    for (std::size_t i = 0; i < program.parameters.size(); ++i)
        method.values.emplace_back(program.parameters[i].name, methodValueText(program, values, i));
    method.document = std::move(document);
    return method;
}

ResolvedMethod resolveProjectMethod(const ProjectMethod& method, const MethodCatalog& catalog) {
    if (method.standard()) return standardResolvedMethod();
    ResolvedMethod resolved;
    // A carried document is used before the catalog, so the file opens the same on a machine whose
    // catalog lacks this method.
    if (!method.document.empty()) {
        try {
            resolved.program = std::make_shared<const MethodProgram>(readMethodDocument(method.document, method.id));
        } catch (const MethodFileError& e) {
            throw ProjectMethodError("工程中保存的评标办法\"" + method.id + "\"无法读取：" + e.what());
        }
        // Refuses a document whose own id differs from the one the project recorded.
        if (resolved.program->id != method.id)
            throw ProjectMethodError("工程中保存的评标办法编号\"" + resolved.program->id + "\"与工程记录的\"" +
                                     method.id + "\"不符");
    } else {
        const MethodEntry* entry = catalog.find(method.id);
        if (entry == nullptr)
            throw ProjectMethodError("工程使用的评标办法\"" + method.id + "\"在本机的评标办法中没有找到");
        resolved.program = entry->program;
    }
    // Starts from the defaults and lays each stored value over them by name, so a parameter
    // missing from the file keeps its default.
    resolved.values = defaultValuesOf(*resolved.program);
    for (const auto& [name, text] : method.values) {
        try {
            setMethodValue(*resolved.program, resolved.values, name, text);
        } catch (const MethodValueError& e) {
            throw ProjectMethodError("工程中评标办法\"" + method.id + "\"的参数 " + name + " 的值" + quotedText(text) +
                                     "无法使用：" + e.what());
        }
    }
    return resolved;
}

}  // namespace bidsim::evaluation
