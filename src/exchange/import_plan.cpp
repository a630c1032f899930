#include "exchange/import_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "evaluation/blank_text.h"
#include "evaluation/header_words.h"
#include "evaluation/numbers.h"
#include "evaluation/price_header.h"
#include "evaluation/price_text.h"
#include "evaluation/unlikely_prices.h"
#include "exchange/exchange_error.h"
#include "storage/grid_stream.h"
#include "storage/text_encoding.h"

namespace bidsim::exchange {

namespace {

constexpr std::size_t kHeaderSearchRows = 30;
constexpr std::size_t kContentSampleRows = 200;

constexpr std::array<std::string_view, 3> kTotalWords = {"合计", "小计", "总计"};
// Lines under the bids that are no bids: notes, the amount in words, signatures.
constexpr std::array<std::string_view, 16> kFootnoteWords = {
    "注:", "注：", "备注:", "备注：", "说明:", "说明：", "大写:", "大写：",
    "唱标人", "记录人", "监标人", "开标人", "监督人", "复核人", "招标人代表", "投标人代表"};
// Prices of a construction bid in 元 are never this small: a price column
// holding only such numbers holds rates or another unit.
constexpr double kSmallestLikelyPrice = 100;

// Reads a text with blanks (also full-width and no-break) left out and
// full-width brackets made plain, so that "报 价（元）" reads as "报价(元)";
// byte by byte, without building the compacted text.
class CompactReader {
public:
    explicit CompactReader(std::string_view text) : text_(text) {}

    // The next byte of the compacted text; false at its end.
    bool next(char& c) {
        while (i_ < text_.size()) {
            const std::string_view rest = text_.substr(i_);
            if (rest.starts_with("\xE3\x80\x80")) {  // ideographic space
                i_ += 3;
            } else if (rest.starts_with("\xC2\xA0")) {  // no-break space
                i_ += 2;
            } else if (rest.starts_with("\xEF\xBC\x88")) {  // （
                i_ += 3;
                c = '(';
                return true;
            } else if (rest.starts_with("\xEF\xBC\x89")) {  // ）
                i_ += 3;
                c = ')';
                return true;
            } else if (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\r' || rest[0] == '\n') {
                ++i_;
            } else {
                c = rest[0];
                ++i_;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t i_ = 0;
};

std::string compact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    CompactReader reader(text);
    for (char c; reader.next(c);) out += c;
    return out;
}

// Whether the reader's next bytes are `prefix`, which it then has read.
bool readsPrefix(CompactReader& reader, std::string_view prefix) {
    char c;
    for (const char p : prefix)
        if (!reader.next(c) || c != p) return false;
    return true;
}

// Whether the compacted `text` starts with `prefix` (itself compact).
bool compactStartsWith(std::string_view text, std::string_view prefix) {
    CompactReader reader(text);
    return readsPrefix(reader, prefix);
}

// Whether the compacted `text` is `compacted`.
bool compactEquals(std::string_view text, std::string_view compacted) {
    CompactReader reader(text);
    char c;
    return readsPrefix(reader, compacted) && !reader.next(c);
}


// How well a header text names the price column: 0 not at all (also for a
// rate or an amount in words), higher is better; a unit of 元 or 万元 helps.
int priceHeaderScore(std::string_view cell) {
    const evaluation::ColumnHeader header = evaluation::readColumnHeader(cell);
    if (header.unit == evaluation::AmountUnit::NotAnAmount || header.name.empty()) return 0;
    const int unitSaid = header.unit == evaluation::AmountUnit::Unsaid ? 0 : 1;
    const int nameScore = evaluation::headerWordScore(header.name, evaluation::kPriceHeaderWords);
    return nameScore == 0 ? 0 : 2 * nameScore + unitSaid;
}

template <class Score>
std::size_t bestHeaderColumn(const std::vector<std::string>& row, Score score, std::size_t except) {
    std::size_t best = kNoColumn;
    int bestScore = 0;
    for (std::size_t col = 0; col < row.size(); ++col) {
        if (col == except) continue;
        const int s = score(row[col]);
        if (s > bestScore) {
            best = col;
            bestScore = s;
        }
    }
    return best;
}

int firmHeaderScore(std::string_view cell) { return evaluation::headerWordScore(compact(cell), evaluation::kFirmHeaderWords); }

bool isFootnoteLine(const std::vector<std::string>& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        return std::any_of(kFootnoteWords.begin(), kFootnoteWords.end(),
                           [&](std::string_view word) { return compactStartsWith(cell, word); });
    });
}

bool rowIsEmpty(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return evaluation::isBlankText(cell); });
}

bool isTotalLine(const std::vector<std::string>& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        return std::any_of(kTotalWords.begin(), kTotalWords.end(),
                           [&](std::string_view word) { return compactStartsWith(cell, word); });
    });
}

// Whether the text is a plain decimal such as "80007919.50" or "-3", short
// enough to be read as a finite number: such a text is its own price text.
bool isPlainDecimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty() || text.size() > 30) return false;
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(whole) && digits(fraction);
}

// A price text read as pasting reads it; nothing for a text that is no price.
// Most price cells of a bid table hold a plain decimal already, which skips
// the full reading, the larger part of planning an import of many rows.
std::optional<std::string> priceOf(std::string_view text) {
    if (isPlainDecimal(text)) return std::string(text);
    return evaluation::normalizePriceText(text);
}

ImportColumns guessByContent(const Table& table) {
    struct ColumnStats {
        std::size_t numbers = 0;
        std::size_t names = 0;
        double largest = 0;
    };
    std::vector<ColumnStats> stats(table.columnCount());
    // A column headed by a rate, an amount in words or another currency
    // (让利率, 报价(美元)) never holds the prices, however many numbers it has.
    std::vector<bool> noAmounts(stats.size(), false);
    for (std::size_t r = 0; r < std::min(table.rows.size(), kHeaderSearchRows); ++r) {
        const auto& row = table.rows[r];
        for (std::size_t col = 0; col < row.size(); ++col) {
            const auto price = priceOf(row[col]);
            if ((!price || price->empty()) &&
                evaluation::readColumnHeader(row[col]).unit == evaluation::AmountUnit::NotAnAmount)
                noAmounts[col] = true;
        }
    }
    std::size_t sampled = 0;
    for (const auto& row : table.rows) {
        if (rowIsEmpty(row) || isTotalLine(row)) continue;
        if (++sampled > kContentSampleRows) break;
        for (std::size_t col = 0; col < row.size(); ++col) {
            if (evaluation::isBlankText(row[col])) continue;
            const auto price = priceOf(row[col]);
            if (price && !price->empty()) {
                ++stats[col].numbers;
                stats[col].largest = std::max(stats[col].largest, evaluation::readNumber(*price));
            } else {
                ++stats[col].names;
            }
        }
    }
    ImportColumns columns;
    for (std::size_t col = 0; col < stats.size(); ++col) {
        const ColumnStats& s = stats[col];
        if (s.numbers > 0 && s.numbers >= s.names && !noAmounts[col] &&
            (columns.priceColumn == kNoColumn || s.largest > stats[columns.priceColumn].largest))
            columns.priceColumn = col;
    }
    for (std::size_t col = 0; col < stats.size(); ++col) {
        if (col == columns.priceColumn || stats[col].names == 0) continue;
        if (columns.firmColumn == kNoColumn || stats[col].names > stats[columns.firmColumn].names) columns.firmColumn = col;
    }
    return columns;
}

std::string rowText(std::size_t fileRow) { return "第 " + std::to_string(fileRow) + " 行"; }

}  // namespace

namespace {

// The largest number of each column in the rows under `headerRow` (a sample).
std::vector<double> largestNumbers(const Table& table, std::size_t headerRow) {
    std::vector<double> largest(table.columnCount(), 0);
    const std::size_t end = std::min(table.rows.size(), headerRow + 1 + kContentSampleRows);
    for (std::size_t r = headerRow + 1; r < end; ++r) {
        const auto& row = table.rows[r];
        if (isTotalLine(row)) continue;
        for (std::size_t col = 0; col < row.size(); ++col) {
            const auto price = priceOf(row[col]);
            if (price && !price->empty()) largest[col] = std::max(largest[col], evaluation::readNumber(*price));
        }
    }
    return largest;
}

bool holdsNumber(const std::vector<std::string>& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        const auto price = priceOf(cell);
        return price && !price->empty();
    });
}

// A second header row under the first names the columns the upper one spans.
bool isLowerHeaderRow(const std::vector<std::string>& row) {
    if (holdsNumber(row)) return false;
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        const evaluation::ColumnHeader header = evaluation::readColumnHeader(cell);
        return priceHeaderScore(cell) > 0 || (header.unit == evaluation::AmountUnit::NotAnAmount && !header.name.empty());
    });
}

}  // namespace

ImportColumns guessImportColumns(const Table& table) {
    const std::size_t rows = std::min(table.rows.size(), kHeaderSearchRows);
    for (std::size_t r = 0; r < rows; ++r) {
        const auto& row = table.rows[r];
        std::size_t price = bestHeaderColumn(row, priceHeaderScore, kNoColumn);
        if (price == kNoColumn) continue;
        const std::size_t firm = bestHeaderColumn(row, firmHeaderScore, price);
        if (firm == kNoColumn) continue;
        std::size_t header = r;
        if (r + 1 < table.rows.size() && isLowerHeaderRow(table.rows[r + 1])) {
            header = r + 1;
            const std::size_t lower = bestHeaderColumn(table.rows[header], priceHeaderScore, firm);
            if (lower != kNoColumn) price = lower;
        }
        const std::vector<double> largest = largestNumbers(table, header);
        if (price < largest.size() && largest[price] < kSmallestLikelyPrice) {
            // Another column named as an amount with real amounts in it.
            for (std::size_t col = 0; col < largest.size(); ++col) {
                if (col == firm || col == price || largest[col] < kSmallestLikelyPrice) continue;
                if (priceHeaderScore(table.cell(header, col)) > 0 || (header > r && priceHeaderScore(table.cell(r, col)) > 0)) {
                    price = col;
                    break;
                }
            }
        }
        return ImportColumns{header, firm, price};
    }
    return guessByContent(table);
}

std::optional<std::size_t> findImportColumn(const Table& table, std::optional<std::size_t> headerRow, std::string_view name) {
    const std::string wanted = compact(name);
    if (wanted.empty()) return std::nullopt;
    if (headerRow && *headerRow < table.rows.size()) {
        const auto& header = table.rows[*headerRow];
        for (std::size_t col = 0; col < header.size(); ++col)
            if (compact(header[col]) == wanted) return col;
    }
    const std::size_t col = columnFromLetters(wanted);
    if (col == std::string_view::npos) return std::nullopt;
    return col;
}

ImportColumns chooseImportColumns(const Table& table, std::string_view firmName, std::string_view priceName,
                                  const std::string& source) {
    ImportColumns columns = guessImportColumns(table);
    auto choose = [&](std::string_view name, std::size_t& column) {
        if (name.empty()) return;
        if (auto found = findImportColumn(table, columns.headerRow, name)) {
            column = *found;
            return;
        }
        const std::string wanted = compact(name);
        const std::size_t rows = std::min(table.rows.size(), kHeaderSearchRows);
        for (std::size_t r = 0; r < rows; ++r) {
            const auto& row = table.rows[r];
            for (std::size_t col = 0; col < row.size(); ++col) {
                if (compact(row[col]) != wanted) continue;
                columns.headerRow = r;
                column = col;
                return;
            }
        }
        throw ExchangeError(source, "中没有名为“" + std::string(name) + "”的列（请给出表头文字或列字母，如 B）。");
    };
    choose(firmName, columns.firmColumn);
    choose(priceName, columns.priceColumn);
    return columns;
}

std::string_view skipReasonText(SkipReason reason) {
    switch (reason) {
    case SkipReason::Title: return "标题行";
    case SkipReason::Header: return "表头";
    case SkipReason::Empty: return "空行";
    case SkipReason::Total: return "合计行";
    case SkipReason::NoBid: return "无投标单位和报价";
    case SkipReason::Footnote: return "表尾说明";
    }
    return {};
}

namespace {

// The unit of the price column: its header's, else (under a two-row header)
// that of the upper header spanning it, else a title line's "单位：万元".
evaluation::AmountUnit priceUnitOf(const Table& table, const ImportColumns& columns) {
    std::size_t titleEnd = std::min(table.rows.size(), kHeaderSearchRows);
    if (columns.headerRow) {
        const std::size_t header = *columns.headerRow;
        const evaluation::AmountUnit unit = evaluation::readColumnHeader(table.cell(header, columns.priceColumn)).unit;
        if (unit != evaluation::AmountUnit::Unsaid) return unit;
        if (header > 0) {
            // A merged upper header keeps its text in the leftmost column it spans.
            for (std::size_t col = columns.priceColumn + 1; col-- > 0;) {
                const std::string& upper = table.cell(header - 1, col);
                if (evaluation::isBlankText(upper)) continue;
                if (priceHeaderScore(upper) > 0) {
                    const evaluation::AmountUnit upperUnit = evaluation::readColumnHeader(upper).unit;
                    if (upperUnit != evaluation::AmountUnit::Unsaid) return upperUnit;
                }
                break;
            }
        }
        titleEnd = header;
    }
    for (std::size_t r = 0; r < titleEnd; ++r)
        for (const std::string& cell : table.rows[r])
            if (evaluation::saysTenThousandYuan(cell)) return evaluation::AmountUnit::TenThousandYuan;
    return evaluation::AmountUnit::Unsaid;
}

bool isFormulaWithoutValue(const Table& table, std::size_t row, std::size_t col) {
    return std::find(table.formulasWithoutValue.begin(), table.formulasWithoutValue.end(), CellPlace{row, col}) !=
           table.formulasWithoutValue.end();
}

std::string columnNamed(const Table& table, const ImportColumns& columns, std::size_t col) {
    std::string name = columnLetters(col) + " 列";
    if (columns.headerRow && !evaluation::isBlankText(table.cell(*columns.headerRow, col)))
        name += "“" + std::string(evaluation::trimmed(table.cell(*columns.headerRow, col), evaluation::Blanks::AllSpaces)) + "”";
    return name;
}

// Warnings on the prices as read, and on a price column that holds no amounts.
void warnOfSuspectPrices(const Table& table, ImportPlan& plan) {
    std::vector<evaluation::ReadPrice> read;
    read.reserve(plan.bids.size());
    double largest = 0;
    bool anyPrice = false;
    for (const ImportedBid& bid : plan.bids) {
        read.push_back({table.cell(bid.fileRow - 1, plan.columns.priceColumn), bid.price});
        if (bid.price.empty()) continue;
        anyPrice = true;
        largest = std::max(largest, std::abs(evaluation::readNumber(bid.price)));
    }
    if (anyPrice && largest < kSmallestLikelyPrice) {
        // The column with the largest amounts in the bid rows, if it holds real amounts.
        std::size_t moneyColumn = kNoColumn;
        double money = kSmallestLikelyPrice;
        for (const ImportedBid& bid : plan.bids) {
            const auto& row = table.rows[bid.fileRow - 1];
            for (std::size_t col = 0; col < row.size(); ++col) {
                if (col == plan.columns.priceColumn || col == plan.columns.firmColumn) continue;
                const auto price = priceOf(row[col]);
                if (!price || price->empty()) continue;
                const double value = evaluation::readNumber(*price);
                if (value >= money) {
                    money = value;
                    moneyColumn = col;
                }
            }
        }
        std::string text = "报价列（" + columnNamed(table, plan.columns, plan.columns.priceColumn) + "）的数都小于 100";
        if (moneyColumn != kNoColumn) text += "，而 " + columnNamed(table, plan.columns, moneyColumn) + "有更大的金额";
        plan.warnings.push_back({0, text + "，可能是费率或其他单位，请确认报价列是否选对"});
    }
    for (const evaluation::SuspectPrice& suspect : evaluation::suspectPrices(read))
        plan.warnings.push_back({plan.bids[suspect.index].fileRow, suspect.text});
}

}  // namespace

std::vector<std::string> importNotes(const ImportPlan& plan) {
    std::vector<std::string> notes;
    if (plan.fromTenThousandYuan) notes.emplace_back(kTenThousandYuanNote);
    if (plan.hiddenBids > 0)
        notes.push_back("其中 " + std::to_string(plan.hiddenBids) + " 行在表格中是隐藏的，也已导入");
    return notes;
}

ImportPlan planImport(const Table& table, const ImportColumns& columns, const std::string& source) {
    if (columns.firmColumn == kNoColumn) throw ExchangeError(source, "中找不到“投标单位名称”列，请指定该列。");
    if (columns.priceColumn == kNoColumn) throw ExchangeError(source, "中找不到“报价(元)”列，请指定该列。");
    if (columns.firmColumn == columns.priceColumn)
        throw ExchangeError(source, "：“投标单位名称”和“报价(元)”不能是同一列（" + columnLetters(columns.firmColumn) + " 列）。");
    const evaluation::AmountUnit unit = priceUnitOf(table, columns);
    if (unit == evaluation::AmountUnit::NotAnAmount)
        throw ExchangeError(source, "的报价列（" + columnNamed(table, columns, columns.priceColumn) +
                                        "）不是以元为单位的金额（费率、大写金额或外币），请选择报价列，没有导入任何内容。");

    ImportPlan plan;
    plan.columns = columns;
    plan.fromTenThousandYuan = unit == evaluation::AmountUnit::TenThousandYuan;
    plan.bids.reserve(std::min(table.rows.size(), kMaxBidRows));
    std::string headerFirm, headerPrice;
    if (columns.headerRow) {
        headerFirm = compact(table.cell(*columns.headerRow, columns.firmColumn));
        headerPrice = compact(table.cell(*columns.headerRow, columns.priceColumn));
    }
    // Without a header, the lines above the first priced line are the title.
    bool seenBid = columns.headerRow.has_value();
    bool seenPrice = false;
    bool inFooter = false;  // after a note or signature line
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::size_t fileRow = r + 1;
        const auto& row = table.rows[r];
        const std::string& firmCell = table.cell(r, columns.firmColumn);
        const std::string& priceCell = table.cell(r, columns.priceColumn);
        auto skip = [&](SkipReason reason) { plan.skipped.push_back({fileRow, reason}); };
        if (columns.headerRow && r + 1 == *columns.headerRow && firmHeaderScore(firmCell) > 0) skip(SkipReason::Header);
        else if (columns.headerRow && r < *columns.headerRow) skip(SkipReason::Title);
        else if (columns.headerRow && r == *columns.headerRow) skip(SkipReason::Header);
        else if (rowIsEmpty(row)) skip(SkipReason::Empty);
        else if (isTotalLine(row)) skip(SkipReason::Total);
        else if (columns.headerRow && compactEquals(firmCell, headerFirm) && compactEquals(priceCell, headerPrice)) skip(SkipReason::Header);
        else if (seenPrice && isFootnoteLine(row)) {
            inFooter = true;
            skip(SkipReason::Footnote);
        } else if (evaluation::isBlankText(firmCell) && evaluation::isBlankText(priceCell)) skip(seenBid ? SkipReason::NoBid : SkipReason::Title);
        else {
            for (const std::size_t col : {columns.firmColumn, columns.priceColumn})
                if (isFormulaWithoutValue(table, r, col))
                    throw ExchangeError(source, rowText(fileRow) + "的" + (col == columns.priceColumn ? "报价" : "投标单位名称") +
                                                    "是公式，没有计算结果，请在表格程序中保存后再导入，没有导入任何内容。");
            std::optional<std::string> price = priceOf(priceCell);
            if (!price || price->empty()) {
                // Under a note line whatever has no price belongs to the notes.
                if (inFooter) {
                    skip(SkipReason::Footnote);
                    continue;
                }
            }
            if (!price) {
                if (!seenBid) {
                    skip(SkipReason::Title);
                    continue;
                }
                throw ExchangeError(source, rowText(fileRow) + "的报价“" + std::string(evaluation::trimmed(priceCell, evaluation::Blanks::AllSpaces)) + "”不是数字，没有导入任何内容。");
            }
            if (!seenBid && price->empty()) {
                skip(SkipReason::Title);
                continue;
            }
            seenBid = true;
            seenPrice = seenPrice || !price->empty();
            if (plan.fromTenThousandYuan && !price->empty()) *price = evaluation::shiftDecimalPoint(*price, 4);
            std::string firm(evaluation::trimmed(firmCell, evaluation::Blanks::AllSpaces));
            if (firm.size() > static_cast<std::size_t>(storage::kMaxCellTextUnits) &&
                storage::utf8ToUtf16(firm).size() > static_cast<std::size_t>(storage::kMaxCellTextUnits))
                throw ExchangeError(source, rowText(fileRow) + "的投标单位名称太长，没有导入任何内容。");
            if (plan.bids.size() == kMaxBidRows)
                throw ExchangeError(source, "中的投标行超过 " + std::to_string(kMaxBidRows) + " 行，一个工程容纳不下，没有导入任何内容。");
            plan.bids.push_back({fileRow, std::move(firm), std::move(*price)});
        }
    }
    // Firms without a price after the last priced line are notes, not bids.
    if (seenPrice) {
        std::vector<SkippedLine> trailing;
        while (!plan.bids.empty() && plan.bids.back().price.empty()) {
            trailing.push_back({plan.bids.back().fileRow, SkipReason::Footnote});
            plan.bids.pop_back();
        }
        if (!trailing.empty()) {
            plan.skipped.insert(plan.skipped.end(), trailing.rbegin(), trailing.rend());
            std::sort(plan.skipped.begin(), plan.skipped.end(),
                      [](const SkippedLine& a, const SkippedLine& b) { return a.fileRow < b.fileRow; });
        }
    }
    if (plan.bids.empty()) throw ExchangeError(source, "中没有投标行（有投标单位或报价的行），没有导入任何内容。");
    for (const ImportedBid& bid : plan.bids)
        if (std::binary_search(table.hiddenRows.begin(), table.hiddenRows.end(), bid.fileRow - 1)) ++plan.hiddenBids;
    warnOfSuspectPrices(table, plan);
    return plan;
}

}  // namespace bidsim::exchange
