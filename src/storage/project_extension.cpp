/*
 * Converts between a project's fields and the key/value entries of the file's extension block.
 * Saving writes the K factor and award rule as a pair only when they differ from K "1" and the
 * highest score, and a non-standard method as its id, its values and figures as JSON objects of
 * texts, and its document when present. Loading reads the award rule first, then the method, then
 * the figures, and any unreadable value throws StorageError.
 */
#include "storage/project_extension.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "evaluation/text/numbers.h"
#include "storage/storage_error.h"
#include "port/charconv.h"

namespace bidsim::storage {

namespace {

using evaluation::AwardRule;

// An empty K counts as the standard "1", so neither needs the extension block.
bool isStandardK(const std::string& text) { return text.empty() || text == "1"; }

AwardRule awardRuleNamed(const std::string& value) {
    if (value == kHighestScoreValue) return AwardRule::HighestScore;
    if (value == kLowestPriceValue) return AwardRule::LowestPrice;
    throw StorageError("附加数据块中的中标方式\"" + value + "\"无法识别（应为 " + std::string(kHighestScoreValue) +
                       " 或 " + std::string(kLowestPriceValue) + "）");
}

std::string valuesText(const evaluation::ProjectMethod& method) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // ordered_json keeps the values in the method's own order, which methodOf reads back in that
    // order.
    for (const auto& [name, value] : method.values) object[name] = value;
    return object.dump();
}

// Each figure as its shortest exact text, so that it reads back as the same number.
std::string figuresText(const std::vector<evaluation::MethodFigure>& figures) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const evaluation::MethodFigure& figure : figures) object[figure.name] = evaluation::shortestText(figure.value);
    return object.dump();
}

std::vector<evaluation::MethodFigure> figuresOf(const std::string& text) {
    // Parsing without exceptions yields a discarded value on bad JSON, which fails the object
    // check below like any non-object.
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(text, nullptr, false);
    const auto damaged = [] { return StorageError("附加数据块中的评标办法计算结果无法读取"); };
    if (!object.is_object()) throw damaged();
    std::vector<evaluation::MethodFigure> figures;
    for (const auto& [name, value] : object.items()) {
        if (!value.is_string()) throw damaged();
        const std::string number = value.get<std::string>();
        double read = 0.0;
        const auto [end, error] = port::from_chars(number.data(), number.data() + number.size(), read);
        // The whole text must be one finite number: "1.5x" stops before the end and is refused,
        // and a parsed infinity or NaN fails isfinite.
        if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(read)) throw damaged();
        figures.push_back({name, read});
    }
    return figures;
}

// The stored method; none (the standard method) without a method key.
evaluation::ProjectMethod methodOf(const ExtensionEntries& entries) {
    evaluation::ProjectMethod method;
    const std::optional<std::string> id = extensionValue(entries, kMethodKey);
    const std::optional<std::string> values = extensionValue(entries, kMethodParametersKey);
    const std::optional<std::string> document = extensionValue(entries, kMethodDocumentKey);
    if (!id) {
        // Values or a document without a method id refuse the block; figures without one are
        // refused by the caller.
        if (values || document) throw StorageError("附加数据块中有评标办法的参数或内容，却没有评标办法的编号");
        return method;
    }
    if (id->empty()) throw StorageError("附加数据块中的评标办法编号为空");
    method.id = *id;
    method.document = document.value_or(std::string());
    // A method stored without values keeps an empty value list.
    if (!values) return method;
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(*values, nullptr, false);
    if (!object.is_object()) throw StorageError("附加数据块中的评标办法参数无法读取（应为 JSON 对象）");
    for (const auto& [name, value] : object.items()) {
        if (!value.is_string())
            throw StorageError("附加数据块中的评标办法参数 " + name + " 无法读取（应为文字）");
        method.values.emplace_back(name, value.get<std::string>());
    }
    return method;
}

}  // namespace

ExtensionEntries projectExtensionEntries(const evaluation::ProjectFields& fields) {
    const evaluation::Parameters& p = fields.parameters;
    ExtensionEntries entries;
    if (!isStandardK(p.kFactor) || p.awardRule != AwardRule::HighestScore) {
        const std::string_view award = p.awardRule == AwardRule::LowestPrice ? kLowestPriceValue : kHighestScoreValue;
        // K and award are written together: K "1.2" under the highest score gives K="1.2" and
        // award="highestScore".
        entries = {{std::string(kKFactorKey), p.kFactor}, {std::string(kAwardKey), std::string(award)}};
    }
    const evaluation::ProjectMethod& method = fields.method;
    if (!method.standard()) {
        entries.emplace_back(std::string(kMethodKey), method.id);
        entries.emplace_back(std::string(kMethodParametersKey), valuesText(method));
        if (!method.document.empty()) entries.emplace_back(std::string(kMethodDocumentKey), method.document);
        // Figures are stored only for a non-standard method, matching the load side, which refuses
        // figures without a method id.
        if (!fields.results.figures.empty())
            entries.emplace_back(std::string(kMethodFiguresKey), figuresText(fields.results.figures));
    }
    return entries;
}

void applyProjectExtension(evaluation::ProjectFields& fields, const ExtensionEntries& entries) {
    // The award text is checked before any field is written; a missing award reads as the highest
    // score.
    const AwardRule award = awardRuleNamed(extensionValue(entries, kAwardKey).value_or(std::string(kHighestScoreValue)));
    fields.method = methodOf(entries);
    const std::optional<std::string> figures = extensionValue(entries, kMethodFiguresKey);
    if (figures && fields.method.standard()) throw StorageError("附加数据块中有评标办法的计算结果，却没有评标办法的编号");
    fields.results.figures = figures ? figuresOf(*figures) : std::vector<evaluation::MethodFigure>{};
    // A missing K is restored as "1", the value the saving side leaves unwritten.
    fields.parameters.kFactor = extensionValue(entries, kKFactorKey).value_or("1");
    fields.parameters.awardRule = award;
    // The stored award figure was found under this rule; its caption says which.
    fields.results.awardCaption =
        award == AwardRule::LowestPrice ? evaluation::kLowestPriceCaption : evaluation::kHighestScoreCaption;
}

}  // namespace bidsim::storage
