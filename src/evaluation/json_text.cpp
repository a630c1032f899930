/*
 * Turns the JSON parser's exceptions into JsonTextError values that name a line and column.
 * placeOfByte walks the text up to a byte offset, counting lines and UTF-8 characters.
 * jsonTextError takes the place from a parse error's byte, or else searches for the overflowing
 * number's token. placeText and problem then give the texts a reader sees.
 */
#include "evaluation/json_text.h"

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
    if (place.line == 0) return "(document)";
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

JsonTextError::JsonTextError(Fault fault, TextPlace place, std::string number)
    : std::runtime_error(placeText(place)), fault_(fault), place_(place), number_(std::move(number)) {}

std::string JsonTextError::problem() const {
    if (fault_ == Fault::Syntax) return "not valid JSON";
    return "the number " + (number_.empty() ? std::string() : number_ + " ") + "is too large";
}

JsonTextError jsonTextError(std::string_view text, const nlohmann::json::exception& e) {
    // The place is taken one byte before the parser's reported byte, and 0 is kept at 0 so the
    // subtraction cannot wrap.
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return {JsonTextError::Fault::Syntax, placeOfByte(text, parse->byte == 0 ? 0 : parse->byte - 1), {}};
    // A number past the double range ("1E999"): the parser names the token
    // but not its place, so find the token to point at it.
    const std::string what = e.what();
    // The token is whatever lies between the first two single quotes of the message; without them
    // it stays empty.
    const std::size_t open = what.find('\'');
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    const std::string token = close == std::string::npos ? std::string() : what.substr(open + 1, close - open - 1);
    const std::size_t at = token.empty() ? std::string::npos : text.find(token);
    return {JsonTextError::Fault::NumberTooLarge, at == std::string::npos ? TextPlace{} : placeOfByte(text, at), token};
}

}  // namespace bidsim::evaluation
