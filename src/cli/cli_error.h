#pragma once

#include <stdexcept>

namespace bidsim::cli {

// A file that cannot be read, written or parsed; the text names the file and
// the reason. The command line reports it with exit status 1.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bidsim::cli
