#pragma once
// Reading JSON text so that a fault names its place, shared by the method
// reader and the method editor.

#include <nlohmann/json.hpp>
#include <string_view>

#include "evaluation/json_text_error.h"

namespace bidsim::evaluation {

// The error for an exception the JSON parser threw on `text`.
JsonTextError jsonTextError(std::string_view text, const nlohmann::json::exception& e);

// Parses JSON text into `Json` (nlohmann::json or nlohmann::ordered_json);
// throws JsonTextError.
template <class Json>
Json parseJsonText(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw jsonTextError(text, e);
    } catch (const nlohmann::json::out_of_range& e) {
        throw jsonTextError(text, e);
    }
}

}  // namespace bidsim::evaluation
