#pragma once

#include <stdexcept>
#include <string>

namespace bidsim::storage {

// Any failure of reading or writing stored data: files, encodings, damaged streams.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, created, read or written. The text already
// names the path, so whoever shows it adds no path of its own; the reason
// alone serves messages that name the path in their own words.
class FileAccessError : public StorageError {
public:
    FileAccessError(std::string path, const std::string& message, std::string reason, int code = 0)
        : StorageError(message), path_(std::move(path)), reason_(std::move(reason)), code_(code) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    // The system's error number behind the reason; 0 when there is none.
    int code() const { return code_; }

private:
    std::string path_;
    std::string reason_;
    int code_ = 0;
};

}  // namespace bidsim::storage
