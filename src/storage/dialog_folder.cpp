#include "storage/dialog_folder.h"

#include "storage/ini_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "Folders";
constexpr std::string_view kKey = "LastUsed";

}  // namespace

std::optional<std::string> readDialogFolder(const std::string& iniPath) {
    const auto ini = readIniFile(iniPath);
    if (!ini) return std::nullopt;
    const auto value = ini->value(kSection, kKey);
    if (!value || value->empty()) return std::nullopt;
    return gbkToUtf8(*value);
}

void rememberDialogFolder(const std::string& iniPath, const std::string& folder) {
    if (folder.empty() || folder.find_first_of("\r\n") != std::string::npos) return;
    const std::string stored = utf8ToGbk(folder);
    updateIniFile(iniPath, [&](IniDocument& ini) { ini.setValue(kSection, kKey, stored); });
}

}  // namespace bidsim::storage
