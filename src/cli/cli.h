#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bidsim::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;
// The analysis (evaluate) or every analysis (strategy) stopped at a check or an error before its result.
inline constexpr int kExitStopped = 3;

// The whole command line: `args` are the arguments after the program name.
// Results go to `out`, errors and usage texts to `err`; returns the exit status.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bidsim::cli
