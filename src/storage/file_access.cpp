/*
 * Builds file access errors and turns them into the user's language. The failFileAccess overloads
 * throw FileAccessError with an English message of the form what "path". reason. fileAccessMessage
 * later recognises that English prefix and rewrites the message in Chinese, choosing the reason by
 * errno and by whether the action writes. A message with no known prefix, such as failTooLarge's
 * Chinese text, comes back unchanged. folderOf and baseNameOf split a path at its last slash.
 */
#include "storage/file_access.h"

#include <cerrno>
#include <cstring>

#include "storage/safe_file.h"
#include "storage/storage_error.h"

namespace bidsim::storage {

void failFileAccess(const char* what, const std::string& path, int error) {
    const char* reason = std::strerror(error);
    throw FileAccessError(path, std::string(what) + " \"" + path + "\". " + reason, reason, error);
}

void failFileAccess(const char* what, const std::string& path, const char* reason) {
    throw FileAccessError(path, std::string(what) + " \"" + path + "\". " + reason, reason);
}

void failTooLarge(const char* action, const std::string& path, std::uint64_t size) {
    // kMaxFileBytes >> 20 gives the bound in whole MB, rounded down.
    const std::string reason = "大小为 " + std::to_string(size) + " 字节，超过了上限 " + std::to_string(kMaxFileBytes) +
                               " 字节（" + std::to_string(kMaxFileBytes >> 20) +
                               " MB，远大于任何真实的工程文件），不是本程序能处理的文件";
    throw FileAccessError(path, std::string("无法") + action + "文件\"" + path + "\"：" + reason, reason);
}

std::string reasonInChinese(const FileAccessError& error) {
    switch (error.code()) {
    case ENOENT: return "文件不存在";
    case ENOTDIR: return "路径中的某一级不是文件夹";
    case EACCES:
    case EPERM: return "没有读取这个文件的权限";
    case EISDIR: return "这是一个文件夹，不是文件";
    case ENAMETOOLONG: return "文件名太长";
    case ELOOP: return "路径中的符号链接过多";
    default: break;
    }
    // A non-regular file carries no errno code, so it is recognised by its reason text.
    if (error.reason() == kNotRegularFileReason) return "这不是普通文件（是设备、管道或套接字）";
    return error.reason();
}

std::string fileAccessMessage(const FileAccessError& error) {
    struct Action {
        std::string_view english;
        const char* chinese;
        bool writes;
    };
    // Create and write share one Chinese wording. `writes` decides what EACCES and ENOENT mean: a
    // missing file when reading, a missing folder when writing.
    constexpr Action kActions[] = {
        {"Cannot open file", "无法打开文件", false},      {"Cannot read file", "无法读取文件", false},
        {"Cannot create file", "无法写入文件", true},     {"Cannot write file", "无法写入文件", true},
        {"Cannot rename file", "无法改名文件", true},     {"Cannot create folder", "无法创建文件夹", true},
        {"Cannot delete file", "无法删除文件", true},
    };
    const std::string_view message = error.what();
    for (const Action& action : kActions) {
        if (!message.starts_with(action.english)) continue;
        std::string reason;
        switch (error.code()) {
        case EACCES:
        case EPERM: reason = action.writes ? "没有写入的权限" : "没有读取这个文件的权限"; break;
        case ENOENT: reason = action.writes ? "所在的文件夹不存在" : "文件不存在"; break;
        case ENOSPC: reason = "磁盘空间不足"; break;
        case EROFS: reason = "文件系统是只读的"; break;
        case EEXIST: reason = "文件已存在"; break;
        default: reason = reasonInChinese(error); break;
        }
        // This reason replaces whatever the error code gave.
        if (error.reason() == std::string_view("No file name given")) reason = "没有给出文件名";
        return std::string(action.chinese) + "\"" + error.path() + "\"：" + reason;
    }
    return std::string(message);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "a.csv" gives ".", "/a.csv" gives "/", and "x/y/a.csv" gives "x/y".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A path that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace bidsim::storage
