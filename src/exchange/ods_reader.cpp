/*
 * Reads one sheet of an OpenDocument spreadsheet into a Table by streaming its XML parts through
 * handlers. readSheetList first passes content.xml through SheetListReader for sheet names and
 * hidden state, and settings.xml through ActiveSheetReader for the sheet last shown. readOds then
 * picks a sheet and streams content.xml again through SheetCellsReader, which counts tables to
 * find it and hands cell texts to a TableBuilder. Repeated rows and cells are expanded within
 * caps, and numeric values are normalised through a general NumberFormat. Hidden rows and formulas
 * without a saved value are collected beside the cells.
 */
#include "exchange/ods_reader.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "exchange/exchange_error.h"
#include "exchange/number_format.h"
#include "exchange/xml_stream.h"
#include "exchange/zip_archive.h"

namespace bidsim::exchange {

namespace {

// Thrown when content.xml cannot be streamed.
constexpr const char* kDamagedOds = "不是有效的 OpenDocument 电子表格（.ods），可能已损坏，无法读取。";

// An attribute by its local name: the prefixes an OpenDocument file binds are its own.
const char* attribute(const char** attributes, std::string_view name) {
    // The array alternates names and values and ends at a null name; null comes back when no
    // attribute matches.
    for (; *attributes; attributes += 2)
        if (localName(*attributes) == name) return attributes[1];
    return nullptr;
}

std::size_t repeatCount(const char* text) {
    if (!text) return 1;
    std::size_t count = 0;
    const std::string_view s(text);
    // A missing, unreadable or zero count means 1. Only leading digits are read, so "3x" gives 3.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), count);
    if (error != std::errc() || count == 0) return 1;
    return count;
}

// The sheets of content.xml, their hidden state by their table styles.
class SheetListReader : public XmlStreamHandler {
public:
    SheetList list;

    // A table is marked hidden only if its style appeared earlier in the stream with display
    // "false".
    void startElement(int, std::string_view name, const char** attributes) override {
        if (name == "style") {
            const char* family = attribute(attributes, "family");
            const char* style = attribute(attributes, "name");
            inTableStyle_ = family && std::string_view(family) == "table" && style;
            if (inTableStyle_) currentStyle_ = style;
        } else if (name == "table-properties" && inTableStyle_) {
            const char* display = attribute(attributes, "display");
            if (display && std::string_view(display) == "false") hiddenStyles_.insert(currentStyle_);
        } else if (name == "table") {
            const char* sheet = attribute(attributes, "name");
            const char* style = attribute(attributes, "style-name");
            // A table without a name gets an empty one, so indexes still match the order of
            // tables.
            list.sheets.push_back({sheet ? sheet : "", style && hiddenStyles_.count(style) > 0});
        }
    }
    void endElement(int) override {}
    void text(int, std::string_view) override {}

private:
    bool inTableStyle_ = false;
    std::string currentStyle_;
    std::set<std::string> hiddenStyles_;
};

// The name of the sheet the file was saved on (settings.xml, "ActiveTable").
class ActiveSheetReader : public XmlStreamHandler {
public:
    std::string name;

    void startElement(int depth, std::string_view element, const char** attributes) override {
        const char* item = attribute(attributes, "name");
        // Only the first ActiveTable item is followed; once a name is collected, later items are
        // ignored.
        if (element == "config-item" && item && std::string_view(item) == "ActiveTable" && name.empty()) itemDepth_ = depth;
    }
    void endElement(int depth) override {
        if (depth == itemDepth_) itemDepth_ = 0;
    }
    void text(int depth, std::string_view piece) override {
        // The text may arrive in several pieces, so each is appended.
        if (depth == itemDepth_) name += piece;
    }

private:
    int itemDepth_ = 0;
};

// The cells of one sheet of content.xml.
class SheetCellsReader : public XmlStreamHandler {
public:
    SheetCellsReader(std::size_t sheetIndex, const std::string& source) : sheetIndex_(sheetIndex), builder_(source) {}

    // Moves the collected rows and cells out; call it once, after streaming ends.
    Table take() {
        Table table = builder_.take();
        table.hiddenRows = std::move(hiddenRows_);
        table.formulasWithoutValue = std::move(formulasWithoutValue_);
        return table;
    }

    void startElement(int depth, std::string_view name, const char** attributes) override {
        if (name == "table" && !inSheet_) {
            // Every table element advances the count, and only the sheetIndex_-th one switches
            // reading on.
            inSheet_ = tables_++ == sheetIndex_;
            tableDepth_ = depth;
            return;
        }
        // Inside an annotation or note, nothing starts until skipDepth_ is cleared.
        if (!inSheet_ || skipDepth_ != 0) return;
        if (name == "table-row") {
            rowDepth_ = depth;
            rowRepeat_ = repeatCount(attribute(attributes, "number-rows-repeated"));
            const char* visibility = attribute(attributes, "visibility");
            // Any visibility other than "visible", such as collapsed or filtered, counts as
            // hidden.
            rowHidden_ = visibility && std::string_view(visibility) != "visible";
            col_ = 0;
            rowHasContent_ = false;
            rowCells_.clear();
        } else if (name == "table-cell" || name == "covered-table-cell") {
            startCell(depth, attributes);
        } else if (inCell_ && name == "p") {
            // Paragraphs after the first are joined by a newline.
            if (paragraphs_++ > 0) text_ += '\n';
        } else if (inCell_ && name == "s") {
            // A run of spaces is capped at 1024, whatever count the file gives.
            text_.append(std::min<std::size_t>(repeatCount(attribute(attributes, "c")), 1024), ' ');
        } else if (inCell_ && name == "tab") {
            text_ += '\t';
        } else if (inCell_ && name == "line-break") {
            text_ += '\n';
        } else if (inCell_ && (name == "annotation" || name == "note")) {
            skipDepth_ = depth;  // a comment on the cell is not its text
        }
    }

    void endElement(int depth) override {
        if (!inSheet_) return;
        // The skip end is checked first, so closing an annotation never finishes the cell around
        // it.
        if (depth == skipDepth_) skipDepth_ = 0;
        else if (inCell_ && depth == cellDepth_) finishCell();
        else if (depth == rowDepth_) finishRow();
        else if (depth == tableDepth_) inSheet_ = false;
    }

    void text(int, std::string_view piece) override {
        // Text outside a paragraph, such as whitespace between cell children, is dropped.
        if (inCell_ && skipDepth_ == 0 && paragraphs_ > 0) text_ += piece;
    }

private:
    void startCell(int depth, const char** attributes) {
        inCell_ = true;
        cellDepth_ = depth;
        // A cell repeated many times adds at most kMaxTableColumns + 1 copies to the row.
        cellRepeat_ = std::min(repeatCount(attribute(attributes, "number-columns-repeated")), kMaxTableColumns + 1);
        text_.clear();
        paragraphs_ = 0;
        const char* type = attribute(attributes, "value-type");
        const std::string_view valueType = type ? type : "";
        stored_.clear();
        // Amounts are read as stored; what their format shows may round them.
        if (valueType == "float" || valueType == "currency")
            if (const char* value = attribute(attributes, "value")) stored_ = general_.showStored(value, false);
        // A formula whose cell has no value type has no saved result; its place is recorded.
        formulaWithoutValue_ = attribute(attributes, "formula") != nullptr && valueType.empty();
    }

    void finishCell() {
        inCell_ = false;
        // A stored numeric value takes precedence over the cell's paragraph text.
        std::string text = stored_.empty() ? std::move(text_) : std::move(stored_);
        if (formulaWithoutValue_) formulasWithoutValue_.push_back({row_, col_});
        if (!text.empty()) {
            rowHasContent_ = true;
            // Empty cells are not stored but still move the column on by their repeat.
            for (std::size_t i = 0; i < cellRepeat_; ++i) rowCells_.push_back({col_ + i, text});
        }
        col_ += cellRepeat_;
    }

    void finishRow() {
        if (rowHasContent_) {
            // A repeated row with content is written out each time (within the caps).
            for (std::size_t r = 0; r < rowRepeat_; ++r) {
                for (const auto& [col, text] : rowCells_) builder_.set(row_ + r, col, text);
                if (rowHidden_) hiddenRows_.push_back(row_ + r);
            }
        }
        // Empty repeated rows advance the row index too, but by no more than kMaxTableRows * 16.
        row_ += std::min(rowRepeat_, kMaxTableRows * 16);
        // Cleared so no later end tag at this depth is taken for the row's end.
        rowDepth_ = -1;
    }

    std::size_t sheetIndex_;
    std::size_t tables_ = 0;
    bool inSheet_ = false;
    int tableDepth_ = -1;
    TableBuilder builder_;
    NumberFormat general_;
    std::size_t row_ = 0;
    int rowDepth_ = -1;
    std::size_t rowRepeat_ = 1;
    bool rowHidden_ = false;
    bool rowHasContent_ = false;
    std::vector<std::pair<std::size_t, std::string>> rowCells_;
    std::size_t col_ = 0;
    bool inCell_ = false;
    int cellDepth_ = -1;
    // Zero means no annotation is being skipped.
    int skipDepth_ = 0;
    std::size_t cellRepeat_ = 1;
    int paragraphs_ = 0;
    std::string text_;
    std::string stored_;
    bool formulaWithoutValue_ = false;
    std::vector<std::size_t> hiddenRows_;
    std::vector<CellPlace> formulasWithoutValue_;
};

SheetList readSheetList(const ZipArchive& zip, const std::string& source) {
    SheetListReader sheets;
    // Without readable content there is no sheet list, so the file counts as damaged.
    if (!streamXmlPart(zip, "content.xml", sheets, source)) throw ExchangeError(source, kDamagedOds);
    ActiveSheetReader active;
    // settings.xml is optional; without it activeIndex keeps its default.
    streamXmlPart(zip, "settings.xml", active, source);
    SheetList list = std::move(sheets.list);
    for (std::size_t i = 0; i < list.sheets.size(); ++i)
        if (list.sheets[i].name == active.name) list.activeIndex = i;
    return list;
}

}  // namespace

bool isOdsArchive(std::string_view bytes) {
    // The first part is "mimetype", stored unpacked: its text follows the
    // 30-byte local header and the 8-byte name.
    return bytes.starts_with("PK\x03\x04") && bytes.size() > 38 && bytes.substr(30, 8) == "mimetype" &&
           bytes.substr(38).starts_with("application/vnd.oasis.opendocument.spreadsheet");
}

// content.xml is streamed twice: once for the sheet list, once for the chosen sheet's cells.
Table readOds(std::string_view bytes, const std::string& source, const std::string& sheetName) {
    const ZipArchive zip(bytes, source);
    const SheetList list = readSheetList(zip, source);
    if (list.sheets.empty()) throw ExchangeError(source, "中没有工作表。");
    const std::size_t index = chooseSheet(list, sheetName, source);
    SheetCellsReader cells(index, source);
    streamXmlPart(zip, "content.xml", cells, source);
    Table table = cells.take();
    table.sheetName = list.sheets[index].name;
    return table;
}

// Lists sheets without reading any cells.
SheetList odsSheets(std::string_view bytes, const std::string& source) { return readSheetList(ZipArchive(bytes, source), source); }

}  // namespace bidsim::exchange
