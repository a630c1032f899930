/*
 * Parses an .xls workbook in a child process and brings the result back as a flat byte answer. On
 * the child's side, tableAnswer and sheetsAnswer serialise the result through AnswerWriter. In the
 * parent, tableOfAnswer and sheetsOfAnswer read it back through AnswerReader, field by field, in
 * exactly the writer's order, so each writer and its reader must change together. An answer that
 * is short, or that has bytes left over, throws kDamagedWorkbook. Rows are rebuilt through
 * TableBuilder, so the parent checks the table caps again.
 */
#include "exchange/xls_reader.h"

#include <cstdint>
#include <cstring>

#include "exchange/biff_workbook.h"
#include "exchange/cfb_container.h"
#include "exchange/child_process.h"
#include "exchange/exchange_error.h"
#include "storage/safe_file.h"

namespace bidsim::exchange {

namespace {

// What crosses from the child: numbers as 4 bytes, texts as length and bytes.
class AnswerWriter {
public:
    // Writes a number as 4 bytes in the machine's own byte order. Both ends run in this program on
    // one machine.
    void number(std::size_t n) {
        const auto value = static_cast<std::uint32_t>(n);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Writes a length prefix followed by the raw bytes, with no terminator, so a text may hold any
    // byte, NUL included.
    void text(const std::string& s) {
        number(s.size());
        bytes_ += s;
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

class AnswerReader {
public:
    AnswerReader(std::string_view bytes, const std::string& source) : bytes_(bytes), source_(source) {}
    // Checks that 4 bytes remain before copying them; memcpy reads them without needing alignment.
    std::size_t number() {
        std::uint32_t value = 0;
        if (bytes_.size() < sizeof value) broken();
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return value;
    }
    // Checks the declared length against the bytes left before the text is cut out.
    std::string text() {
        const std::size_t length = number();
        if (bytes_.size() < length) broken();
        std::string s(bytes_.substr(0, length));
        bytes_.remove_prefix(length);
        return s;
    }
    // Bytes left over mean the answer does not match the layout the reader expects.
    void finish() const {
        if (!bytes_.empty()) broken();
    }

private:
    [[noreturn]] void broken() const { throw ExchangeError(source_, kDamagedWorkbook); }
    std::string_view bytes_;
    const std::string& source_;
};

// Layout of the answer: the sheet name; the row count, then each row's cell count and its texts;
// the hidden-row count and each hidden row; the count of formulas without a value, then a row and
// a column for each. delimitedText is not sent.
std::string tableAnswer(const Table& table) {
    AnswerWriter out;
    out.text(table.sheetName);
    out.number(table.rows.size());
    for (const auto& row : table.rows) {
        out.number(row.size());
        for (const auto& cell : row) out.text(cell);
    }
    out.number(table.hiddenRows.size());
    for (std::size_t row : table.hiddenRows) out.number(row);
    out.number(table.formulasWithoutValue.size());
    for (const CellPlace& place : table.formulasWithoutValue) {
        out.number(place.row);
        out.number(place.col);
    }
    return out.take();
}

// Rows go through appendRow, which strips trailing empty cells and throws once a cap is exceeded.
Table tableOfAnswer(std::string_view answer, const std::string& source) {
    AnswerReader in(answer, source);
    TableBuilder builder(source);
    const std::string sheetName = in.text();
    const std::size_t rows = in.number();
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> cells;
        // The cell count is read once, when the loop starts, before any of that row's texts.
        for (std::size_t c = 0, count = in.number(); c < count; ++c) cells.push_back(in.text());
        builder.appendRow(std::move(cells));
    }
    Table table = builder.take();
    table.sheetName = sheetName;
    for (std::size_t i = 0, count = in.number(); i < count; ++i) table.hiddenRows.push_back(in.number());
    for (std::size_t i = 0, count = in.number(); i < count; ++i) {
        // The row is read into its own variable so that it is taken before the column, as the
        // writer put them.
        const std::size_t row = in.number();
        table.formulasWithoutValue.push_back({row, in.number()});
    }
    in.finish();
    return table;
}

std::string sheetsAnswer(const SheetList& list) {
    AnswerWriter out;
    out.number(list.sheets.size());
    for (const SheetEntry& sheet : list.sheets) {
        out.text(sheet.name);
        out.number(sheet.hidden ? 1 : 0);
    }
    out.number(list.activeIndex);
    return out.take();
}

SheetList sheetsOfAnswer(std::string_view answer, const std::string& source) {
    AnswerReader in(answer, source);
    SheetList list;
    for (std::size_t i = 0, count = in.number(); i < count; ++i) {
        // The name is read before the hidden flag, matching sheetsAnswer.
        std::string name = in.text();
        list.sheets.push_back({std::move(name), in.number() != 0});
    }
    // activeIndex is not checked against the sheet count here; chooseSheet falls back when it is
    // out of range.
    list.activeIndex = in.number();
    in.finish();
    return list;
}

// The parse runs in a child process: whatever a hostile file does to it ends
// there and reads as a damaged workbook.
std::string parsedInChild(const std::function<std::string()>& parse, const std::string& source) {
    // Limits the child's answer to four times the file cap, which is 256 MiB.
    ChildLimits limits;
    limits.maxAnswerBytes = 4 * kMaxTableFileBytes;
    return answerOfChild(parse, limits, source, kDamagedWorkbook);
}

}  // namespace

// The file is read in the parent, so a FileAccessError reaches the caller directly. The lambda
// captures the bytes by reference and is handed to answerOfChild to run.
Table readXls(const std::string& path, const std::string& source, const std::string& sheetName) {
    const std::string bytes = storage::readWholeFile(path);
    const std::string answer = parsedInChild([&] { return tableAnswer(parseXlsTable(bytes, source, sheetName)); }, source);
    return tableOfAnswer(answer, source);
}

// Works as readXls does, but the answer carries only the sheet list.
SheetList xlsSheets(const std::string& path, const std::string& source) {
    const std::string bytes = storage::readWholeFile(path);
    return sheetsOfAnswer(parsedInChild([&] { return sheetsAnswer(parseXlsSheets(bytes, source)); }, source), source);
}

}  // namespace bidsim::exchange
