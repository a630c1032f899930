/*
 * Renames without replacing anything. When RENAME_NOREPLACE is defined, renameat2 does it in one
 * call. Otherwise an lstat check that the new name is absent comes before rename.
 */
#include "port/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace bidsim::port {

int renameNoReplace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    struct stat existing {};
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    // Only a missing name lets the rename go ahead; any other lstat error is returned with its
    // errno.
    if (errno != ENOENT) return -1;
    return std::rename(from, to);
#endif
}

}  // namespace bidsim::port
