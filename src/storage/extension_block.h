#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bidsim::storage {

// A tagged block of key/value texts that a project file carries after its 17
// texts when it holds more than those texts can say. Layout: the tag "BSX1",
// the body length N (int32 little-endian), then N bytes of pairs, each an
// int32 length + UTF-8 key and an int32 length + UTF-8 value.
inline constexpr std::string_view kExtensionTag = "BSX1";

using ExtensionEntries = std::vector<std::pair<std::string, std::string>>;

// Appends the whole block. Throws StorageError for a key or value that is no
// UTF-8, a key given twice, or a block too long for its length field.
void appendExtensionBlock(std::string& out, const ExtensionEntries& entries);

// Reads a block that fills `bytes` exactly. A wrong tag, a length running past
// the end or past the body, a pair cut off, bytes after the block, a key given
// twice or a text that is no UTF-8 throw StorageError with a Chinese reason.
ExtensionEntries readExtensionBlock(std::string_view bytes);

// The value of `key`, if the entries hold it.
std::optional<std::string> extensionValue(const ExtensionEntries& entries, std::string_view key);

}  // namespace bidsim::storage
