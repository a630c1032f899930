#pragma once
// A JSON text that does not read, with the place of the fault.

#include <stdexcept>
#include <string>
#include <string_view>

namespace bidsim::evaluation {

// A place in a text, as an editor shows it: lines and columns count from 1, a
// column counts characters, not bytes. Line 0: the place is not known.
struct TextPlace {
    std::size_t line = 0;
    std::size_t column = 0;
};

TextPlace placeOfByte(std::string_view text, std::size_t byte);

// "line L, column C", or "(document)" when the place is not known.
std::string placeText(const TextPlace& place);

// A syntax fault, or a number past the range of a double (whose text is kept
// in `number`).
class JsonTextError : public std::runtime_error {
public:
    enum class Fault { Syntax, NumberTooLarge };
    JsonTextError(Fault fault, TextPlace place, std::string number);

    Fault fault() const { return fault_; }
    const TextPlace& place() const { return place_; }
    const std::string& number() const { return number_; }
    // "not valid JSON" or "the number 1E999 is too large".
    std::string problem() const;

private:
    Fault fault_;
    TextPlace place_;
    std::string number_;
};

}  // namespace bidsim::evaluation
