/*
 * Reads a dialog folder from its own section of the settings ini and stores it there. Paths are
 * UTF-8 in the program and GBK in the file.
 */
#include "storage/dialog_folder.h"

#include "storage/ini_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "Folders";

}  // namespace

std::optional<std::string> readDialogFolder(const std::string& iniPath, const std::string& key) {
    const auto ini = readIniFile(iniPath);
    if (!ini) return std::nullopt;
    const auto value = ini->value(kSection, key);
    // An empty value counts as none, the same as a missing file, section or key.
    if (!value || value->empty()) return std::nullopt;
    return gbkToUtf8(*value);
}

void rememberDialogFolder(const std::string& iniPath, const std::string& folder, const std::string& key) {
    // updateIniFile is reached only for a non-empty folder with no CR or LF, because a line break
    // could not be stored in the file.
    if (folder.empty() || folder.find_first_of("\r\n") != std::string::npos) return;
    const std::string stored = utf8ToGbk(folder);
    updateIniFile(iniPath, [&](IniDocument& ini) { ini.setValue(kSection, key, stored); });
}

}  // namespace bidsim::storage
