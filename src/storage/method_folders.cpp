/*
 * Finds where evaluation methods and user data live, from the running executable's location and
 * environment variables, and loads the method catalog from both folders.
 */
#include "storage/method_folders.h"

#include <cstdlib>
#include <filesystem>

#ifndef BIDSIM_SOURCE_METHODS_DIR
// Without a build-time value the source folder is empty, and that is returned when no installed
// folder is found.
#define BIDSIM_SOURCE_METHODS_DIR ""
#endif

namespace bidsim::storage {

namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string presetMethodFolder() {
    std::error_code error;
    // Resolving the /proc link gives the executable's path on Linux; failing that, or with no
    // installed folder beside it, the build-time folder is used.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = program.parent_path() / "../share/bidsim/methods";
        if (fs::is_directory(installed, error)) return installed.lexically_normal().string();
    }
    return BIDSIM_SOURCE_METHODS_DIR;
}

std::string userDataFolder() {
    std::string folder = environment("BIDSIM_DATA_DIR");
    if (folder.empty()) {
        const std::string dataHome = environment("XDG_DATA_HOME");
        const std::string home = environment("HOME");
        if (!dataHome.empty()) folder = dataHome + "/bidsim";
        else if (!home.empty()) folder = home + "/.local/share/bidsim";
    }
    return folder;
}

std::string userMethodFolder() {
    const std::string folder = userDataFolder();
    // An empty data folder stays empty instead of becoming "/methods".
    return folder.empty() ? folder : folder + "/methods";
}

evaluation::MethodCatalog loadMethodCatalog() {
    return evaluation::MethodCatalog::load(presetMethodFolder(), userMethodFolder());
}

}  // namespace bidsim::storage
