#pragma once

#include <optional>
#include <string>

namespace bidsim::storage {

// The folder the file dialogs last went to, kept in the settings file in a
// section of its own (Folders, key LastUsed, code page 936 like the file's
// other paths); all other sections and keys stay as they are. A dialog with a
// folder of its own (the methods' import) keeps it under a key of its own.
inline constexpr const char* kLastUsedFolderKey = "LastUsed";
inline constexpr const char* kMethodImportFolderKey = "MethodImport";

// Nothing without a file, section or value.
std::optional<std::string> readDialogFolder(const std::string& iniPath, const std::string& key = kLastUsedFolderKey);

// A folder holding a line break cannot be stored in the file and is not kept.
void rememberDialogFolder(const std::string& iniPath, const std::string& folder,
                          const std::string& key = kLastUsedFolderKey);

}  // namespace bidsim::storage
