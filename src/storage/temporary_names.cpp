/*
 * Names and cleans up the temporary files that saves write beside their target. A temporary's name
 * is the target's folder, a hidden prefix built from its base name, then PID-COUNT-RANDOM.
 * removeStaleTemporaries lists that folder and keeps names with the prefix whose suffix parses as
 * three decimal numbers. It unlinks only those whose process no longer exists.
 */
#include "storage/temporary_names.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

#include "storage/file_access.h"

namespace bidsim::storage {

namespace {

std::string prefixFor(const std::string& target) { return "." + baseNameOf(target) + ".tmp"; }

// The process id of a name "PID-COUNT-RANDOM" (all decimal), or nothing when
// the name has another form.
std::optional<long> pidOfSuffix(std::string_view suffix) {
    long numbers[3] = {};
    const char* p = suffix.data();
    const char* end = p + suffix.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != '-') return std::nullopt;
            ++p;
        }
        const auto [stop, ec] = std::from_chars(p, end, numbers[i]);
        // stop == p rejects an empty number, such as "12--5", where nothing follows a dash.
        if (ec != std::errc{} || stop == p) return std::nullopt;
        p = stop;
    }
    // from_chars accepts a leading minus, so the pid is checked here: 0 or a negative value would
    // make kill address a process group rather than one process.
    if (p != end || numbers[0] <= 0) return std::nullopt;
    return numbers[0];
}

// Signal 0 only tests for existence; EPERM means the process lives but is not ours, so only ESRCH
// counts as gone.
bool processIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

std::string temporaryNameFor(const std::string& target, int pid, unsigned count, unsigned random) {
    return folderOf(target) + "/" + prefixFor(target) + std::to_string(pid) + "-" + std::to_string(count) + "-" +
           std::to_string(random);
}

void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string prefix = prefixFor(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // A name no longer than the prefix has no suffix to parse, and a name with another prefix
        // belongs to some other target.
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const auto pid = pidOfSuffix(name.substr(prefix.size()));
        // A failed unlink is ignored; the entry simply stays.
        if (pid && processIsGone(*pid)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace bidsim::storage
