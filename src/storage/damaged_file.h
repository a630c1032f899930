#pragma once

#include <string>

namespace bidsim::storage {

// Renames a damaged file to "PATH.damaged-STAMP" beside it, so that a fresh
// one can take its place while the damaged one stays for mending. An existing
// file of that name is never replaced: "-2", "-3", ... is added instead.
// Returns the new path; a failure throws FileAccessError naming the path.
std::string setAsideDamagedFile(const std::string& path, const std::string& stamp);

}  // namespace bidsim::storage
