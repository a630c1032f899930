#include "storage/file_access.h"

#include <cstring>

#include "storage/safe_file.h"
#include "storage/storage_error.h"

namespace bidsim::storage {

void failFileAccess(const char* what, const std::string& path, int error) {
    failFileAccess(what, path, std::strerror(error));
}

void failFileAccess(const char* what, const std::string& path, const char* reason) {
    throw FileAccessError(path, std::string(what) + " \"" + path + "\". " + reason, reason);
}

void failTooLarge(const char* action, const std::string& path, std::uint64_t size) {
    const std::string reason = "大小为 " + std::to_string(size) + " 字节，超过了上限 " + std::to_string(kMaxFileBytes) +
                               " 字节（" + std::to_string(kMaxFileBytes >> 20) +
                               " MB，远大于任何真实的工程文件），不是本程序能处理的文件";
    throw FileAccessError(path, std::string("无法") + action + "文件\"" + path + "\"：" + reason, reason);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace bidsim::storage
