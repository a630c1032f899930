/*
 * Writes and reads the key/value extension block. appendExtensionBlock checks every pair and
 * builds the body in a separate string first. That way the length is known before the tag and
 * length go out, and any throw leaves `out` untouched. readExtensionBlock checks the tag and the
 * outer length against the whole input. A BodyReader then walks the body pair by pair, checking
 * each length before slicing. Both sides refuse duplicate keys, so the first match that
 * extensionValue finds is the only match.
 */
#include "storage/extension_block.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "storage/byte_io.h"
#include "storage/storage_error.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

[[noreturn]] void damaged(const std::string& what) { throw StorageError("附加数据块已损坏：" + what); }

bool holdsKey(const ExtensionEntries& entries, std::string_view key) {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
}

void putText(std::string& out, const std::string& text) {
    if (!isValidUtf8(text)) throw StorageError("附加数据\"" + text + "\"不是有效的 UTF-8 文字，无法保存");
    // The length prefix is an int32, so a text longer than INT32_MAX bytes cannot be written.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw StorageError("附加数据过长，无法保存");
    putI32(out, static_cast<std::int32_t>(text.size()));
    out.append(text);
}

// Reads the body's texts, never beyond its end.
class BodyReader {
public:
    explicit BodyReader(std::string_view body) : body_(body) {}

    bool atEnd() const { return pos_ == body_.size(); }

    std::string text(const char* what) {
        // Comparing the remainder instead of pos_ + 4 avoids overflow; pos_ never passes the
        // body's size.
        if (body_.size() - pos_ < 4) damaged(std::string(what) + "的长度被截断");
        const std::int32_t length = getI32(body_, pos_);
        pos_ += 4;
        // A negative length would turn into a huge size_t, so it is refused before the cast.
        if (length < 0) damaged(std::string(what) + "的长度为负数");
        if (body_.size() - pos_ < static_cast<std::size_t>(length)) damaged(std::string(what) + "超出了数据块的末尾");
        std::string value(body_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        if (!isValidUtf8(value)) damaged(std::string(what) + "不是有效的 UTF-8 文字");
        return value;
    }

private:
    std::string_view body_;
    std::size_t pos_ = 0;
};

}  // namespace

void appendExtensionBlock(std::string& out, const ExtensionEntries& entries) {
    std::string body;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = entries[i].first;
        const std::string& value = entries[i].second;
        // Each key is checked only against the entries before it, so the error names the second
        // occurrence; the cost grows with the square of the entry count.
        if (std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const auto& earlier) { return earlier.first == key; }))
            throw StorageError("附加数据的键\"" + key + "\"出现了两次");
        putText(body, key);
        putText(body, value);
    }
    if (body.size() > static_cast<std::size_t>(INT32_MAX)) throw StorageError("附加数据过长，无法保存");
    out.append(kExtensionTag);
    putI32(out, static_cast<std::int32_t>(body.size()));
    out.append(body);
}

ExtensionEntries readExtensionBlock(std::string_view bytes) {
    if (bytes.size() < kExtensionTag.size() || bytes.substr(0, kExtensionTag.size()) != kExtensionTag)
        damaged("标记不是\"" + std::string(kExtensionTag) + "\"");
    std::size_t pos = kExtensionTag.size();
    if (bytes.size() - pos < 4) damaged("数据块的长度被截断");
    const std::int32_t length = getI32(bytes, pos);
    pos += 4;
    if (length < 0) damaged("数据块的长度为负数");
    const std::size_t rest = bytes.size() - pos;
    if (rest < static_cast<std::size_t>(length)) damaged("数据块超出了文件末尾");
    // The block must end exactly where the input ends. Three trailing bytes, for example, give
    // "数据块之后还有 3 个多余的字节".
    if (rest > static_cast<std::size_t>(length))
        damaged("数据块之后还有 " + std::to_string(rest - static_cast<std::size_t>(length)) + " 个多余的字节");

    BodyReader body(bytes.substr(pos));
    ExtensionEntries entries;
    while (!body.atEnd()) {
        std::string key = body.text("键");
        // The duplicate is refused before its value is read, so the error names the key even when
        // the value is also damaged.
        if (holdsKey(entries, key)) damaged("键\"" + key + "\"出现了两次");
        std::string value = body.text(("键\"" + key + "\"的值").c_str());
        entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

std::optional<std::string> extensionValue(const ExtensionEntries& entries, std::string_view key) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == entries.end()) return std::nullopt;
    return found->second;
}

}  // namespace bidsim::storage
