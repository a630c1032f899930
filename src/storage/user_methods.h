#pragma once

#include <string>

#include "storage/storage_error.h"

namespace bidsim::storage {

// The user's own evaluation methods: files in userMethodFolder(), each named
// by its method's id. Every text written here is first read as the program
// reads methods (evaluation::MethodFileError when it cannot be used), so what
// is saved is always a method the program can run.

// A method whose id another method, or another file of the user's folder,
// already has.
class MethodIdTakenError : public StorageError {
public:
    MethodIdTakenError(std::string id, const std::string& message) : StorageError(message), id_(std::move(id)) {}
    const std::string& id() const { return id_; }

private:
    std::string id_;
};

// userMethodFolder()/<id>.json.
std::string userMethodPath(const std::string& id);

// Adds a method document as a new user method at userMethodPath(its id),
// making the folder when missing; `source` names the text in errors. Refused with MethodIdTakenError: an id that
// a method already has, or a file of that name already there. Returns the path.
std::string addUserMethod(const std::string& text, const std::string& source);

// Replaces the user method file at `path` by `text` (written atomically). Its
// id may be the file's own, never another method's (MethodIdTakenError).
void replaceUserMethod(const std::string& path, const std::string& text);

// Adds the method file at `sourcePath` as addUserMethod does, its text
// unchanged. Returns the path of the user's copy.
std::string importUserMethod(const std::string& sourcePath);

// Deletes a user method file. A path outside the user folder is refused
// (StorageError): shipped methods are never deleted.
void deleteUserMethod(const std::string& path);

}  // namespace bidsim::storage
