#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::exchange {

// A cell of a table, row and column from 0.
struct CellPlace {
    std::size_t row = 0;
    std::size_t col = 0;
    bool operator==(const CellPlace&) const = default;
};

// What a reader takes from a spreadsheet or CSV file: the texts of the cells,
// row by row. rows[i] is the file's row i + 1 and rows[i][c] its column c
// (0 is A); rows end at their last cell with a value. A number cell of a
// workbook is its stored value in general form, whatever its number format
// shows; a formula cell is its saved result.
struct Table {
    std::vector<std::vector<std::string>> rows;
    // The worksheet read; empty for a CSV file.
    std::string sheetName;
    // Rows (from 0, ascending) that the sheet hides. They are data and are read.
    std::vector<std::size_t> hiddenRows;
    // Formula cells saved without a result (their text is empty in rows).
    std::vector<CellPlace> formulasWithoutValue;
    // Read from delimited text (CSV): a row's cells are the pieces its
    // separators cut, so a row wider than its header was cut inside a field.
    bool delimitedText = false;

    // The text at (row, col), empty outside the table.
    const std::string& cell(std::size_t row, std::size_t col) const;
    std::size_t columnCount() const;
};

// A worksheet of a workbook as its tab shows it.
struct SheetEntry {
    std::string name;
    bool hidden = false;  // hidden or very hidden
    bool operator==(const SheetEntry&) const = default;
};

// The worksheets of a workbook in tab order, and the tab it was saved on.
struct SheetList {
    std::vector<SheetEntry> sheets;
    std::size_t activeIndex = 0;
    bool operator==(const SheetList&) const = default;
};

// The sheet an import reads: the one named (a hidden one too), else the active
// sheet when it is visible, else the first visible one. Throws ExchangeError
// naming `source` for a name the workbook lacks (listing the sheets it has) or
// a workbook without a visible sheet.
std::size_t chooseSheet(const SheetList& list, std::string_view name, const std::string& source);

// How far a file may reach before it is refused: a project holds at most
// 65,535 bid rows, and a table of them needs a little more for its title,
// header and total lines. The caps keep a hostile file from flooding memory.
inline constexpr std::size_t kMaxTableRows = 70'000;
inline constexpr std::size_t kMaxTableColumns = 1'024;
inline constexpr std::size_t kMaxTableCells = 2'500'000;
inline constexpr std::size_t kMaxTableFileBytes = 64u << 20;

// Collects cells in any order of rows and columns and checks the caps; a cell
// beyond them throws ExchangeError naming `source`.
class TableBuilder {
public:
    explicit TableBuilder(std::string source) : source_(std::move(source)) {}

    // row and col count from 0. An empty text is not stored.
    void set(std::size_t row, std::size_t col, std::string text);
    // Appends a row of cells (CSV).
    void appendRow(std::vector<std::string> cells);
    Table take();

    const std::string& source() const { return source_; }

private:
    void checkPlace(std::size_t row, std::size_t col);

    std::string source_;
    Table table_;
    std::size_t cells_ = 0;
    std::size_t lastRowWidth_ = 0;
};

// "A", "B", ..., "Z", "AA" for column 0, 1, ..., 25, 26.
std::string columnLetters(std::size_t col);
// The column of letters such as "B" or "aa" (case does not matter); npos when
// the text is not 1 to 3 letters.
std::size_t columnFromLetters(std::string_view letters);

}  // namespace bidsim::exchange
