/*
 * Reads an .xlsx package held in memory: the small parts (relationships, workbook, styles) are
 * parsed as whole pugixml trees, while the shared strings and the chosen worksheet are streamed.
 * The constructor finds the workbook part through the root relationships and records the date
 * system, each sheet's name, relationship id and hidden state, and the active tab. It then maps
 * the workbook's relationship ids to part paths and locates the shared strings and styles.
 * readSheet picks a sheet, reads the shared strings and the cell number formats, and hands both by
 * reference to readSheetCells. readXlsx and xlsxSheets each build a fresh reader per call.
 */
#include "exchange/xlsx_reader.h"

#include <deque>
#include <map>
#include <optional>

#include <pugixml.hpp>

#include "exchange/exchange_error.h"
#include "exchange/number_format.h"
#include "exchange/xlsx_sheet_data.h"
#include "exchange/xml_stream.h"
#include "exchange/zip_archive.h"

namespace bidsim::exchange {

namespace {

// Returns the first element child whose local name matches, or a null node when there is none.
// Pugixml's null node gives empty attribute values and has no children, so chained lookups on a
// missing element fall through to the defaults used below.
pugi::xml_node child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == name) return c;
    return {};
}

// Calls visit on every matching element child in document order; a null node visits nothing.
template <class Visit>
void eachChild(pugi::xml_node node, std::string_view name, Visit visit) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == name) visit(c);
}

// An attribute by its local name ("r:id" is found as "id" when prefixed).
pugi::xml_attribute prefixedAttribute(pugi::xml_node node, std::string_view name) {
    // Only prefixed names are matched, and the first match wins; a bare "id" attribute is not
    // returned.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n(a.name());
        const std::size_t colon = n.find(':');
        if (colon != std::string_view::npos && n.substr(colon + 1) == name) return a;
    }
    return {};
}

class WorkbookReader {
public:
    // The root relationships name the workbook part. xl/workbook.xml is kept when they are absent
    // or name none, and a later officeDocument relationship overrides an earlier one.
    WorkbookReader(std::string_view bytes, const std::string& source) : source_(source), zip_(bytes, source) {
        const std::string rootRels = "_rels/.rels";
        workbookPath_ = "xl/workbook.xml";
        if (auto rels = parseOptional(rootRels)) {
            eachChild(rels->document_element(), "Relationship", [&](pugi::xml_node r) {
                if (std::string_view(r.attribute("Type").value()).ends_with("/officeDocument"))
                    workbookPath_ = resolve("", r.attribute("Target").value());
            });
        }
        auto workbook = parseOptional(workbookPath_);
        if (!workbook) {
            // With no workbook part, an OpenDocument package is recognised by its mimetype entry,
            // so the user is told to convert the file rather than that it is damaged.
            const std::optional<std::string> mimetype = zip_.read("mimetype");
            if (mimetype && mimetype->starts_with("application/vnd.oasis.opendocument"))
                throw ExchangeError(source_, "是 OpenDocument 电子表格（.ods），不是 Excel 工作簿；请在表格程序中另存为 .xlsx 后再导入。");
            throw ExchangeError(source_, kDamagedWorkbook);
        }
        workbook_ = std::move(*workbook);
        const pugi::xml_node root = workbook_.document_element();
        const pugi::xml_node properties = child(root, "workbookPr");
        const std::string_view date1904 = properties.attribute("date1904").value();
        // When set, serial day numbers count from 1904 instead of 1900; this is passed on to
        // number formatting through CellContext.
        date1904_ = date1904 == "1" || date1904 == "true";
        eachChild(child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
            const std::string_view state = s.attribute("state").value();
            // sheets_ and list_.sheets grow in lockstep, so an index chosen from list_ also picks
            // the matching relationship id in sheets_.
            sheets_.push_back({s.attribute("name").value(), prefixedAttribute(s, "id").value()});
            list_.sheets.push_back({s.attribute("name").value(), state == "hidden" || state == "veryHidden"});
        });
        // The tab the workbook was saved on is the one its user looks at.
        const pugi::xml_node view = child(child(root, "bookViews"), "workbookView");
        // This is 0 when the workbook has no bookViews or no activeTab.
        list_.activeIndex = static_cast<std::size_t>(view.attribute("activeTab").as_uint(0));
        readRelationships();
    }

    const SheetList& sheetList() const { return list_; }

    Table readSheet(const std::string& sheetName) {
        if (sheets_.empty()) throw ExchangeError(source_, "中没有工作表。");
        const SheetPart* entry = &sheets_[chooseSheet(list_, sheetName, source_)];
        const auto target = targets_.find(entry->relationId);
        // The sheet's relationship id must be among the workbook relationships collected by
        // readRelationships, or its part cannot be located.
        if (target == targets_.end()) throw ExchangeError(source_, kDamagedWorkbook);
        // The shared strings and the sheet are read as they are unpacked: a
        // tender's sheet and its firm names are by far the largest parts.
        sharedStrings_ = readSharedStrings(zip_, sharedStringsPath_, source_);
        readStyles();
        // CellContext holds references to sharedStrings_ and cellFormats_, which is why they are
        // members: they must outlive the streaming of the sheet.
        Table table = readSheetCells(zip_, target->second, CellContext{sharedStrings_, cellFormats_, date1904_}, source_);
        table.sheetName = entry->name;
        return table;
    }

private:
    struct SheetPart {
        std::string name;
        std::string relationId;
    };

    std::optional<pugi::xml_document> parseOptional(const std::string& part) {
        std::optional<std::string> bytes = zip_.read(part);
        if (!bytes) return std::nullopt;
        pugi::xml_document document;
        // Parsed in place: the part's bytes stay with the reader as long as
        // the document. No DOCTYPE processing: entities other than the five
        // predefined ones are never expanded, so entity bombs cannot grow.
        std::string& buffer = buffers_.emplace_back(std::move(*bytes));
        // parse_doctype keeps a DOCTYPE as a node, so that the loop below can refuse one that
        // declares entities.
        const pugi::xml_parse_result result = document.load_buffer_inplace(
            buffer.data(), buffer.size(), pugi::parse_escapes | pugi::parse_eol | pugi::parse_doctype, pugi::encoding_utf8);
        if (!result) throw ExchangeError(source_, kDamagedWorkbook);
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
            if (node.type() == pugi::node_doctype && std::string_view(node.value()).find("ENTITY") != std::string_view::npos)
                throw ExchangeError(source_, kEntityDeclarations);
        return document;
    }

    // A relationship target relative to the folder of the part that names it.
    static std::string resolve(const std::string& basePart, std::string_view target) {
        // Examples: base "xl/workbook.xml" with target "worksheets/sheet1.xml" gives
        // "xl/worksheets/sheet1.xml", "../docProps/app.xml" gives "docProps/app.xml", and
        // "/xl/styles.xml" gives "xl/styles.xml".
        if (target.starts_with("/")) return std::string(target.substr(1));
        std::string folder = basePart.substr(0, basePart.rfind('/') == std::string::npos ? 0 : basePart.rfind('/') + 1);
        std::string path = folder + std::string(target);
        // Resolve "../" steps.
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Using <= lets an empty path or a trailing empty piece be visited once, while empty
        // pieces from "//" are skipped.
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string piece = path.substr(start, (slash == std::string::npos ? path.size() : slash) - start);
            if (piece == "..") {
                // A ".." above the package root is dropped, so the result never starts with "..".
                if (!parts.empty()) parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.push_back(piece);
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        std::string resolved;
        for (const auto& p : parts) resolved += (resolved.empty() ? "" : "/") + p;
        return resolved;
    }

    void readRelationships() {
        const std::size_t slash = workbookPath_.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : workbookPath_.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? workbookPath_ : workbookPath_.substr(slash + 1);
        // These are the default paths beside the workbook, used when its relationships part is
        // missing or names no shared strings or styles. For example, "xl/workbook.xml" gives
        // "xl/sharedStrings.xml", and its relationships are looked for at
        // "xl/_rels/workbook.xml.rels".
        sharedStringsPath_ = folder + "sharedStrings.xml";
        stylesPath_ = folder + "styles.xml";
        auto rels = parseOptional(folder + "_rels/" + name + ".rels");
        if (!rels) return;
        eachChild(rels->document_element(), "Relationship", [&](pugi::xml_node r) {
            const std::string target = resolve(workbookPath_, r.attribute("Target").value());
            const std::string_view type = r.attribute("Type").value();
            // If an Id appears twice, the last target is kept.
            targets_[r.attribute("Id").value()] = target;
            if (type.ends_with("/sharedStrings")) sharedStringsPath_ = target;
            if (type.ends_with("/styles")) stylesPath_ = target;
        });
    }

    void readStyles() {
        auto document = parseOptional(stylesPath_);
        if (!document) return;
        const pugi::xml_node root = document->document_element();
        std::map<int, std::string> customFormats;
        eachChild(child(root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
            customFormats[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
        });
        // cellFormats_ is indexed by each xf's position in cellXfs, which is the style index a
        // cell's s attribute refers to. A custom numFmt overrides the built-in format with the
        // same id.
        eachChild(child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
            const int id = xf.attribute("numFmtId").as_int();
            const auto custom = customFormats.find(id);
            cellFormats_.emplace_back(custom != customFormats.end() ? std::string_view(custom->second) : builtInNumberFormat(id));
        });
    }

    // Held by reference, so the caller's string must outlive the reader.
    const std::string& source_;
    ZipArchive zip_;
    std::deque<std::string> buffers_;  // the parts' bytes, parsed in place
    std::string workbookPath_;
    pugi::xml_document workbook_;
    bool date1904_ = false;
    std::vector<SheetPart> sheets_;
    SheetList list_;
    // Maps each relationship id to its resolved part path.
    std::map<std::string, std::string> targets_;
    std::string sharedStringsPath_;
    std::string stylesPath_;
    std::vector<std::string> sharedStrings_;
    std::vector<NumberFormat> cellFormats_;
};

}  // namespace

Table readXlsx(std::string_view bytes, const std::string& source, const std::string& sheetName) {
    WorkbookReader reader(bytes, source);
    return reader.readSheet(sheetName);
}

// The list is copied out of the temporary reader before the reader is destroyed at the end of the
// full expression.
SheetList xlsxSheets(std::string_view bytes, const std::string& source) { return WorkbookReader(bytes, source).sheetList(); }

}  // namespace bidsim::exchange
