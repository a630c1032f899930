/*
 * Keeps a method document as an order-preserving JSON tree and lets an editing form read and
 * change one key at a time. The readers pull strings, parameters and a steps text out of the tree
 * leniently, skipping values of the wrong type instead of throwing. The setters write only the key
 * they own. text() serializes the tree, and check() feeds that text back through
 * readMethodDocument, so only the real reader judges the result. stepPlaces and suggestMethodId
 * are free helpers for the same form: they locate each step in a steps text and propose a fresh
 * id.
 */
#include "evaluation/method/method_document_edit.h"

#include <algorithm>
#include <cctype>

#include "evaluation/text/blank_text.h"
#include "evaluation/text/json_text.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_json.h"

namespace bidsim::evaluation {

using nlohmann::ordered_json;

// The tree lives behind a pointer held by MethodDocumentEdit; the copy constructor and assignment
// copy the tree itself, so two edit objects never share one document.
struct MethodDocumentEdit::Document {
    ordered_json json;
};

namespace {

// A missing key or a non-string value both give an empty text, so the readers show a badly typed
// value as blank instead of throwing a type error.
std::string textOf(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}


// One line, as a person writes JSON by hand: ", " and ": " between items.
std::string oneLine(const ordered_json& value) {
    // Arrays and objects are walked by hand so nested items get the same spacing as the top level:
    // [[0,0,0],[4,1,1]] comes out as "[[0, 0, 0], [4, 1, 1]]", while dump(-1) alone would leave no
    // blanks.
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + oneLine(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            // The key is dumped through ordered_json so that its quotes and escapes come out as
            // valid JSON; ensure_ascii false keeps Chinese keys as UTF-8.
            out += (first ? "" : ", ") + ordered_json(key).dump(-1, ' ', false) + ": " + oneLine(item);
            first = false;
        }
        return out + "}";
    }
    return value.dump(-1, ' ', false);
}

}  // namespace

namespace {

// The size is checked before parsing, so an oversized text never reaches the JSON parser; the
// message reuses the reader's size phrase.
std::string_view boundedDocument(std::string_view text) {
    if (text.size() > kMaxMethodDocumentBytes) throw MethodEditError("评标办法文件" + methodDocumentSizeProblem(text.size()));
    return text;
}

}  // namespace

// Bounds the text, parses it (parseJsonText throws on text that is not JSON), and only then
// refuses a top-level value that is not an object.
MethodDocumentEdit::MethodDocumentEdit(std::string_view text)
    : document_(std::make_unique<Document>(Document{parseJsonText<ordered_json>(boundedDocument(text))})) {
    if (!document_->json.is_object()) throw MethodEditError("评标办法文件应为 JSON 对象");
}

MethodDocumentEdit::MethodDocumentEdit(const MethodDocumentEdit& other)
    : document_(std::make_unique<Document>(*other.document_)) {}

// Copies into the existing Document instead of replacing it, so document_ is never left null.
MethodDocumentEdit& MethodDocumentEdit::operator=(const MethodDocumentEdit& other) {
    if (this != &other) *document_ = *other.document_;
    return *this;
}

MethodDocumentEdit::~MethodDocumentEdit() = default;

std::string MethodDocumentEdit::id() const { return textOf(document_->json, "id"); }
std::string MethodDocumentEdit::name() const { return textOf(document_->json, "name"); }
std::string MethodDocumentEdit::description() const { return textOf(document_->json, "description"); }

// Non-string lines are dropped; a missing formula, or one that is not an array, gives an empty
// list.
std::vector<std::string> MethodDocumentEdit::formula() const {
    std::vector<std::string> lines;
    const auto it = document_->json.find("formula");
    if (it == document_->json.end() || !it->is_array()) return lines;
    for (const ordered_json& line : *it)
        if (line.is_string()) lines.push_back(line.get<std::string>());
    return lines;
}

std::vector<DeclaredParameter> MethodDocumentEdit::parameters() const {
    std::vector<DeclaredParameter> declared;
    const auto list = document_->json.find("parameters");
    if (list == document_->json.end() || !list->is_array()) return declared;
    // Entries that are not objects or lack a string name are skipped, so this list can be shorter
    // than the document's array.
    for (const ordered_json& object : *list) {
        if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) continue;
        DeclaredParameter p;
        p.name = textOf(object, "name");
        p.caption = textOf(object, "caption");
        p.unit = textOf(object, "unit");
        const auto value = object.find("default");
        // A missing or null default leaves defaultText empty. A string default is taken bare, so
        // the word ceil reads back as ceil rather than "ceil"; any other value is written as
        // one-line JSON.
        if (value != object.end() && !value->is_null())
            p.defaultText = value->is_string() ? value->get<std::string>() : oneLine(*value);
        const auto words = object.find("words");
        if (words != object.end() && words->is_array())
            for (const ordered_json& w : *words)
                if (w.is_string()) p.words.push_back(w.get<std::string>());
        declared.push_back(std::move(p));
    }
    return declared;
}

// Puts each step on its own line, two spaces in, so a two-step list reads "[\n  {...},\n
// {...}\n]". A missing key shows as an empty list; a value that is not an array is shown indented
// as it stands.
std::string MethodDocumentEdit::stepsText() const {
    const auto steps = document_->json.find("steps");
    if (steps == document_->json.end()) return "[\n]";
    if (!steps->is_array()) return steps->dump(2, ' ', false);
    std::string text = "[\n";
    for (std::size_t i = 0; i < steps->size(); ++i)
        text += "  " + oneLine((*steps)[i]) + (i + 1 < steps->size() ? ",\n" : "\n");
    return text + "]";
}

void MethodDocumentEdit::setName(std::string_view name) { document_->json["name"] = std::string(name); }

void MethodDocumentEdit::setDescription(std::string_view description) {
    // A description already present is always overwritten, even with empty text.
    if (description.empty() && !document_->json.contains("description")) return;
    document_->json["description"] = std::string(description);
}

void MethodDocumentEdit::setFormula(const std::vector<std::string>& lines) {
    // An empty list adds no key, but it does replace an existing formula with [].
    if (lines.empty() && !document_->json.contains("formula")) return;
    document_->json["formula"] = lines;
}

namespace {

// Returns the first entry in "parameters" whose name matches, and throws when there is none, so no
// setter can create a parameter.
ordered_json& declaredParameter(ordered_json& document, std::string_view name) {
    const auto list = document.find("parameters");
    if (list != document.end() && list->is_array()) {
        for (ordered_json& object : *list)
            if (object.is_object() && textOf(object, "name") == name) return object;
    }
    throw MethodEditError("文档中没有参数" + quotedText(name));
}

}  // namespace

void MethodDocumentEdit::setParameterCaption(std::string_view parameter, std::string_view caption) {
    declaredParameter(document_->json, parameter)["caption"] = std::string(caption);
}

void MethodDocumentEdit::setParameterUnit(std::string_view parameter, std::string_view unit) {
    ordered_json& object = declaredParameter(document_->json, parameter);
    if (unit.empty()) object.erase("unit");
    else object["unit"] = std::string(unit);
}

void MethodDocumentEdit::setParameterDefault(std::string_view parameter, std::string_view text) {
    ordered_json& object = declaredParameter(document_->json, parameter);
    // Only ASCII blanks are trimmed. Blank text stores an explicit null instead of removing the
    // key.
    const std::string_view typed = trimmed(text, Blanks::Ascii);
    if (typed.empty()) {
        object["default"] = nullptr;
        return;
    }
    std::string problem;
    // Whether the declaration carries "words" decides whether a bare, unquoted word is accepted.
    const nlohmann::json value = parameterValueFromText(typed, object.contains("words"), problem);
    if (value.is_discarded())
        throw MethodEditError("参数 " + std::string(parameter) + " 的值" + quotedText(typed) + "无法读取" +
                              (problem.empty() ? std::string() : "：" + problem));
    object["default"] = ordered_json(value);
}

void MethodDocumentEdit::replaceSteps(std::string_view text) {
    // The text is parsed in full before the assignment, so text that fails to parse throws and
    // leaves the old steps in place.
    document_->json["steps"] = parseJsonText<ordered_json>(text);
}

void MethodDocumentEdit::copyAs(std::string_view id, std::string_view name) {
    // Only id and name change; parameters, steps and unknown keys are carried over as they are.
    document_->json["id"] = std::string(id);
    document_->json["name"] = std::string(name);
}

std::string MethodDocumentEdit::text() const { return document_->json.dump(2, ' ', false) + "\n"; }

// Checks the serialized text, so check() sees exactly what saving would write.
MethodProgram MethodDocumentEdit::check(const std::string& source) const { return readMethodDocument(text(), source); }

// Scans the text once, skipping whitespace and string contents (honouring backslash escapes) and
// tracking bracket depth. It records the first non-blank character after the top-level opener and
// after each comma at depth 1. For "[\n  {\"a\": 1},\n  2\n]" it yields the places of "{" and "2";
// an empty "[\n]" yields none.
std::vector<TextPlace> stepPlaces(std::string_view stepsText) {
    std::vector<TextPlace> places;
    int depth = 0;
    bool inString = false, escaped = false, awaiting = false;
    for (std::size_t i = 0; i < stepsText.size(); ++i) {
        const char c = stepsText[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (awaiting && c != ']') {
            places.push_back(placeOfByte(stepsText, i));
            awaiting = false;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            // Only opening the outermost list starts a wait for a step; a nested opener clears the
            // wait.
            awaiting = depth == 1;
        } else if (c == ']' || c == '}') {
            --depth;
            awaiting = false;
        } else if (c == ',' && depth == 1) {
            awaiting = true;
        }
    }
    return places;
}

std::string suggestMethodId(std::string_view name, std::string_view fromId, const std::vector<std::string>& taken) {
    // Only a name in Latin letters and digits speaks for itself; a few
    // letters out of a Chinese name ("K" of "区间平均×K") would not.
    std::string id;
    // gap marks a run of other characters so that one "-" goes between letter runs; latin turns
    // false at any other character, including each byte of a multibyte character. For example,
    // "Two Slope v2" gives "two-slope-v2".
    bool gap = false, latin = true;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u)) {
            if (gap && !id.empty()) id += '-';
            id += static_cast<char>(std::tolower(u));
            gap = false;
        } else {
            gap = true;
            latin = latin && (c == ' ' || c == '-' || c == '_' || c == '.');
        }
    }
    // An empty result or a non-Latin name falls back to fromId with "-copy".
    if (id.empty() || !latin) id = std::string(fromId) + "-copy";
    const auto isTaken = [&taken](const std::string& candidate) {
        return std::find(taken.begin(), taken.end(), candidate) != taken.end();
    };
    std::string candidate = id;
    // Numbering starts at 2: if "x" and "x-2" are both taken, the result is "x-3".
    for (int n = 2; isTaken(candidate); ++n) candidate = id + "-" + std::to_string(n);
    return candidate;
}

}  // namespace bidsim::evaluation
