#include "exchange/xlsx_sheet_data.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "exchange/exchange_error.h"
#include "exchange/xml_stream.h"

namespace bidsim::exchange {

namespace {

// A number attribute such as a row number or a style index: its leading
// digits, 0 when it has none, the largest number when it has too many.
unsigned long long leadingNumber(std::string_view text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc()) return value;
    if (error == std::errc::result_out_of_range) return ULLONG_MAX;
    // Blanks or a sign before the digits: rare, read as the C library reads them.
    return std::strtoull(std::string(text).c_str(), nullptr, 10);
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Collects the shown text of a string item (<si> or <is>) at a given depth:
// its own <t>, or its rich text runs' <t> joined; phonetic runs (<rPh>) are
// not shown and are left out.
class StringItem {
public:
    void begin(int depth) {
        depth_ = depth;
        text_.clear();
        textDepth_ = 0;
        inRun_ = false;
    }
    void startElement(int depth, std::string_view name) {
        if (depth == depth_ + 1) {
            if (name == "t") textDepth_ = depth;
            if (name == "r") {
                inRun_ = true;
                runTextSeen_ = false;
            }
        } else if (depth == depth_ + 2 && inRun_ && !runTextSeen_ && name == "t") {
            textDepth_ = depth;  // a run shows its first <t>
            runTextSeen_ = true;
        }
    }
    void endElement(int depth) {
        if (depth == textDepth_) textDepth_ = 0;
        if (depth == depth_ + 1) inRun_ = false;
    }
    void text(int depth, std::string_view piece) {
        if (depth == textDepth_) text_ += piece;
    }
    std::string& value() { return text_; }

private:
    int depth_ = 0;
    int textDepth_ = 0;  // of the <t> being read, 0 when none
    bool inRun_ = false;
    bool runTextSeen_ = false;
    std::string text_;
};

class SharedStringsReader : public XmlStreamHandler {
public:
    std::vector<std::string> strings;

    void startElement(int depth, std::string_view name, const char**) override {
        if (depth == 2 && name == "si") {
            inItem_ = true;
            item_.begin(depth);
        } else if (inItem_) {
            item_.startElement(depth, name);
        }
    }
    void endElement(int depth) override {
        if (!inItem_) return;
        if (depth == 2) {
            strings.push_back(std::move(item_.value()));
            inItem_ = false;
        } else {
            item_.endElement(depth);
        }
    }
    void text(int depth, std::string_view piece) override {
        if (inItem_) item_.text(depth, piece);
    }

private:
    bool inItem_ = false;
    StringItem item_;
};

// "C12" -> column 2, row 11; false when the reference is malformed.
bool parseReference(std::string_view ref, std::size_t& col, std::size_t& row) {
    std::size_t i = 0, c = 0, r = 0;
    while (i < ref.size() && isLetter(ref[i])) {
        c = c * 26 + static_cast<std::size_t>((ref[i] & ~0x20) - 'A' + 1);  // either case
        if (++i > 4) return false;
    }
    const std::size_t letters = i;
    while (i < ref.size() && isDigit(ref[i])) {
        r = r * 10 + static_cast<std::size_t>(ref[i] - '0');
        if (i - letters > 8) return false;
        ++i;
    }
    if (letters == 0 || i == letters || i != ref.size() || r == 0) return false;
    col = c - 1;
    row = r - 1;
    return true;
}

// The worksheet's <sheetData> (the first one under the root): its <row>s,
// their cells <c>, and of each cell its value <v> or inline string <is>.
class SheetCellsReader : public XmlStreamHandler {
public:
    SheetCellsReader(const CellContext& context, const std::string& source) : context_(context), source_(source), builder_(source) {}

    Table take() {
        Table table = builder_.take();
        std::sort(hiddenRows_.begin(), hiddenRows_.end());
        hiddenRows_.erase(std::unique(hiddenRows_.begin(), hiddenRows_.end()), hiddenRows_.end());
        table.hiddenRows = std::move(hiddenRows_);
        table.formulasWithoutValue = std::move(formulasWithoutValue_);
        return table;
    }

    void startElement(int depth, std::string_view name, const char** attributes) override {
        if (depth == 2) {
            if (name == "sheetData" && !sheetDataRead_) inSheetData_ = true;
        } else if (!inSheetData_) {
            return;
        } else if (depth == 3) {
            if (name == "row") startRow(attributes);
        } else if (depth == 4) {
            if (inRow_ && name == "c") startCell(attributes);
        } else if (!inCell_) {
            return;
        } else if (depth == 5) {
            // A cell shows its first <v> or its first <is>.
            if (name == "v" && !valueSeen_) valueSeen_ = inValue_ = true;
            if (name == "f") formulaSeen_ = true;
            if (name == "is" && !inlineSeen_) {
                inlineSeen_ = inInline_ = true;
                item_.begin(depth);
            }
        } else if (inInline_) {
            item_.startElement(depth, name);
        }
    }

    void endElement(int depth) override {
        if (!inSheetData_) return;
        if (depth == 2) {
            inSheetData_ = false;
            sheetDataRead_ = true;
        } else if (depth == 3) {
            inRow_ = false;
        } else if (depth == 4) {
            if (inCell_) finishCell();
        } else if (depth == 5) {
            inValue_ = inInline_ = false;
        } else if (inInline_) {
            item_.endElement(depth);
        }
    }

    void text(int depth, std::string_view piece) override {
        if (inValue_ && depth == 5) value_ += piece;
        else if (inInline_) item_.text(depth, piece);
    }

private:
    void startRow(const char** attributes) {
        inRow_ = true;
        rowIndex_ = nextRow_;
        if (const char* r = attributeValue(attributes, "r")) {
            const unsigned long long number = leadingNumber(r);
            if (number == 0) throw ExchangeError(source_, kDamagedWorkbook);
            rowIndex_ = static_cast<std::size_t>(std::min<unsigned long long>(number - 1, kMaxTableRows * 16ull));
        }
        nextRow_ = rowIndex_ + 1;
        nextCol_ = 0;
        rowHidden_ = false;
        if (const char* hidden = attributeValue(attributes, "hidden"))
            rowHidden_ = std::string_view(hidden) == "1" || std::string_view(hidden) == "true";
    }

    void startCell(const char** attributes) {
        inCell_ = true;
        col_ = nextCol_;
        cellRow_ = rowIndex_;
        type_.clear();
        style_ = 0;
        for (const char** a = attributes; *a; a += 2) {
            const std::string_view attribute = a[0];
            if (attribute == "r") {
                if (!parseReference(a[1], col_, cellRow_)) throw ExchangeError(source_, kDamagedWorkbook);
                cellRow_ = std::min(cellRow_, kMaxTableRows * 16);
            } else if (attribute == "t") {
                type_ = a[1];
            } else if (attribute == "s") {
                style_ = leadingNumber(a[1]);
            }
        }
        nextCol_ = col_ + 1;
        value_.clear();
        valueSeen_ = inValue_ = inlineSeen_ = inInline_ = formulaSeen_ = false;
    }

    void finishCell() {
        inCell_ = false;
        // A formula written by a program that does not calculate (a script,
        // a converter) has no result saved: its cell reads as empty, which
        // the import must not take for a missing price.
        if (formulaSeen_ && (!valueSeen_ || (value_.empty() && type_ != "str")))
            formulasWithoutValue_.push_back({cellRow_, col_});
        std::string text = cellText();
        if (rowHidden_ && !text.empty() && (hiddenRows_.empty() || hiddenRows_.back() != cellRow_))
            hiddenRows_.push_back(cellRow_);
        builder_.set(cellRow_, col_, std::move(text));
    }

    std::string cellText() {
        if (type_ == "inlineStr") return inlineSeen_ ? std::move(item_.value()) : std::string();
        if (!valueSeen_) return {};
        if (type_ == "s") {
            const unsigned long long index = leadingNumber(value_);
            if (index >= context_.sharedStrings.size()) throw ExchangeError(source_, kDamagedWorkbook);
            return context_.sharedStrings[static_cast<std::size_t>(index)];
        }
        if (type_ == "b") return value_ == "1" ? "TRUE" : "FALSE";
        if (type_ == "str" || type_ == "e" || type_ == "d") return value_;
        // A number is its stored value: a format such as "#,##0" or
        // 0!.0000"万元" changes what the cell shows, never the amount. Dates
        // and percentages are shown as such, so they never pass for amounts.
        const NumberFormat* format = style_ < context_.cellFormats.size() ? &context_.cellFormats[style_] : nullptr;
        if (format && format->showsDateOrPercent()) return format->showStored(value_, context_.date1904);
        return generalFormat_.showStored(value_, context_.date1904);
    }

    const CellContext& context_;
    const std::string& source_;
    TableBuilder builder_;
    NumberFormat generalFormat_;
    bool inSheetData_ = false;
    bool sheetDataRead_ = false;
    bool inRow_ = false;
    std::size_t rowIndex_ = 0;
    std::size_t nextRow_ = 0;
    std::size_t nextCol_ = 0;
    bool rowHidden_ = false;
    std::vector<std::size_t> hiddenRows_;
    std::vector<CellPlace> formulasWithoutValue_;
    // The cell being read.
    bool inCell_ = false;
    std::size_t col_ = 0;
    std::size_t cellRow_ = 0;
    std::string type_;
    unsigned long long style_ = 0;
    bool valueSeen_ = false;
    bool formulaSeen_ = false;
    bool inValue_ = false;
    std::string value_;
    bool inlineSeen_ = false;
    bool inInline_ = false;
    StringItem item_;
};

}  // namespace

std::vector<std::string> readSharedStrings(const ZipArchive& zip, const std::string& part, const std::string& source) {
    SharedStringsReader reader;
    streamXmlPart(zip, part, reader, source);
    return std::move(reader.strings);
}

Table readSheetCells(const ZipArchive& zip, const std::string& part, const CellContext& context, const std::string& source) {
    SheetCellsReader reader(context, source);
    if (!streamXmlPart(zip, part, reader, source)) throw ExchangeError(source, kDamagedWorkbook);
    return reader.take();
}

}  // namespace bidsim::exchange
