#pragma once

#include <stdexcept>

namespace bidsim::storage {

// Any failure of reading or writing stored data: files, encodings, damaged streams.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bidsim::storage
