#pragma once

#include <stdexcept>
#include <string>

#include "storage/file_access.h"
#include "storage/storage_error.h"

namespace bidsim::cli {

// A file that cannot be read, written or parsed; the text names the file and
// the reason. The command line reports it with exit status 1.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The failure of handling the file at `path`, naming the path once: a failure
// of the file system already names it, any other (a damaged file) gets it put
// in front.
inline FileError fileErrorOf(const std::string& path, const std::exception& error) {
    if (const auto* access = dynamic_cast<const storage::FileAccessError*>(&error))
        return FileError(storage::fileAccessMessage(*access));
    return FileError(path + ": " + error.what());
}

}  // namespace bidsim::cli
