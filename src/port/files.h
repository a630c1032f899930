#pragma once

namespace bidsim::port {

// rename(2) that refuses (EEXIST) to replace a file of the new name. Linux's
// renameat2 does it in one step; where that call is missing (emscripten) the
// new name is looked at first, which only one process using the files (a
// WebAssembly module's) makes safe. Returns 0 or -1 with errno set; EINVAL or
// ENOSYS when the file system offers no such rename.
int renameNoReplace(const char* from, const char* to);

}  // namespace bidsim::port
