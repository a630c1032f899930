#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

// A project holds at most this many bid rows (the project file's row numbers
// are 16-bit, and row 0 is the header row).
inline constexpr std::size_t kMaxBidRows = 65'535;
inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// Where the bids stand in a table: the header row (none when the table has
// no header) and the columns of the firm name and of the price, from 0.
struct ImportColumns {
    std::optional<std::size_t> headerRow;
    std::size_t firmColumn = kNoColumn;
    std::size_t priceColumn = kNoColumn;
    bool operator==(const ImportColumns&) const = default;
};

// Guesses the columns as a user would read the table: the first row (of the
// first 30) that names a firm column and a price column by one of the usual
// header texts (投标单位, 投标人, 单位名称, 公司名称, 供应商, 投标人名称; 报价,
// 投标报价, 投标总价, 报价(元), 投标报价(元), 总价), or, without such a row, the
// column holding the most names and the column holding the largest numbers.
// A column that cannot be found stays kNoColumn.
ImportColumns guessImportColumns(const Table& table);

// The column that `name` names: a header text of the header row (blanks and
// the width of brackets do not matter), else column letters such as "B".
std::optional<std::size_t> findImportColumn(const Table& table, std::optional<std::size_t> headerRow,
                                            std::string_view name);

// The guess of guessImportColumns with the columns the user named (by header
// text or letters; empty names keep the guess). A header text that the
// guessed header row lacks is looked for in the first rows, and the row that
// has it becomes the header row. Throws ExchangeError naming `source` for a
// name that names no column.
ImportColumns chooseImportColumns(const Table& table, std::string_view firmName, std::string_view priceName,
                                  const std::string& source);

enum class SkipReason {
    Title,    // above the header row, or above the first priced row without one
    Header,   // the header row, or a repetition of it further down
    Empty,    // every cell empty
    Total,    // a 合计, 小计 or 总计 line
    NoBid,    // neither a firm name nor a price, only other cells
};

// The reason as the user reads it: "标题行", "表头", "空行", "合计行", "无投标单位和报价".
std::string_view skipReasonText(SkipReason reason);

struct SkippedLine {
    std::size_t fileRow = 0;  // the row number as the table program shows it (from 1)
    SkipReason reason = SkipReason::Empty;
    bool operator==(const SkippedLine&) const = default;
};

struct ImportedBid {
    std::size_t fileRow = 0;
    std::string firm;   // blanks around it removed
    std::string price;  // the plain number text the sheet stores; empty when the table has none
    bool operator==(const ImportedBid&) const = default;
};

struct ImportPlan {
    ImportColumns columns;
    std::vector<ImportedBid> bids;
    std::vector<SkippedLine> skipped;
};

// Reads the bids of a table in the given columns. Prices are read as pasting
// reads them ("1,234,567.00", "¥1234567", "1234567元" and full-width digits
// are numbers). Throws ExchangeError naming `source`, the row and the text for
// a price that is not a number, and for more bids than a project holds; also
// when a column is missing (kNoColumn).
ImportPlan planImport(const Table& table, const ImportColumns& columns, const std::string& source);

}  // namespace bidsim::exchange
