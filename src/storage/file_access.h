#pragma once

#include <cstdint>
#include <string>

namespace bidsim::storage {

// Throws FileAccessError "what \"path\". reason" with the system's reason for `error`.
[[noreturn]] void failFileAccess(const char* what, const std::string& path, int error);
[[noreturn]] void failFileAccess(const char* what, const std::string& path, const char* reason);

// The Chinese refusal of a file above the size bound, for reading or saving.
[[noreturn]] void failTooLarge(const char* action, const std::string& path, std::uint64_t size);

std::string folderOf(const std::string& path);
std::string baseNameOf(const std::string& path);

}  // namespace bidsim::storage
