#include "storage/damaged_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "storage/file_access.h"
#include "port/files.h"

namespace bidsim::storage {

namespace {

// rename() would replace an existing file of the new name; this refuses
// (EEXIST). A file system without the no-replace rename gets a new link and
// the old name removed, which refuses the same way.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (port::renameNoReplace(from.c_str(), to.c_str()) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    return ::unlink(from.c_str());
}

}  // namespace

std::string setAsideDamagedFile(const std::string& path, const std::string& stamp) {
    const std::string stem = path + ".damaged-" + stamp;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        if (renameWithoutReplacing(path, candidate) == 0) return candidate;
        if (errno != EEXIST) failFileAccess("Cannot rename file", path, errno);
    }
    failFileAccess("Cannot rename file", path, EEXIST);
}

}  // namespace bidsim::storage
