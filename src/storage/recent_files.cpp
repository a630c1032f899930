/*
 * Keeps a most-recent-first list of up to kRecentFilesKept paths in the RecentFiles section of an
 * ini file. listIn reads keys File1 onward, converting each value with gbkToUtf8 and skipping
 * blanks and duplicates. store writes the list back and removes the keys past its end. Every
 * change goes through changeList, which reads the list again inside updateIniFile before editing
 * and storing it.
 */
#include "storage/recent_files.h"

#include <algorithm>
#include <optional>

#include "storage/ini_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

constexpr std::string_view kSection = "RecentFiles";

std::string keyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

std::vector<std::string> listIn(const std::optional<IniDocument>& ini) {
    std::vector<std::string> list;
    if (!ini) return list;
    for (std::size_t i = 0; i < kRecentFilesKept; ++i) {
        const auto value = ini->value(kSection, keyOf(i));
        if (!value || value->empty()) continue;
        std::string path = gbkToUtf8(*value);
        // A duplicate keeps its first, most recent position.
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
    }
    return list;
}

void store(IniDocument& ini, const std::vector<std::string>& list) {
    // Keys past the list's end are removed; otherwise, after the list shrank, an old key would
    // bring a forgotten path back.
    for (std::size_t i = 0; i < kRecentFilesKept; ++i) {
        if (i < list.size()) ini.setValue(kSection, keyOf(i), utf8ToGbk(list[i]));
        else ini.removeKey(kSection, keyOf(i));
    }
}

// Applies `change` to the list as the file holds it now and writes the result.
template <typename Change>
std::vector<std::string> changeList(const std::string& iniPath, Change change) {
    std::vector<std::string> list;
    updateIniFile(iniPath, [&](IniDocument& ini) {
        list = listIn(ini);
        change(list);
        store(ini, list);
    });
    return list;
}

}  // namespace

std::vector<std::string> readRecentFiles(const std::string& iniPath) { return listIn(readIniFile(iniPath)); }

std::vector<std::string> rememberRecentFile(const std::string& iniPath, const std::string& path) {
    // A refused path leaves the file untouched and returns the list as it stands.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return readRecentFiles(iniPath);
    return changeList(iniPath, [&](std::vector<std::string>& list) {
        // Removing before inserting keeps the path only once: remembering the third entry moves it
        // to the front.
        list.erase(std::remove(list.begin(), list.end(), path), list.end());
        list.insert(list.begin(), path);
        if (list.size() > kRecentFilesKept) list.resize(kRecentFilesKept);
    });
}

std::vector<std::string> forgetRecentFile(const std::string& iniPath, const std::string& path) {
    return changeList(iniPath, [&](std::vector<std::string>& list) {
        list.erase(std::remove(list.begin(), list.end(), path), list.end());
    });
}

}  // namespace bidsim::storage
