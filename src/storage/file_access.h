#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/storage_error.h"

namespace bidsim::storage {

// Throws FileAccessError "what \"path\". reason" with the system's reason for `error`.
[[noreturn]] void failFileAccess(const char* what, const std::string& path, int error);
[[noreturn]] void failFileAccess(const char* what, const std::string& path, const char* reason);

// The Chinese refusal of a file above the size bound, for reading or saving.
[[noreturn]] void failTooLarge(const char* action, const std::string& path, std::uint64_t size);

inline constexpr const char* kNotRegularFileReason = "Not a regular file";

// The reason of a failed access in the user's words: the common system errors
// in Chinese, any other as the system gave it.
std::string reasonInChinese(const FileAccessError& error);

// The whole failure in the user's words, naming the file once: "无法打开文件
// "a.csv"：文件不存在", "无法写入文件"x.qtd"：没有写入的权限", as a project file
// that cannot be opened is told. A message that
// is already Chinese stays as it is.
std::string fileAccessMessage(const FileAccessError& error);

std::string folderOf(const std::string& path);
std::string baseNameOf(const std::string& path);

}  // namespace bidsim::storage
