/*
 * Builds the list of evaluation methods a user can pick, and reads single method files from disk.
 * load puts the built-in standard method first, then scans the preset folder and then the user
 * folder, reading each *.json file with readMethodText and parsing it with readMethodDocument. A
 * file whose reading or parsing throws MethodFileError, or whose id an earlier entry already has,
 * becomes one message in refused instead of an entry. Because load checks ids with find while it
 * adds, the first method with a given id wins: the standard method over presets, and presets over
 * user files.
 */
#include "evaluation/method/method_catalog.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "evaluation/text/json_text.h"
#include "evaluation/method/standard_method.h"

namespace bidsim::evaluation {

namespace {

namespace fs = std::filesystem;

// Stands in the place of a key path in messages about the file as a whole, such as its size or a
// failed read.
constexpr const char* kDocument = "（文档）";

// Lists the .json files directly inside folder; an empty, missing or non-directory folder gives an
// empty list rather than an error, and the error_code overloads report problems through error
// instead of throwing.
std::vector<std::string> methodFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // Only regular files: opening a pipe of that name would wait for a writer.
        if (entry.path().extension() == ".json" && entry.is_regular_file(error)) files.push_back(entry.path().string());
    }
    // Sorting the full paths puts files in file-name order, so which of two files with the same id
    // is refused does not depend on directory listing order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string readMethodText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // In the words every file the program cannot open is told in.
        const int error = errno;
        const char* reason = error == ENOENT    ? "文件不存在"
                             : error == EACCES  ? "没有读取这个文件的权限"
                             : error == ENOTDIR ? "路径中的某一级不是文件夹"
                                                : "无法读取";
        throw MethodFileError("无法打开文件\"" + path + "\"：" + reason);
    }
    // Measured before it is read: a file far larger than any method is refused unread.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the stream cannot report a position, which is treated as an unreadable
    // file.
    if (size < 0) throw MethodFileError(path + ": " + kDocument + ": 无法读取");
    if (static_cast<std::uintmax_t>(size) > kMaxMethodDocumentBytes)
        throw MethodFileError(path + ": " + kDocument + ": " + methodDocumentSizeProblem(static_cast<std::uintmax_t>(size)));
    in.seekg(0, std::ios::beg);
    // The buffer is sized to the measured length so one read fills it; if fewer bytes arrive than
    // were measured, the gcount check refuses the file.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    if (in.gcount() != size) throw MethodFileError(path + ": " + kDocument + ": 无法读取");
    return text;
}

// Kept apart from readMethodText so that load can read the text itself and keep it for user
// methods.
MethodProgram readMethodFile(const std::string& path) { return readMethodDocument(readMethodText(path), path); }

MethodCatalog MethodCatalog::load(const std::string& presetFolder, const std::string& userFolder) {
    MethodCatalog catalog;
    // standardMethod() returns a reference, so the shared_ptr gets a deleter that does nothing and
    // never frees it; the entry has no path and no stored text.
    catalog.methods.push_back({std::shared_ptr<const MethodProgram>(&standardMethod(), [](const MethodProgram*) {}),
                               MethodOrigin::Standard, {}, {}});
    const auto add = [&catalog](const std::string& folder, MethodOrigin origin) {
        for (const std::string& path : methodFilesIn(folder)) {
            try {
                std::string document = readMethodText(path);
                auto program = std::make_shared<const MethodProgram>(readMethodDocument(document, path));
                // Checked against every entry added so far, the standard method included, so a
                // later file with a taken id is refused with its path.
                if (catalog.find(program->id) != nullptr) {
                    catalog.refused.push_back(path + ": id: " + quotedText(program->id) + "已是另一个评标办法的标识");
                    continue;
                }
                // Only the user's own methods keep their text; preset entries keep just the parsed
                // program and the path.
                if (origin != MethodOrigin::User) document.clear();
                catalog.methods.push_back({std::move(program), origin, path, std::move(document)});
            } catch (const MethodFileError& e) {
                catalog.refused.push_back(e.what());
            }
        }
    };
    // Presets are added before user files, so a user file cannot replace a preset with the same
    // id.
    add(presetFolder, MethodOrigin::Preset);
    add(userFolder, MethodOrigin::User);
    return catalog;
}

const MethodEntry* MethodCatalog::find(const std::string& id) const {
    for (const MethodEntry& entry : methods)
        if (entry.program->id == id) return &entry;
    return nullptr;
}

}  // namespace bidsim::evaluation
