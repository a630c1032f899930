#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/text/price_header.h"
#include "exchange/table.h"

namespace bidsim::exchange {

// A project holds at most this many bid rows (the project file's row numbers
// are 16-bit, and row 0 is the header row).
inline constexpr std::size_t kMaxBidRows = 65'535;
inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// Where the bids stand in a table: the header row (none when the table has
// no header) and the columns of the firm name and of the price, from 0; the
// table's first row when the sheet holds tables above it (rows above belong
// to those).
struct ImportColumns {
    std::optional<std::size_t> headerRow;
    std::size_t firmColumn = kNoColumn;
    std::size_t priceColumn = kNoColumn;
    std::size_t firstRow = 0;
    bool operator==(const ImportColumns&) const = default;
};

// Guesses the columns as a user would read the table, from row `firstRow` on:
// the first row (of the next 30) that names a price column (投标报价, 报价,
// 总价, 金额, ..., or any header stating a unit of money such as 唱标价（元）)
// and a firm column (投标单位, 投标人, 单位名称, ...; without one, the column
// of the most firm-like names under it), or, without such a row, the column
// holding the most firm-like names and the column of amounts. Rates (报价下浮
// 率(%)), amounts in words (大写), day counts (工期) and identifiers (phone
// numbers, credit codes, ID numbers) are never the price column; of the
// columns named as prices the first whose values are amounts of one tender is
// taken. When the row under the header names the columns again (投标报价
// over 金额(元) and 下浮率) or only states units (（万元）, （日历天）), that
// lower row is the header row. A column that cannot be found stays kNoColumn.
ImportColumns guessImportColumns(const Table& table, std::size_t firstRow = 0);

// When the values under the guessed price column are no amounts of one tender
// (identifiers, day counts, rates, or scattered) and another column holds
// such amounts: why, naming both columns, as a sentence. The import is then
// refused until the user names the price column.
std::optional<std::string> priceColumnDoubt(const Table& table, const ImportColumns& columns);

// The column that `name` names: a header text of the header row (blanks and
// the width of brackets do not matter), else column letters such as "B".
std::optional<std::size_t> findImportColumn(const Table& table, std::optional<std::size_t> headerRow,
                                            std::string_view name);

// What the user chose beyond the columns.
struct ImportChoices {
    std::optional<std::size_t> headerRow;         // the header row, from 0; guessed when none
    std::optional<evaluation::AmountUnit> unit;   // Yuan, ThousandYuan or TenThousandYuan; read from the sheet when none
    std::size_t table = 0;                        // which table of the sheet, from 0
    // The project's reference or upper limit price in 元, to check the
    // magnitudes against (0: none), and its name as the user reads it.
    double projectPrice = 0;
    std::string projectPriceName;
};

// The guess of guessImportColumns with what the user named: the table, the
// header row, the columns (by header text or letters; empty names keep the
// guess). A header text that the guessed header row lacks is looked for in
// the first rows, and the row that has it becomes the header row. Throws
// ExchangeError naming `source` for a name that names no column, a table or
// header row the sheet lacks, and, when the user named no price column, for
// the doubt of priceColumnDoubt.
ImportColumns chooseImportColumns(const Table& table, std::string_view firmName, std::string_view priceName,
                                  const std::string& source, const ImportChoices& choices = {});

// The first row of each table of the sheet (a table begins at a header row
// that follows the bids of the one before, with its title lines), as the plan
// of each finds the next; at most `limit` of them.
std::vector<std::size_t> tableStarts(const Table& table, std::size_t limit = 20);

enum class SkipReason {
    Title,      // above the header row, or above the first priced row without one
    Header,     // the header row, a unit row under it, or a repetition of it further down
    Empty,      // every cell empty
    Total,      // a 合计, 小计 or 总计 line
    NoBid,      // neither a firm name nor a price, only other cells
    Footnote,   // a note or signature line under the bids (注：…, 唱标人：…, 大写：…),
                // and a firm without a price after the last priced line
    Statistic,  // a figure of the bids: 平均值, 最高投标报价, 最低投标报价, 评标基准价
    Reference,  // a price set by the tenderer: 招标控制价, 最高限价, 标底
    PageFooter, // 第 1 页，共 2 页
    NoFirm,     // an amount without a firm-like name
    Member,     // a 联合体 member, joined to the lead firm's name above
    OtherTable, // a line of another table of the sheet
};

// The reason as the user reads it: "标题行", "表头", "空行", "合计行",
// "无投标单位和报价", "表尾说明", "统计行", "招标控制价等参考价", "页眉页脚",
// "无投标单位名称", "联合体成员（已并入牵头人）", "另一个表格".
std::string_view skipReasonText(SkipReason reason);

struct SkippedLine {
    std::size_t fileRow = 0;  // the row number as the table program shows it (from 1)
    SkipReason reason = SkipReason::Empty;
    std::string text;         // the line's cells, joined by " | "
    bool operator==(const SkippedLine&) const = default;
};

struct ImportedBid {
    std::size_t fileRow = 0;
    std::string firm;   // blanks around it removed
    std::string price;  // the plain number text in 元 the sheet stores; empty when the table has none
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
    // The unit the table gave its prices in (Yuan, ThousandYuan or
    // TenThousandYuan; the prices are converted to 元) and where that was read.
    evaluation::AmountUnit unit = evaluation::AmountUnit::Yuan;
    std::string unitReason;
    std::size_t hiddenBids = 0;        // bids read from rows the sheet hides
    std::optional<std::size_t> nextTable;  // the first row of a further table, not imported
};

// "元", "千元" or "万元".
std::string_view unitName(evaluation::AmountUnit unit);

// What the import did beyond the bids and skipped lines, as sentences for the
// user: the unit conversion, the hidden rows imported. Empty when nothing.
std::vector<std::string> importNotes(const ImportPlan& plan);

// Reads the bids of a table in the given columns. A line is a bid when it has
// a firm-like name and a price (a firm without a price between priced lines is
// a bid without price); whatever other columns say never drops it. Prices are
// read as pasting reads them ("1,234,567.00", "¥1234567", "1234567元" and
// full-width digits are numbers) and converted to 元 exactly from the unit the
// sheet states: the header, a unit row under it, a title line or a note under
// the table ("单位：万元", "（万）", "（千元）"). Lines that are no bids are
// skipped with their text and reason: titles, notes, signatures, totals,
// statistic lines (平均值, 最高投标报价), reference prices (招标控制价), page
// footers; a 联合体 member line joins the lead firm's name. A further table
// lower on the sheet is not read; a warning names it. Warnings: negative,
// zero, exponent-written and far-off prices, a unit the values contradict,
// prices far from the project's price (choices.projectPrice; prices about a
// ten-thousandth of it are taken as 万元 when the sheet states no unit), and
// skipped lines that have a firm name and an amount. Throws ExchangeError
// naming `source` (the row and the text where there is one) for a price that
// is not a number, a CSV line with more fields than its header, a price or
// firm that is a formula saved without its result, a price column that holds
// rates or amounts in words, a table without any bid, and for more bids than
// a project holds; also when a column is missing (kNoColumn).
ImportPlan planImport(const Table& table, const ImportColumns& columns, const std::string& source,
                      const ImportChoices& choices = {});

}  // namespace bidsim::exchange
