#include "storage/project_file.h"

#include <climits>

#include "storage/byte_io.h"
#include "storage/grid_stream.h"
#include "storage/safe_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

[[noreturn]] void streamReadError() { throw StorageError(std::string(kStreamReadError)); }

// Reads the file's parts in order, never beyond its end.
class ProjectReader {
public:
    explicit ProjectReader(std::string_view bytes) : bytes_(bytes) {}

    std::int32_t length() {
        if (bytes_.size() - pos_ < 4) streamReadError();
        const std::int32_t value = getI32(bytes_, pos_);
        pos_ += 4;
        return value;
    }

    std::string_view take(std::int32_t count) {
        if (count < 0 || bytes_.size() - pos_ < static_cast<std::size_t>(count)) streamReadError();
        const std::string_view part = bytes_.substr(pos_, static_cast<std::size_t>(count));
        pos_ += static_cast<std::size_t>(count);
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void putLengthAndBytes(std::string& out, std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw StorageError("A project text is too long to be saved");
    putI32(out, static_cast<std::int32_t>(bytes.size()));
    out.append(bytes);
}

}  // namespace

std::string saveProjectToBytes(const grid::Grid& sheet, const ProjectFields& fields) {
    // The sheet's stream is written in place after room for its length.
    std::string out(4, '\0');
    appendGridBytes(out, sheet, true);
    const std::size_t gridLength = out.size() - 4;
    if (gridLength > static_cast<std::size_t>(INT32_MAX)) throw StorageError("A project text is too long to be saved");
    std::string length;
    putI32(length, static_cast<std::int32_t>(gridLength));
    out.replace(0, 4, length);
    for (const std::string& text : projectTexts(fields)) putLengthAndBytes(out, utf8ToGbk(text));
    return out;
}

void saveProjectFile(const std::string& path, const grid::Grid& sheet, const ProjectFields& fields) {
    writeFileAtomically(path, saveProjectToBytes(sheet, fields));
}

void loadProjectFromBytes(std::string_view bytes, grid::Grid& sheet, ProjectFields& fields) {
    ProjectReader reader(bytes);
    const std::int32_t gridLength = reader.length();
    // The writer never stores an empty or negative grid block.
    if (gridLength <= 0) throw StorageError(std::string(kInvalidStreamMessage));
    loadGridFromBytes(sheet, reader.take(gridLength));
    for (std::size_t i = 0; i < kProjectTextCount; ++i) {
        const std::int32_t textLength = reader.length();
        applyProjectText(fields, i, gbkToUtf8(reader.take(textLength)));
    }
}

void loadProjectFile(const std::string& path, grid::Grid& sheet, ProjectFields& fields) {
    loadProjectFromBytes(readWholeFile(path), sheet, fields);
}

std::string saveProjectToBytes(const evaluation::Project& project) {
    return saveProjectToBytes(project.sheet(), project.fields());
}

void saveProjectFile(const std::string& path, const evaluation::Project& project) {
    saveProjectFile(path, project.sheet(), project.fields());
}

void loadProjectFromBytes(std::string_view bytes, evaluation::Project& project) {
    ProjectFields fields = project.fields();
    try {
        loadProjectFromBytes(bytes, project.sheet(), fields);
    } catch (...) {
        project.setFields(fields);  // the texts read before the failure
        throw;
    }
    project.setFields(fields);
}

void loadProjectFile(const std::string& path, evaluation::Project& project) {
    loadProjectFromBytes(readWholeFile(path), project);
}

}  // namespace bidsim::storage
