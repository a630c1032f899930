#pragma once

#include <string>
#include <string_view>

namespace bidsim::storage {

// The one way the program writes a file: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the target,
// and the folder is flushed too. On any failure the old file stays as it was,
// the temporary is removed, and a StorageError names the path and the reason.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file; StorageError "Cannot open file \"path\". reason" when it
// cannot be opened, "Cannot read file ..." when reading fails.
std::string readWholeFile(const std::string& path);

// True when the path names an existing file (or anything else that exists).
bool fileExists(const std::string& path);

}  // namespace bidsim::storage
