#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace bidsim::storage::testing {

// What a folder holds, entry by entry: kind, permissions, owner, size, the
// bytes of small regular files and where links point. Two equal snapshots
// mean the folder was left as it was.
struct EntryState {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    off_t size = 0;
    std::string content;
    bool operator==(const EntryState&) const = default;
};
using FolderSnapshot = std::map<std::string, EntryState>;

inline FolderSnapshot snapshotOf(const std::filesystem::path& folder) {
    FolderSnapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        EntryState state{st.st_mode, st.st_uid, st.st_gid, S_ISREG(st.st_mode) ? st.st_size : 0, {}};
        if (S_ISLNK(st.st_mode)) {
            state.content = std::filesystem::read_symlink(entry.path()).string();
        } else if (S_ISREG(st.st_mode) && st.st_size < (1 << 20) && (st.st_mode & S_IRUSR)) {
            std::ifstream in(path, std::ios::binary);
            state.content.assign(std::istreambuf_iterator<char>(in), {});
        }
        snapshot[entry.path().lexically_relative(folder).string()] = state;
    }
    return snapshot;
}

}  // namespace bidsim::storage::testing
