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
// header texts (投标单位, 投标人, 单位名称, 公司名称, 供应商, 投标人名称; 投标报价,
// 报价, 投标总价, 总价, 金额, ... in 元 or 万元), or, without such a row, the
// column holding the most names and the column holding the largest numbers.
// Rates (报价下浮率(%), 让利率) and amounts in words (大写) are never the price
// column. When the row under the header names the columns again (投标报价 over
// 金额(元) and 下浮率) that lower row is the header row. A price column whose
// numbers are all under 100 gives way to another column named as an amount
// that holds larger numbers. A column that cannot be found stays kNoColumn.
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
    Footnote, // a note or signature line under the bids (注：…, 唱标人：…, 大写：…),
              // and a firm without a price after the last priced line
};

// The reason as the user reads it: "标题行", "表头", "空行", "合计行",
// "无投标单位和报价", "表尾说明".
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

// Something the user should know before trusting the imported prices.
struct ImportWarning {
    std::size_t fileRow = 0;  // as ImportedBid::fileRow; 0 when it is about the whole table
    std::string text;
    bool operator==(const ImportWarning&) const = default;
};

struct ImportPlan {
    ImportColumns columns;
    std::vector<ImportedBid> bids;
    std::vector<SkippedLine> skipped;
    std::vector<ImportWarning> warnings;
    bool fromTenThousandYuan = false;  // the table gave its prices in 万元; they are converted to 元
    std::size_t hiddenBids = 0;        // bids read from rows the sheet hides
};

inline constexpr std::string_view kTenThousandYuanNote = "报价单位为万元，已换算为元";

// What the import did beyond the bids and skipped lines, as sentences for the
// user: the unit conversion, the hidden rows imported. Empty when nothing.
std::vector<std::string> importNotes(const ImportPlan& plan);

// Reads the bids of a table in the given columns. Prices are read as pasting
// reads them ("1,234,567.00", "¥1234567", "1234567元" and full-width digits
// are numbers); prices under a header in 万元 (or under a title line saying
// "单位：万元") are converted to 元 exactly, moving the decimal point.
// Reading ends at nothing: notes and signature lines under the bids are
// skipped. Negative, zero, exponent-written and tiny prices are imported with
// a warning. Throws ExchangeError naming `source` (the row and the text where
// there is one) for a price that is not a number, a price or firm that is a
// formula saved without its result, a price column that holds rates or
// amounts in words, a table without any bid, and for more bids than a project
// holds; also when a column is missing (kNoColumn).
ImportPlan planImport(const Table& table, const ImportColumns& columns, const std::string& source);

}  // namespace bidsim::exchange
