#pragma once

#include <string>
#include <string_view>

namespace bidsim::exchange {

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Gb18030 };

struct DecodedText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Decodes the bytes of a text file as spreadsheet programs save them: UTF-8
// with or without a byte-order mark, UTF-16 with a byte-order mark, or, when
// the bytes are no valid UTF-8, GB18030 (GBK, what Excel and WPS save on
// Chinese Windows). Bytes that fit none of them, and binary files, throw
// ExchangeError naming `source`.
DecodedText decodeTableText(std::string_view bytes, const std::string& source);

}  // namespace bidsim::exchange
