#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bidsim::evaluation {

// The one UTF-8 decoder and encoder of the program. A sequence is valid when it
// is the shortest form of a code point up to U+10FFFF that is no surrogate.

// Decodes the character at text[i] and moves i past it; false, with i where it
// was, for an invalid, truncated, overlong or surrogate sequence.
bool decodeUtf8At(std::string_view text, std::size_t& i, char32_t& cp);

// The code points of a UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

bool isValidUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t cp);

}  // namespace bidsim::evaluation
