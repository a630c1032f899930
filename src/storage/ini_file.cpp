/*
 * Reads and rewrites initialisation files through IniDocument and the safe-file helpers.
 */
#include "storage/ini_file.h"

#include "storage/safe_file.h"

namespace bidsim::storage {

std::optional<IniDocument> readIniFile(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    return IniDocument(readWholeFile(path));
}

void updateIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit) {
    // A missing file starts empty, so the write creates it.
    IniDocument ini = readIniFile(path).value_or(IniDocument{});
    edit(ini);
    writeFileAtomically(path, ini.bytes());
}

}  // namespace bidsim::storage
