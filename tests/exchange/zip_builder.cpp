/*
 * Builds zip archives in memory with libzip for the .xlsx tests. zipArchive writes named parts
 * into a growable buffer source and copies the finished archive out. minimalXlsx supplies the
 * package parts of a one-sheet workbook around the sheet data it is given.
 */
#include "zip_builder.h"

#include <zip.h>

#include <stdexcept>

namespace bidsim::exchange::test {

std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that libzip fills as the archive is written.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot make a zip archive");
    // Keeps the buffer alive past zip_close, which frees the archive's source, so the written
    // bytes can still be read back afterwards.
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : parts) {
        // The source points at `bytes` without copying, so the parts must stay alive until
        // zip_close. The caller's vector does outlive this call.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // With ZIP_FL_OVERWRITE, a repeated name replaces the earlier part.
        if (zip_file_add(archive, name.c_str(), data, ZIP_FL_OVERWRITE) < 0) throw std::runtime_error("cannot add a part");
    }
    // The archive's bytes are written into the buffer on close.
    if (zip_close(archive) != 0) throw std::runtime_error("cannot close the zip archive");
    zip_source_open(buffer);
    // The size is found by seeking the reopened source to its end, then rewinding before the read.
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string out(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

std::string minimalXlsx(const std::string& sheetData, const std::string& sharedStrings, const std::string& styles) {
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The worksheet relationship rId1 in workbook.xml.rels is the one the sheet entry in
    // workbook.xml names.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns + "\"><sheetData>" + sheetData +
                                         "</sheetData></worksheet>"},
    };
    // The relationships always list sharedStrings.xml and styles.xml, but each part is added only
    // when its contents are non-empty.
    if (!sharedStrings.empty())
        parts.push_back({"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + ns + "\">" + sharedStrings + "</sst>"});
    if (!styles.empty())
        parts.push_back({"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + ns + "\">" + styles + "</styleSheet>"});
    return zipArchive(parts);
}

}  // namespace bidsim::exchange::test
