#include "cli/project_json.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/cli_error.h"
#include "cli/color_text.h"
#include "cli/parameter_names.h"
#include "cli/project_texts.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw FileError(source_ + ": " + where + ": " + what);
    }

    void expect(const Json& value, Json::value_t type, const std::string& where, const char* typeName) const {
        if (value.type() != type) fail(where, std::string("must be ") + typeName);
    }

    std::array<std::optional<std::string>, 17> texts(const Json& value) const {
        expect(value, Json::value_t::object, "texts", "an object");
        std::array<std::optional<std::string>, 17> result;
        for (const auto& [name, text] : value.items()) {
            const auto known = std::find(kProjectTextNames.begin(), kProjectTextNames.end(), name);
            if (known == kProjectTextNames.end()) fail("texts", "unknown text '" + name + "'");
            expect(text, Json::value_t::string, "texts." + name, "a string");
            result[static_cast<std::size_t>(known - kProjectTextNames.begin())] = text.get<std::string>();
        }
        return result;
    }

    // Empty as a window's field may be (it counts as 1); otherwise a number.
    std::string kFactor(const Json& value) const {
        expect(value, Json::value_t::string, "kFactor", "a string");
        const std::string text = value.get<std::string>();
        if (!text.empty() && !isKFactorNumber(text)) fail("kFactor", "'" + text + "' is not a number");
        return text;
    }

    // The method by id with its values as texts (a number or a table may also
    // stand as itself).
    ProjectDocument::Method method(const Json& value) const {
        expect(value, Json::value_t::object, "method", "an object");
        ProjectDocument::Method method;
        for (const auto& [key, field] : value.items()) {
            if (key == "id") {
                expect(field, Json::value_t::string, "method.id", "a string");
                method.id = field.get<std::string>();
            } else if (key == "parameters") {
                expect(field, Json::value_t::object, "method.parameters", "an object");
                for (const auto& [name, setting] : field.items())
                    method.values.emplace_back(name, setting.is_string() ? setting.get<std::string>() : setting.dump());
            } else {
                fail("method", "unknown field '" + key + "'");
            }
        }
        if (method.id.empty()) fail("method", "needs an \"id\"");
        return method;
    }

    evaluation::AwardRule award(const Json& value) const {
        expect(value, Json::value_t::string, "award", "a string");
        const auto rule = awardRuleNamed(value.get<std::string>());
        if (!rule) fail("award", "must be \"highest\" or \"lowest\", not '" + value.get<std::string>() + "'");
        return *rule;
    }

    BidRow row(const Json& value, const std::string& where) const {
        expect(value, Json::value_t::object, where, "an object");
        BidRow bid;
        for (const auto& [key, field] : value.items()) {
            const std::string at = where + "." + key;
            if (key == "cells") cells(field, at, bid);
            else if (key == "colors") colors(field, at, bid);
            else if (key == "strike") strike(field, at, bid);
            else fail(where, "unknown field '" + key + "'");
        }
        return bid;
    }

private:
    void checkLength(const Json& list, const std::string& where, std::size_t most) const {
        expect(list, Json::value_t::array, where, "an array");
        if (list.size() > most) fail(where, "holds more than " + std::to_string(most) + " entries");
    }

    void cells(const Json& list, const std::string& where, BidRow& bid) const {
        checkLength(list, where, bid.cells.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            expect(list[i], Json::value_t::string, where + "[" + std::to_string(i) + "]", "a string");
            bid.cells[i] = list[i].get<std::string>();
        }
    }

    void colors(const Json& list, const std::string& where, BidRow& bid) const {
        checkLength(list, where, bid.colors.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (list[i].is_null()) continue;
            expect(list[i], Json::value_t::string, at, "a colour text or null");
            const auto color = parseColorText(list[i].get<std::string>());
            if (!color) fail(at, "'" + list[i].get<std::string>() + "' is no colour (#RRGGBB, system:N, none or null)");
            bid.colors[i] = *color;
        }
    }

    void strike(const Json& list, const std::string& where, BidRow& bid) const {
        checkLength(list, where, bid.strike.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            expect(list[i], Json::value_t::boolean, where + "[" + std::to_string(i) + "]", "true or false");
            bid.strike[i] = list[i].get<bool>();
        }
    }

    const std::string& source_;
};

}  // namespace

ProjectDocument parseProjectJson(std::string_view json, const std::string& source) {
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        // Malformed text, or a number past the double range.
        throw FileError(source + ": " + e.what());
    }
    const Reader reader(source);
    reader.expect(root, Json::value_t::object, "the document", "a JSON object");
    ProjectDocument document;
    for (const auto& [key, value] : root.items()) {
        if (key == "texts") {
            document.texts = reader.texts(value);
        } else if (key == "kFactor") {
            document.kFactor = reader.kFactor(value);
        } else if (key == "award") {
            document.awardRule = reader.award(value);
        } else if (key == "method") {
            document.method = reader.method(value);
        } else if (key == "rows") {
            reader.expect(value, Json::value_t::array, "rows", "an array");
            document.rows.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                document.rows.push_back(reader.row(value[i], "rows[" + std::to_string(i) + "]"));
        } else if (key != "run") {
            reader.fail("the document", "unknown key '" + key + "'");
        }
    }
    return document;
}

}  // namespace bidsim::cli
