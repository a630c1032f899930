#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bidsim::storage {

// No file the program reads or writes may be larger: far above any real
// project (a 60,000-bid project is a few megabytes), far below what would
// exhaust memory.
inline constexpr std::uint64_t kMaxFileBytes = 256ull << 20;

// The one way the program writes a file: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the target,
// and the folder is flushed too. A symbolic link is followed and the file it
// points to is replaced; the link stays. A replaced file keeps its permissions,
// and its owner and group as far as this user may set them. Refused, with
// nothing touched: a target that exists and is no regular file, a read-only
// target or folder, more than kMaxFileBytes. Temporary files that killed saves
// of the same target left behind are removed. On any failure the old file
// stays as it was, the temporary is removed, and a FileAccessError names the
// path and the reason.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Takes the bytes of a file in pieces.
using ByteWriter = std::function<void(std::string_view)>;

// The same for a file of `size` bytes that `produce` hands over in pieces, so
// that a large file is never held whole. Producing other than `size` bytes is
// a fault of the caller: the old file stays and a std::logic_error says so.
void writeFileAtomically(const std::string& path, std::uint64_t size, const std::function<void(const ByteWriter&)>& produce);

// Reads a whole regular file of at most kMaxFileBytes, allocating no more than
// its size. FileAccessError "Cannot open file \"path\". reason" when it cannot
// be opened or is no regular file (a folder, device, pipe), a Chinese message
// naming the bound when it is too large, "Cannot read file ..." when reading
// fails.
std::string readWholeFile(const std::string& path);

// True when the path names an existing file (or anything else that exists).
bool fileExists(const std::string& path);

}  // namespace bidsim::storage
