#pragma once

#include <functional>
#include <optional>
#include <string>

#include "storage/ini_document.h"

namespace bidsim::storage {

// An initialisation file on disk: nothing when the file does not exist; a file
// that exists but cannot be read throws StorageError.
std::optional<IniDocument> readIniFile(const std::string& path);

// Reads the file (or starts an empty one), lets `edit` change it and writes it
// back with the safe write, so that every section and key that `edit` leaves
// alone stays exactly as it was.
void updateIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit);

}  // namespace bidsim::storage
