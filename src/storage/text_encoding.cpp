#include "storage/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "evaluation/text/utf8.h"
#include "storage/storage_error.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// One iconv descriptor per direction and thread: opening one costs more than
// converting a short text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw StorageError(std::string("本机无法把 ") + from + " 编码的文字转换为 " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; onInvalid is called with the remaining input when
    // a sequence cannot be converted and returns how many bytes to skip (0: give up).
    template <class OnInvalid>
    std::string convert(std::string_view input, OnInvalid onInvalid) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(input.size() * 2 + 8);
        char buffer[4096];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* o = buffer;
            std::size_t oLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, static_cast<std::size_t>(o - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            const std::size_t skip = onInvalid(out, std::string_view(in, inLeft));
            if (skip == 0) break;
            in += skip;
            inLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string utf8ToGbk(std::string_view utf8) {
    thread_local Converter toGbk("GB18030", "UTF-8");
    return toGbk.convert(utf8, [](std::string&, std::string_view) -> std::size_t {
        throw StorageError("文字不是有效的 UTF-8 编码，无法按 GBK 编码保存");
    });
}

std::string gbkToUtf8(std::string_view bytes) {
    thread_local Converter fromGbk("UTF-8", "GB18030");
    return fromGbk.convert(bytes, [](std::string& out, std::string_view) -> std::size_t {
        out.append(kReplacementUtf8);
        return 1;
    });
}

std::optional<std::string> gbkToUtf8Strict(std::string_view bytes) {
    thread_local Converter fromGbk("UTF-8", "GB18030");
    bool valid = true;
    std::string text = fromGbk.convert(bytes, [&](std::string&, std::string_view) -> std::size_t {
        valid = false;
        return 0;
    });
    if (!valid) return std::nullopt;
    return text;
}

bool isValidUtf8(std::string_view bytes) { return evaluation::isValidUtf8(bytes); }

std::size_t gbkPrefixLength(std::string_view gbk, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto lead = static_cast<std::uint8_t>(gbk[i]);
        std::size_t len = 1;
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size()) {
            const auto second = static_cast<std::uint8_t>(gbk[i + 1]);
            len = (second >= 0x30 && second <= 0x39) ? 4 : 2;
        }
        if (i + len > maxBytes || i + len > gbk.size()) break;
        i += len;
    }
    return i;
}

namespace {

// Calls `unit` for each UTF-16 unit of a UTF-8 text; throws for invalid UTF-8.
template <class Unit>
void forEachUtf16Unit(std::string_view utf8, Unit&& unit) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!evaluation::decodeUtf8At(utf8, i, cp)) throw StorageError("文字不是有效的 UTF-8 编码");
        if (cp < 0x10000) {
            unit(static_cast<char16_t>(cp));
        } else {
            cp -= 0x10000;
            unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
            unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
}

// Calls `codePoint` for each character of UTF-16 units (count, unitAt(i));
// unpaired surrogates give U+FFFD.
template <class UnitAt, class CodePoint>
void forEachCodePoint(std::size_t count, UnitAt&& unitAt, CodePoint&& codePoint) {
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
            codePoint(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            codePoint(0xFFFD);
        } else {
            codePoint(u);
        }
    }
}

std::size_t utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// UTF-8 of UTF-16 units, sized exactly first: a short text stays within the
// string's own buffer instead of taking memory from the heap.
template <class UnitAt>
std::string utf8OfUnits(std::size_t count, UnitAt&& unitAt) {
    std::size_t length = 0;
    forEachCodePoint(count, unitAt, [&](char32_t cp) { length += utf8Length(cp); });
    std::string out;
    out.reserve(length);
    forEachCodePoint(count, unitAt, [&](char32_t cp) { evaluation::appendUtf8(out, cp); });
    return out;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    forEachUtf16Unit(utf8, [&](char16_t u) { out.push_back(u); });
    return out;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    forEachUtf16Unit(utf8, [&](char16_t) { ++units; });
    return units;
}

void appendUtf16Le(std::string& out, std::string_view utf8) {
    // Room for the most units the text can have (one per byte), written in
    // place and cut to what was written: a saved sheet writes every cell here.
    const std::size_t start = out.size();
    out.resize(start + 2 * utf8.size());
    char* next = out.data() + start;
    try {
        forEachUtf16Unit(utf8, [&](char16_t u) {
            *next++ = static_cast<char>(u & 0xFF);
            *next++ = static_cast<char>(u >> 8);
        });
    } catch (...) {
        out.resize(start);
        throw;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    return utf8OfUnits(utf16.size(), [&](std::size_t i) { return utf16[i]; });
}

std::string utf16LeToUtf8(std::string_view bytes) {
    return utf8OfUnits(bytes.size() / 2, [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                     (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    });
}

}  // namespace bidsim::storage
