#pragma once
// Reading JSON text so that a fault names its place, shared by the method
// reader, the method editor and the command line's project reader.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "evaluation/text/json_text_error.h"

namespace bidsim::evaluation {

// The error for an exception the JSON parser threw on `text`.
JsonTextError jsonTextError(std::string_view text, const nlohmann::json::exception& e);

// Throws JsonTextError(TooDeep) at the bracket that opens level
// kMaxJsonDepth + 1, or the syntax fault that comes before it. A linear scan
// that keeps nothing: run it before a parser builds values.
void checkJsonDepth(std::string_view text);

// Parses JSON text into `Json` (nlohmann::json or nlohmann::ordered_json);
// throws JsonTextError.
template <class Json>
Json parseJsonText(std::string_view text) {
    checkJsonDepth(text);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw jsonTextError(text, e);
    } catch (const nlohmann::json::out_of_range& e) {
        throw jsonTextError(text, e);
    }
}

// A text quoted for a message: at most a few dozen characters (longer ones
// end in "…"), control characters shown as blanks.
std::string quotedText(std::string_view text);

}  // namespace bidsim::evaluation
