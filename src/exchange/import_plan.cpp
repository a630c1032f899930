#include "exchange/import_plan.h"

#include <algorithm>
#include <array>

#include "evaluation/numbers.h"
#include "evaluation/price_text.h"
#include "exchange/exchange_error.h"
#include "storage/grid_stream.h"
#include "storage/text_encoding.h"

namespace bidsim::exchange {

namespace {

constexpr std::size_t kHeaderSearchRows = 30;
constexpr std::size_t kContentSampleRows = 200;

// Header synonyms, best first.
constexpr std::array<std::string_view, 6> kFirmHeaders = {"投标人名称", "投标单位", "投标人", "单位名称", "公司名称", "供应商"};
constexpr std::array<std::string_view, 6> kPriceHeaders = {"投标报价(元)", "报价(元)", "投标报价", "投标总价", "报价", "总价"};
constexpr std::array<std::string_view, 3> kTotalWords = {"合计", "小计", "总计"};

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

std::string trimmed(std::string_view text) {
    const std::string_view blanks = " \t\r\n";
    std::size_t first = 0, last = text.size();
    auto blankAt = [&](std::size_t i, std::size_t& len) {
        if (blanks.find(text[i]) != std::string_view::npos) return len = 1, true;
        if (text.substr(i).starts_with("\xE3\x80\x80")) return len = 3, true;
        if (text.substr(i).starts_with("\xC2\xA0")) return len = 2, true;
        return false;
    };
    std::size_t len = 0;
    while (first < last && blankAt(first, len)) first += len;
    // Trailing blanks: step back over single-byte blanks and the two multibyte ones.
    for (;;) {
        if (last > first && blanks.find(text[last - 1]) != std::string_view::npos) --last;
        else if (last >= first + 3 && text.substr(last - 3, 3) == "\xE3\x80\x80") last -= 3;
        else if (last >= first + 2 && text.substr(last - 2, 2) == "\xC2\xA0") last -= 2;
        else break;
    }
    return std::string(text.substr(first, last - first));
}

// How well a header text names a column: 0 not at all, higher is better.
template <std::size_t N>
int headerScore(const std::string& cell, const std::array<std::string_view, N>& synonyms) {
    for (std::size_t i = 0; i < N; ++i)
        if (cell == synonyms[i]) return static_cast<int>(2 * N - i);
    for (std::size_t i = 0; i < N; ++i)
        if (cell.find(synonyms[i]) != std::string::npos) return static_cast<int>(N - i);
    return 0;
}

template <std::size_t N>
std::size_t bestHeaderColumn(const std::vector<std::string>& row, const std::array<std::string_view, N>& synonyms,
                             std::size_t except) {
    std::size_t best = kNoColumn;
    int bestScore = 0;
    for (std::size_t col = 0; col < row.size(); ++col) {
        if (col == except) continue;
        const int score = headerScore(compact(row[col]), synonyms);
        if (score > bestScore) {
            best = col;
            bestScore = score;
        }
    }
    return best;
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
        if (s.numbers > 0 && s.numbers >= s.names &&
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

ImportColumns guessImportColumns(const Table& table) {
    const std::size_t rows = std::min(table.rows.size(), kHeaderSearchRows);
    for (std::size_t r = 0; r < rows; ++r) {
        const auto& row = table.rows[r];
        const std::size_t price = bestHeaderColumn(row, kPriceHeaders, kNoColumn);
        if (price == kNoColumn) continue;
        const std::size_t firm = bestHeaderColumn(row, kFirmHeaders, price);
        if (firm == kNoColumn) continue;
        return ImportColumns{r, firm, price};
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
    }
    return {};
}

ImportPlan planImport(const Table& table, const ImportColumns& columns, const std::string& source) {
    if (columns.firmColumn == kNoColumn) throw ExchangeError(source, "中找不到“投标单位名称”列，请指定该列。");
    if (columns.priceColumn == kNoColumn) throw ExchangeError(source, "中找不到“报价(元)”列，请指定该列。");
    if (columns.firmColumn == columns.priceColumn)
        throw ExchangeError(source, "：“投标单位名称”和“报价(元)”不能是同一列（" + columnLetters(columns.firmColumn) + " 列）。");

    ImportPlan plan;
    plan.columns = columns;
    plan.bids.reserve(std::min(table.rows.size(), kMaxBidRows));
    std::string headerFirm, headerPrice;
    if (columns.headerRow) {
        headerFirm = compact(table.cell(*columns.headerRow, columns.firmColumn));
        headerPrice = compact(table.cell(*columns.headerRow, columns.priceColumn));
    }
    // Without a header, the lines above the first priced line are the title.
    bool seenBid = columns.headerRow.has_value();
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::size_t fileRow = r + 1;
        const auto& row = table.rows[r];
        const std::string& firmCell = table.cell(r, columns.firmColumn);
        const std::string& priceCell = table.cell(r, columns.priceColumn);
        auto skip = [&](SkipReason reason) { plan.skipped.push_back({fileRow, reason}); };
        if (columns.headerRow && r < *columns.headerRow) skip(SkipReason::Title);
        else if (columns.headerRow && r == *columns.headerRow) skip(SkipReason::Header);
        else if (rowIsEmpty(row)) skip(SkipReason::Empty);
        else if (isTotalLine(row)) skip(SkipReason::Total);
        else if (columns.headerRow && compactEquals(firmCell, headerFirm) && compactEquals(priceCell, headerPrice)) skip(SkipReason::Header);
        else if (evaluation::isBlankText(firmCell) && evaluation::isBlankText(priceCell)) skip(seenBid ? SkipReason::NoBid : SkipReason::Title);
        else {
            const auto price = priceOf(priceCell);
            if (!price) {
                if (!seenBid) {
                    skip(SkipReason::Title);
                    continue;
                }
                throw ExchangeError(source, rowText(fileRow) + "的报价“" + trimmed(priceCell) + "”不是数字，没有导入任何内容。");
            }
            if (!seenBid && price->empty()) {
                skip(SkipReason::Title);
                continue;
            }
            seenBid = true;
            std::string firm = trimmed(firmCell);
            if (firm.size() > static_cast<std::size_t>(storage::kMaxCellTextUnits) &&
                storage::utf8ToUtf16(firm).size() > static_cast<std::size_t>(storage::kMaxCellTextUnits))
                throw ExchangeError(source, rowText(fileRow) + "的投标单位名称太长，没有导入任何内容。");
            if (plan.bids.size() == kMaxBidRows)
                throw ExchangeError(source, "中的投标行超过 " + std::to_string(kMaxBidRows) + " 行，一个工程容纳不下，没有导入任何内容。");
            plan.bids.push_back({fileRow, std::move(firm), *price});
        }
    }
    return plan;
}

}  // namespace bidsim::exchange
