#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bidsim::storage {

// The files last opened or saved, kept in the settings file in a section of
// their own (RecentFiles, keys File1 to File8, most recent first, paths in
// code page 936 like the file's other texts). Every change reads the file
// anew, so that two running programs add to one list instead of overwriting
// each other's, and leaves all other sections and keys as they were.
inline constexpr std::size_t kRecentFilesKept = 8;

// The list as stored (UTF-8 paths); empty without a file or section. Empty
// values and repeated paths are skipped.
std::vector<std::string> readRecentFiles(const std::string& iniPath);

// Puts `path` first (once) and keeps the eight most recent; answers the new list.
// A path holding a line break cannot be stored in the file and is not kept.
std::vector<std::string> rememberRecentFile(const std::string& iniPath, const std::string& path);

// Takes `path` out of the list; answers the new list.
std::vector<std::string> forgetRecentFile(const std::string& iniPath, const std::string& path);

}  // namespace bidsim::storage
