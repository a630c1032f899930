#include "storage/project_file.h"

#include <climits>
#include <optional>
#include <utility>

#include "storage/byte_io.h"
#include "storage/extension_block.h"
#include "storage/file_access.h"
#include "storage/grid_stream.h"
#include "storage/method_folders.h"
#include "storage/project_extension.h"
#include "storage/safe_file.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

namespace {

// Reads the file's parts in order, never beyond its end; a failure names the part.
class ProjectReader {
public:
    explicit ProjectReader(std::string_view bytes) : bytes_(bytes) {}

    std::int32_t length(const std::string& part) {
        if (bytes_.size() - pos_ < 4) throw StorageError("文件不完整，" + part + "的长度不全");
        const std::int32_t value = getI32(bytes_, pos_);
        pos_ += 4;
        return value;
    }

    std::string_view take(std::int32_t count, const std::string& part) {
        if (count < 0) throw StorageError("文件已损坏，" + part + "的长度为负数");
        if (bytes_.size() - pos_ < static_cast<std::size_t>(count))
            throw StorageError("文件不完整，" + part + "超出了文件末尾");
        const std::string_view taken = bytes_.substr(pos_, static_cast<std::size_t>(count));
        pos_ += static_cast<std::size_t>(count);
        return taken;
    }

    std::string_view rest() const { return bytes_.substr(pos_); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

const std::string kSheetPart = "评标表格数据";

std::string textPart(std::size_t index) { return "第 " + std::to_string(index + 1) + " 项工程文字"; }

// The extension block of a file whose sheet and 17 texts are whole, read before
// anything is applied so that a damaged block changes nothing; none when the
// file ends after its texts or is cut short before (which loading then reports
// at the part where it happens).
std::optional<ExtensionEntries> readExtensionOf(std::string_view bytes) {
    ProjectReader reader(bytes);
    try {
        reader.take(reader.length(kSheetPart), kSheetPart);
        for (std::size_t i = 0; i < kProjectTextCount; ++i) reader.take(reader.length(textPart(i)), textPart(i));
    } catch (const StorageError&) {
        return std::nullopt;  // reported where loading meets it
    }
    if (reader.rest().empty()) return std::nullopt;
    return readExtensionBlock(reader.rest());
}

// A project file that cannot be opened or read, in the user's words with its path.
[[noreturn]] void failProjectFile(const std::string& path, const std::string& reason) {
    throw FileAccessError(path, "无法打开工程文件\"" + path + "\"：" + reason, reason);
}

template <class Load>
void loadNamingFile(const std::string& path, Load load) {
    std::string bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const FileAccessError& e) {
        failProjectFile(path, reasonInChinese(e));
    }
    try {
        load(std::string_view(bytes));
    } catch (const StorageError& e) {
        failProjectFile(path, e.what());
    }
}

// The program of a stored method, found before anything is applied: a method
// this machine does not have, or one whose document or values do not read,
// refuses the file.
evaluation::ResolvedMethod resolveStoredMethod(const evaluation::ProjectMethod& method) {
    if (method.standard()) return evaluation::standardResolvedMethod();
    try {
        // A method that travels with its document needs no catalog.
        const evaluation::MethodCatalog catalog =
            method.document.empty() ? loadMethodCatalog() : evaluation::MethodCatalog{};
        return evaluation::resolveProjectMethod(method, catalog);
    } catch (const evaluation::ProjectMethodError& e) {
        throw StorageError(e.what());
    }
}

void loadParts(std::string_view bytes, grid::Grid& sheet, ProjectFields& fields, evaluation::ResolvedMethod& method) {
    const std::optional<ExtensionEntries> extension = readExtensionOf(bytes);
    ProjectFields extended = fields;
    extended.method = {};
    extended.results.figures.clear();
    if (extension) applyProjectExtension(extended, *extension);
    method = resolveStoredMethod(extended.method);

    ProjectReader reader(bytes);
    const std::int32_t gridLength = reader.length(kSheetPart);
    // The writer never stores an empty or negative grid block.
    if (gridLength <= 0) throw StorageError(std::string(kInvalidStreamMessage));
    loadGridFromBytes(sheet, reader.take(gridLength, kSheetPart));
    for (std::size_t i = 0; i < kProjectTextCount; ++i) {
        const std::int32_t textLength = reader.length(textPart(i));
        applyProjectText(fields, i, gbkToUtf8(reader.take(textLength, textPart(i))));
    }
    fields.method = extended.method;
    fields.results.figures = extended.results.figures;
    if (!extension) return;
    fields.parameters.kFactor = extended.parameters.kFactor;
    fields.parameters.awardRule = extended.parameters.awardRule;
    fields.results.awardCaption = extended.results.awardCaption;
}

void putLengthAndBytes(std::string& out, std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw StorageError("A project text is too long to be saved");
    putI32(out, static_cast<std::int32_t>(bytes.size()));
    out.append(bytes);
}

// A project file: the sheet's stream after its length, then the project's
// texts and the extension block. Measured first, so that the sheet goes to
// the file in pieces.
class ProjectStream {
public:
    ProjectStream(const grid::Grid& sheet, const ProjectFields& fields) : sheet_(sheet, true) {
        if (sheet_.size() > static_cast<std::size_t>(INT32_MAX)) throw StorageError("A project text is too long to be saved");
        putI32(head_, static_cast<std::int32_t>(sheet_.size()));
        for (const std::string& text : projectTexts(fields)) putLengthAndBytes(tail_, utf8ToGbk(text));
        const ExtensionEntries extension = projectExtensionEntries(fields);
        if (!extension.empty()) appendExtensionBlock(tail_, extension);
    }

    std::uint64_t size() const { return head_.size() + sheet_.size() + tail_.size(); }

    void write(const ByteWriter& out) {
        out(head_);
        sheet_.write(out);
        out(tail_);
    }

private:
    GridStream sheet_;
    std::string head_;
    std::string tail_;
};

}  // namespace

std::string saveProjectToBytes(const grid::Grid& sheet, const ProjectFields& fields) {
    ProjectStream stream(sheet, fields);
    std::string out;
    out.reserve(stream.size());
    stream.write([&out](std::string_view piece) { out.append(piece); });
    return out;
}

void saveProjectFile(const std::string& path, const grid::Grid& sheet, const ProjectFields& fields) {
    ProjectStream stream(sheet, fields);
    writeFileAtomically(path, stream.size(), [&stream](const ByteWriter& out) { stream.write(out); });
}

void loadProjectFromBytes(std::string_view bytes, grid::Grid& sheet, ProjectFields& fields) {
    evaluation::ResolvedMethod method;
    loadParts(bytes, sheet, fields, method);
}

void loadProjectFile(const std::string& path, grid::Grid& sheet, ProjectFields& fields) {
    loadNamingFile(path, [&](std::string_view bytes) { loadProjectFromBytes(bytes, sheet, fields); });
}

std::string saveProjectToBytes(const evaluation::Project& project) {
    return saveProjectToBytes(project.sheet(), project.fields());
}

void saveProjectFile(const std::string& path, const evaluation::Project& project) {
    saveProjectFile(path, project.sheet(), project.fields());
}

void loadProjectFromBytes(std::string_view bytes, evaluation::Project& project) {
    ProjectFields fields = project.fields();
    evaluation::ResolvedMethod method;
    try {
        loadParts(bytes, project.sheet(), fields, method);
    } catch (...) {
        fields.method = project.method();  // taken only from a whole file
        project.setFields(fields);  // the texts read before the failure
        throw;
    }
    project.setMethod(fields.method, std::move(method));
    project.setFields(fields);
}

void loadProjectFile(const std::string& path, evaluation::Project& project) {
    loadNamingFile(path, [&](std::string_view bytes) { loadProjectFromBytes(bytes, project); });
}

}  // namespace bidsim::storage
