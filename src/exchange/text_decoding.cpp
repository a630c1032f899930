#include "exchange/text_decoding.h"

#include "exchange/exchange_error.h"
#include "storage/text_encoding.h"

namespace bidsim::exchange {

namespace {

std::u16string utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return units;
}

}  // namespace

DecodedText decodeTableText(std::string_view bytes, const std::string& source) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        if (!storage::isValidUtf8(bytes)) throw ExchangeError(source, "标明为 UTF-8 编码，但其中有不是 UTF-8 的字节，无法读取。");
        return {std::string(bytes), TextEncoding::Utf8Bom};
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
        if (bytes.size() % 2 != 0) throw ExchangeError(source, "标明为 UTF-16 编码，但长度不是偶数个字节，文件不完整。");
        return {storage::utf16ToUtf8(utf16Units(bytes, bigEndian)), bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le};
    }
    // A NUL byte is in no text file of these encodings: a binary file, or
    // UTF-16 without its byte-order mark.
    if (bytes.find('\0') != std::string_view::npos)
        throw ExchangeError(source, "不是文本文件（CSV 文件须为 UTF-8、带字节顺序标记的 UTF-16 或 GBK 编码），无法读取。");
    if (storage::isValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
    // GBK text is almost never valid UTF-8: its lead bytes 0x81-0xFE are
    // followed by bytes that UTF-8 does not allow there.
    if (auto text = storage::gbkToUtf8Strict(bytes)) return {std::move(*text), TextEncoding::Gb18030};
    throw ExchangeError(source, "的编码无法识别（既不是 UTF-8，也不是 GBK/GB18030），无法读取。");
}

}  // namespace bidsim::exchange
