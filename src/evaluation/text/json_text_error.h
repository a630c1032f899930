#pragma once
// A JSON text that does not read, with the place of the fault.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bidsim::evaluation {

// How deep the lists and objects of a JSON text may nest. Real documents stay
// within a dozen levels; the bound keeps every reader and writer of a value
// that recurses (copies, comparisons, dump) to a stack depth a file cannot
// drive further.
inline constexpr std::size_t kMaxJsonDepth = 256;

// A place in a text, as an editor shows it: lines and columns count from 1, a
// column counts characters, not bytes. Line 0: the place is not known.
struct TextPlace {
    std::size_t line = 0;
    std::size_t column = 0;
};

TextPlace placeOfByte(std::string_view text, std::size_t byte);

// "第 L 行第 C 列", or "（文档）" when the place is not known.
std::string placeText(const TextPlace& place);

// A syntax fault, a text in another encoding than UTF-8 (GBK, say), a number
// past the range of a double (whose text is kept in `number`), or lists and
// objects nested deeper than kMaxJsonDepth.
class JsonTextError : public std::runtime_error {
public:
    enum class Fault { Syntax, NotUtf8, NumberTooLarge, TooDeep };
    JsonTextError(Fault fault, TextPlace place, std::string number);

    Fault fault() const { return fault_; }
    const TextPlace& place() const { return place_; }
    const std::string& number() const { return number_; }
    // What is wrong, as a sentence for the user ("不是有效的 JSON 文本", ...).
    std::string problem() const;

private:
    Fault fault_;
    TextPlace place_;
    std::string number_;
};

}  // namespace bidsim::evaluation
