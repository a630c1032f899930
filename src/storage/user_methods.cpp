/*
 * Adds, replaces, imports and deletes the user's method files. Every text is first parsed with
 * evaluation::readMethodDocument, and its id is checked against a freshly loaded catalog. A method
 * already holding that id is refused unless it is the very file being replaced, compared by
 * filesystem identity. Writes go through writeFileAtomically, and deletion is limited to files
 * whose folder is the user folder.
 */
#include "storage/user_methods.h"

#include <cerrno>
#include <filesystem>

#include "evaluation/method/method_catalog.h"
#include "storage/file_access.h"
#include "storage/method_folders.h"
#include "storage/safe_file.h"

namespace bidsim::storage {

namespace {

namespace fs = std::filesystem;

std::string userFolder() {
    std::string folder = userMethodFolder();
    // An empty folder would turn paths into "/<id>.json" at the root, so it is refused here.
    if (folder.empty())
        throw StorageError(
            "There is no folder for the user's methods: neither BIDSIM_DATA_DIR, XDG_DATA_HOME nor HOME is set");
    return folder;
}

bool samePath(const std::string& a, const std::string& b) {
    // An empty path, as addUserMethod passes for its own, matches nothing. With the error_code
    // overload, a path that does not exist makes equivalent answer false instead of throwing.
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// Reads the text as the program reads methods and answers its id; an id that
// a method other than the file at `ownPath` has is refused.
std::string checkedId(const std::string& text, const std::string& source, const std::string& ownPath) {
    const evaluation::MethodProgram program = evaluation::readMethodDocument(text, source);
    const evaluation::MethodCatalog catalog = loadMethodCatalog();
    const evaluation::MethodEntry* holder = catalog.find(program.id);
    if (holder != nullptr && !samePath(holder->path, ownPath))
        throw MethodIdTakenError(program.id, source + ": id: “" + program.id + "”已是评标办法“" +
                                                 holder->program->name + "”的标识");
    return program.id;
}

}  // namespace

std::string userMethodPath(const std::string& id) { return userFolder() + "/" + id + ".json"; }

std::string addUserMethod(const std::string& text, const std::string& source) {
    const std::string id = checkedId(text, source, {});
    const std::string path = userMethodPath(id);
    // Checked apart from the catalog, so an existing file of that name is refused even when no
    // catalog entry holds its id.
    if (fileExists(path))
        throw MethodIdTakenError(id, source + ": id: 文件“" + path + "”已经存在");
    std::error_code error;
    fs::create_directories(userFolder(), error);
    if (error) failFileAccess("Cannot create folder", userFolder(), error.value());
    writeFileAtomically(path, text);
    return path;
}

void replaceUserMethod(const std::string& path, const std::string& text) {
    // The file's own path is passed as ownPath, so keeping its id passes while taking another
    // method's id throws.
    checkedId(text, path, path);
    writeFileAtomically(path, text);
}

std::string importUserMethod(const std::string& sourcePath) {
    return addUserMethod(readWholeFile(sourcePath), sourcePath);
}

void deleteUserMethod(const std::string& path) {
    // Comparing by identity lets a differently spelled path to the same folder pass, and a folder
    // that does not exist fails.
    if (!samePath(folderOf(path), userFolder()))
        throw StorageError("\"" + path + "\" is no method of the user's folder; shipped methods are not deleted");
    std::error_code error;
    // remove returns false with no error when nothing was there; that is reported as ENOENT so
    // deleting a missing method still fails.
    if (!fs::remove(path, error) && !error) failFileAccess("Cannot delete file", path, ENOENT);
    if (error) failFileAccess("Cannot delete file", path, error.value());
}

}  // namespace bidsim::storage
