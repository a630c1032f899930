/*
 * Turns the JSON parser's exceptions into JsonTextError with the line and column an editor shows.
 * It also refuses nesting past kMaxJsonDepth by a scan before any values are built. When it finds
 * an over-deep bracket, checkJsonDepth parses the text up to it with SyntaxCheck, a SAX handler
 * that keeps no values, so a syntax fault before the bracket is reported instead. quotedText
 * shortens and cleans texts quoted in messages.
 */
#include "evaluation/text/json_text.h"

#include <optional>

namespace bidsim::evaluation {

TextPlace placeOfByte(std::string_view text, std::size_t byte) {
    TextPlace place{1, 1};
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}

std::string placeText(const TextPlace& place) {
    if (place.line == 0) return "（文档）";
    return "第 " + std::to_string(place.line) + " 行第 " + std::to_string(place.column) + " 列";
}

// what() carries only the place; problem() gives the sentence.
JsonTextError::JsonTextError(Fault fault, TextPlace place, std::string number)
    : std::runtime_error(placeText(place)), fault_(fault), place_(place), number_(std::move(number)) {}

std::string JsonTextError::problem() const {
    switch (fault_) {
    case Fault::Syntax: return "不是有效的 JSON 文本";
    case Fault::NotUtf8: return "不是UTF-8编码（请把文件另存为UTF-8编码）";
    case Fault::NumberTooLarge:
        // The number is quoted with a blank on each side when known, and left out otherwise.
        return "数字" + (number_.empty() ? std::string() : " " + quotedText(number_) + " ") + "超出了可以计算的范围";
    case Fault::TooDeep: return "列表和对象嵌套超过 " + std::to_string(kMaxJsonDepth) + " 层";
    }
    return {};
}

JsonTextError jsonTextError(std::string_view text, const nlohmann::json::exception& e) {
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
        // The parser checks every string's bytes; a file saved as GBK fails there.
        const bool notUtf8 = std::string_view(parse->what()).find("ill-formed UTF-8") != std::string_view::npos;
        // The parser's byte is moved back one, staying at 0, before it becomes a place.
        return {notUtf8 ? JsonTextError::Fault::NotUtf8 : JsonTextError::Fault::Syntax,
                placeOfByte(text, parse->byte == 0 ? 0 : parse->byte - 1), {}};
    }
    // A number past the double range ("1E999"): the parser names the token
    // but not its place, so find the token to point at it.
    const std::string what = e.what();
    // The token is taken from between the first two single quotes of the message and found at its
    // first occurrence in the text. With no token the place stays unknown and reads "（文档）".
    const std::size_t open = what.find('\'');
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    const std::string token = close == std::string::npos ? std::string() : what.substr(open + 1, close - open - 1);
    const std::size_t at = token.empty() ? std::string::npos : text.find(token);
    return {JsonTextError::Fault::NumberTooLarge, at == std::string::npos ? TextPlace{} : placeOfByte(text, at), token};
}

namespace {

// Reads a text for its syntax alone, keeping no values, and remembers the
// first fault.
class SyntaxCheck {
public:
    using Json = nlohmann::json;
    // Each value callback returns true so parsing goes on without storing anything; parse_error
    // keeps the position and the converted error, then returns false to stop.
    explicit SyntaxCheck(std::string_view text) : text_(text) {}
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
        position_ = position;
        error_.emplace(jsonTextError(text_, e));
        return false;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::optional<JsonTextError> error_;
};

}  // namespace

void checkJsonDepth(std::string_view text) {
    // Quotes open and close strings, and a backslash skips the next character inside them, so
    // brackets in strings never count.
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The bracket that raises depth to kMaxJsonDepth + 1 is the fault.
            if (++depth <= kMaxJsonDepth) continue;
            // A fault of syntax before this bracket is the one to name: the
            // text up to it nests no deeper than the bound.
            const std::string_view before = text.substr(0, i + 1);
            SyntaxCheck check(before);
            nlohmann::json::sax_parse(before, &check);
            // The text up to the bracket ends with an open bracket and so always fails to parse.
            // Only a fault found within that text is thrown, and otherwise TooDeep is thrown at
            // the bracket.
            if (check.error_ && check.position_ <= before.size()) throw *check.error_;
            throw JsonTextError(JsonTextError::Fault::TooDeep, placeOfByte(text, i), {});
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

std::string quotedText(std::string_view text) {
    // Characters, not bytes, are counted: exactly 40 characters are quoted whole, while a 41st is
    // replaced by "…".
    constexpr std::size_t kMostCharacters = 40;
    std::string out = "“";
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (characters == kMostCharacters) {
            out += "…";
            break;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. Any other byte starts nothing.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end or broken by a non-continuation byte is shown as '?', one
        // byte at a time.
        bool whole = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out += '?';  // a byte that starts no character is not shown as itself
            ++i;
        } else if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            out += ' ';
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
        ++characters;
    }
    return out + "”";
}

}  // namespace bidsim::evaluation
