#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bidsim::storage {

// Texts outside the grid cells are stored in code page 936; we read and write
// them as GB18030, its superset, so that every character survives.

// Throws StorageError for invalid UTF-8 (GB18030 can hold every Unicode character).
std::string utf8ToGbk(std::string_view utf8);
// Bytes that are no valid GB18030 sequence each become U+FFFD, so a damaged
// file still shows the readable rest of its texts.
std::string gbkToUtf8(std::string_view bytes);
// The text of GB18030 bytes, or nothing when some bytes are no valid GB18030
// sequence (so that a file in another encoding is not taken for one).
std::optional<std::string> gbkToUtf8Strict(std::string_view bytes);
// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// The longest prefix of GB18030 bytes of at most maxBytes bytes that ends on a
// character boundary.
std::size_t gbkPrefixLength(std::string_view gbk, std::size_t maxBytes);

// Throws StorageError for invalid UTF-8.
std::u16string utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

// The same for the UTF-16 little-endian bytes a stream stores (an odd last byte is ignored).
std::string utf16LeToUtf8(std::string_view bytes);
// How many UTF-16 units a UTF-8 text takes; throws StorageError for invalid UTF-8.
std::size_t utf16Length(std::string_view utf8);
// Appends a UTF-8 text as UTF-16 little-endian bytes; throws StorageError for invalid UTF-8.
void appendUtf16Le(std::string& out, std::string_view utf8);

}  // namespace bidsim::storage
