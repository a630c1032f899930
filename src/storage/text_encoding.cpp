#include "storage/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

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
            throw StorageError(std::string("Text conversion from ") + from + " to " + to + " is not available");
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

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 character at text[i], advancing i; returns false for an
// invalid, overlong or surrogate sequence.
bool decodeUtf8(std::string_view text, std::size_t& i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b0 = byte(i);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (text.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

}  // namespace

std::string utf8ToGbk(std::string_view utf8) {
    thread_local Converter toGbk("GB18030", "UTF-8");
    return toGbk.convert(utf8, [](std::string&, std::string_view) -> std::size_t {
        throw StorageError("The text is no valid UTF-8 and cannot be stored in code page 936");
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

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < bytes.size()) {
        // ASCII runs are the common case.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!decodeUtf8(bytes, i, cp)) return false;
    }
    return true;
}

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
        if (!decodeUtf8(utf8, i, cp)) throw StorageError("The text is no valid UTF-8");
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
    forEachCodePoint(count, unitAt, [&](char32_t cp) { appendUtf8(out, cp); });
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
    forEachUtf16Unit(utf8, [&](char16_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    });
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
