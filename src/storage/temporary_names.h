#pragma once

#include <string>

namespace bidsim::storage {

// The temporary file of a save of `target` lives beside it as
// ".NAME.tmpPID-COUNT-RANDOM", so that a killed save's leftover names the
// process that made it.
std::string temporaryNameFor(const std::string& target, int pid, unsigned count, unsigned random);

// Removes the temporary files of saves of `target` whose process is gone.
// A leftover that cannot be removed stays; the save does not depend on it.
void removeStaleTemporaries(const std::string& target);

}  // namespace bidsim::storage
