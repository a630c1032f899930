#include "exchange/import_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "evaluation/text/blank_text.h"
#include "evaluation/text/header_words.h"
#include "evaluation/text/numbers.h"
#include "evaluation/text/price_header.h"
#include "evaluation/text/price_text.h"
#include "evaluation/text/unlikely_prices.h"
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


// Lines that say a figure of the bids or a price the tenderer set, not a bid.
constexpr std::array<std::string_view, 8> kReferenceWords = {"控制价", "限价", "拦标价", "标底", "预算价", "预算金额", "上限价", "招标控制"};
constexpr std::array<std::string_view, 11> kStatisticWords = {"平均", "均值", "最高投标报价", "最低投标报价", "最高报价",
                                                              "最低报价", "最高价", "最低价", "基准价", "中位", "算术"};
// What firms' names end in or hold: such a text is a firm whatever else it says.
constexpr std::array<std::string_view, 16> kCompanyWords = {"公司", "集团", "有限", "股份", "设计院", "研究院", "局",
                                                            "厂", "中心", "事务所", "研究所", "合作社", "联合体", "工程队",
                                                            "经营部", "牵头"};
constexpr std::array<std::string_view, 3> kMemberWords = {"牵头", "联合体", "成员"};
// Bids of one tender seldom differ by more than a factor of 2: a column of
// prices has most of its amounts within that factor of their median.
constexpr double kBidSpread = 2.0;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(), [text](std::string_view word) { return contains(text, word); });
}

bool looksLikeCompany(std::string_view text) { return containsAny(text, kCompanyWords); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 第 1 页，共 2 页 / 第1页 / 共 3 页 / Page 1 of 2: a page's header or footer
// kept by a record converted from PDF.
bool isPageLine(std::string_view text) {
    if (!contains(text, "页") && !contains(text, "Page")) return false;
    const std::string line = compact(text);
    for (std::string_view open : {std::string_view("第"), std::string_view("共")}) {
        for (std::size_t at = line.find(open); at != std::string::npos; at = line.find(open, at + 1)) {
            std::size_t i = at + open.size();
            const std::size_t digits = i;
            while (i < line.size() && isDigit(line[i])) ++i;
            if (i > digits && std::string_view(line).substr(i).starts_with("页")) return line.size() < 40;
        }
    }
    return line.starts_with("Page") && line.size() < 20 && std::any_of(line.begin(), line.end(), isDigit);
}

// What a cell's text says a line is, when it is no firm's name.
enum class LineLabel { None, Total, Statistic, Reference, Note, Page };

LineLabel labelOf(std::string_view text) {
    if (text.empty()) return LineLabel::None;
    if (contains(text, "公司")) return LineLabel::None;  // most firms' names: the quick way out
    if (std::any_of(kTotalWords.begin(), kTotalWords.end(), [&](std::string_view word) { return compactStartsWith(text, word); }))
        return LineLabel::Total;
    if (std::any_of(kFootnoteWords.begin(), kFootnoteWords.end(), [&](std::string_view word) { return compactStartsWith(text, word); }))
        return LineLabel::Note;
    if (isPageLine(text)) return LineLabel::Page;
    if (looksLikeCompany(text)) return LineLabel::None;
    if (containsAny(text, kReferenceWords)) return LineLabel::Reference;
    if (containsAny(text, kStatisticWords)) return LineLabel::Statistic;
    return LineLabel::None;
}

LineLabel labelOfLine(const std::vector<std::string>& row) {
    for (const std::string& cell : row)
        if (const LineLabel label = labelOf(cell); label != LineLabel::None) return label;
    return LineLabel::None;
}

// A text that numbers or identifies rather than counts money: a mobile phone
// number (11 digits), an ID number (15 or 18, the last maybe X), a unified
// social credit code (18 digits and capitals), an account number.
bool isIdentifier(std::string_view text) {
    text = evaluation::trimmed(text, evaluation::Blanks::AllSpaces);
    if (text.size() < 11 || text.size() > 24) return false;
    std::size_t digits = 0, capitals = 0;
    for (const char c : text) {
        if (isDigit(c)) ++digits;
        else if (c >= 'A' && c <= 'Z') ++capitals;
        else return false;
    }
    if (capitals == 0) return true;  // 11 or more digits without a point: no price of a tender in 元
    return text.size() == 18 && digits >= 8;
}

// A price text read as pasting reads it; nothing for a text that is no price.
// Most price cells of a bid table hold a plain decimal already, which skips
// the full reading, the larger part of planning an import of many rows.
std::optional<std::string> priceOf(std::string_view text);

bool holdsAmount(std::string_view text) {
    const auto price = priceOf(text);
    return price && !price->empty();
}

// A name a firm may have: some text that is no number, no label of a line
// (合计, 平均值, 招标控制价, 注：…, 第 1 页) and no identifier.
bool isFirmLike(std::string_view text) {
    if (evaluation::isBlankText(text)) return false;
    if (labelOf(text) != LineLabel::None) return false;
    if (holdsAmount(text) || isIdentifier(text)) return false;
    return true;
}

// A header that speaks of days or other periods (工期, 日历天, 质保期): no amount.
bool speaksOfPeriod(std::string_view header) {
    const std::string text = compact(header);
    for (std::string_view word : {"工期", "天", "日历", "期限", "质保期", "保修期", "月"})
        if (contains(text, word)) return true;
    return false;
}

// How well a header text names the price column: 0 not at all (also for a
// rate, an amount in words or a period), higher is better; a unit of money
// helps. A header that names no price word but states a unit of money for a
// 价 or 额 (唱标价（元）) names it weakly.
int priceHeaderScore(std::string_view cell) {
    const evaluation::ColumnHeader header = evaluation::readColumnHeader(cell);
    if (header.unit == evaluation::AmountUnit::NotAnAmount || header.name.empty()) return 0;
    if (speaksOfPeriod(cell)) return 0;
    const bool money = header.unit != evaluation::AmountUnit::Unsaid;
    const int nameScore = evaluation::headerWordScore(header.name, evaluation::kPriceHeaderWords);
    if (nameScore > 0) return 2 * nameScore + (money ? 1 : 0);
    const std::string_view name = header.name;
    if (money && (contains(name, "价") || contains(name, "额"))) return 1;
    return 0;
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

// The columns of a row naming a price, best first.
std::vector<std::size_t> priceHeaderColumns(const std::vector<std::string>& row) {
    std::vector<std::pair<int, std::size_t>> scored;
    for (std::size_t col = 0; col < row.size(); ++col)
        if (const int s = priceHeaderScore(row[col]); s > 0) scored.emplace_back(-s, col);
    std::stable_sort(scored.begin(), scored.end());
    std::vector<std::size_t> columns;
    for (const auto& [score, col] : scored) columns.push_back(col);
    return columns;
}

int firmHeaderScore(std::string_view cell) { return evaluation::headerWordScore(compact(cell), evaluation::kFirmHeaderWords); }

bool rowIsEmpty(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return evaluation::isBlankText(cell); });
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

std::optional<std::string> priceOf(std::string_view text) {
    if (isPlainDecimal(text)) return std::string(text);
    return evaluation::normalizePriceText(text);
}

bool holdsNumber(const std::vector<std::string>& row) {
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) { return holdsAmount(cell); });
}

// A header cell that states only a unit: "（万元）", "(日历天)".
bool isUnitOnly(std::string_view cell) {
    const evaluation::ColumnHeader header = evaluation::readColumnHeader(cell);
    return header.name.empty() && !header.unitText.empty();
}

// A row under the header that states the units of the columns above it.
bool isUnitRow(const std::vector<std::string>& row) {
    bool any = false;
    for (const std::string& cell : row) {
        if (evaluation::isBlankText(cell)) continue;
        if (!isUnitOnly(cell)) return false;
        any = true;
    }
    return any;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// What the values of a column say it holds.
enum class ColumnKind { Amounts, Identifiers, Small, Scattered, Words, Empty };

struct ColumnValues {
    std::size_t identifiers = 0;
    std::size_t texts = 0;
    std::size_t companies = 0;
    std::size_t firmLike = 0;
    std::vector<double> amounts;  // the numbers, as positive as they are
    double middle = 0;            // their median
    ColumnKind kind = ColumnKind::Empty;
};

// The values of column `col` in (a sample of) the lines from `from` on that
// are no totals, statistics or notes.
ColumnValues valuesOf(const Table& table, std::size_t col, std::size_t from) {
    ColumnValues v;
    std::size_t sampled = 0;
    for (std::size_t r = from; r < table.rows.size() && sampled < kContentSampleRows; ++r) {
        const auto& row = table.rows[r];
        if (rowIsEmpty(row)) continue;
        if (labelOfLine(row) != LineLabel::None) continue;
        ++sampled;
        const std::string& cell = table.cell(r, col);
        if (evaluation::isBlankText(cell)) continue;
        if (isIdentifier(cell)) {
            ++v.identifiers;
            continue;
        }
        if (const auto price = priceOf(cell); price && !price->empty()) {
            v.amounts.push_back(evaluation::readNumber(*price));
            continue;
        }
        ++v.texts;
        if (isFirmLike(cell)) ++v.firmLike;
        if (looksLikeCompany(cell)) ++v.companies;
    }
    const std::size_t numbers = v.amounts.size();
    if (v.identifiers > 0 && v.identifiers * 2 >= numbers + v.identifiers) v.kind = ColumnKind::Identifiers;
    else if (numbers == 0) v.kind = v.texts > 0 ? ColumnKind::Words : ColumnKind::Empty;
    else if (numbers < v.texts) v.kind = ColumnKind::Words;
    else {
        v.middle = median(v.amounts);
        const double largest = *std::max_element(v.amounts.begin(), v.amounts.end());
        const auto near = std::count_if(v.amounts.begin(), v.amounts.end(), [&](double a) {
            return v.middle > 0 && a >= v.middle / kBidSpread && a <= v.middle * kBidSpread;
        });
        if (largest < kSmallestLikelyPrice) v.kind = ColumnKind::Small;
        else if (static_cast<std::size_t>(near) * 10 >= numbers * 6) v.kind = ColumnKind::Amounts;
        else v.kind = ColumnKind::Scattered;
    }
    return v;
}

std::string_view kindText(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Identifiers: return "是电话号码、信用代码或证件号码等编号";
    case ColumnKind::Small: return "都小于 100，像费率、天数或序号";
    case ColumnKind::Scattered: return "彼此相差悬殊，不像同一次投标的报价";
    case ColumnKind::Words: return "大多是文字";
    case ColumnKind::Empty: return "是空的";
    case ColumnKind::Amounts: return "是金额";
    }
    return {};
}

// The column (other than `except`) with the most firms' names under row `from`.
std::size_t firmColumnByValues(const Table& table, std::size_t from, std::size_t except) {
    std::size_t best = kNoColumn;
    std::pair<std::size_t, std::size_t> bestCount{0, 0};
    for (std::size_t col = 0; col < table.columnCount(); ++col) {
        if (col == except) continue;
        const ColumnValues v = valuesOf(table, col, from);
        const std::pair<std::size_t, std::size_t> count{v.companies, v.firmLike};
        if (v.firmLike > 0 && count > bestCount) {
            best = col;
            bestCount = count;
        }
    }
    return best;
}

// The column (other than those given) whose values are amounts of one tender,
// the largest such; kNoColumn when none.
std::size_t amountColumn(const Table& table, std::size_t from, std::size_t firm, std::size_t except, std::size_t atLeast) {
    std::size_t best = kNoColumn;
    double bestMiddle = 0;
    for (std::size_t col = 0; col < table.columnCount(); ++col) {
        if (col == firm || col == except) continue;
        const ColumnValues v = valuesOf(table, col, from);
        if (v.kind == ColumnKind::Amounts && v.amounts.size() >= atLeast && v.middle > bestMiddle) {
            best = col;
            bestMiddle = v.middle;
        }
    }
    return best;
}

ImportColumns guessByContent(const Table& table, std::size_t firstRow) {
    ImportColumns columns;
    columns.firstRow = firstRow;
    // A column headed by a rate, an amount in words or another currency
    // (让利率, 报价(美元)) never holds the prices, however many numbers it has.
    std::vector<bool> noAmounts(table.columnCount(), false);
    for (std::size_t r = firstRow; r < std::min(table.rows.size(), firstRow + kHeaderSearchRows); ++r) {
        const auto& row = table.rows[r];
        for (std::size_t col = 0; col < row.size(); ++col)
            if (!holdsAmount(row[col]) &&
                (evaluation::readColumnHeader(row[col]).unit == evaluation::AmountUnit::NotAnAmount || speaksOfPeriod(row[col])))
                noAmounts[col] = true;
    }
    double bestMiddle = 0;
    std::size_t fallback = kNoColumn;
    std::size_t fallbackNumbers = 0;
    for (std::size_t col = 0; col < noAmounts.size(); ++col) {
        if (noAmounts[col]) continue;
        const ColumnValues v = valuesOf(table, col, firstRow);
        if (v.kind == ColumnKind::Amounts && v.middle > bestMiddle) {
            columns.priceColumn = col;
            bestMiddle = v.middle;
        }
        // Without a column of amounts, the column of the most numbers that are no identifiers.
        if ((v.kind == ColumnKind::Small || v.kind == ColumnKind::Scattered) && v.amounts.size() > fallbackNumbers) {
            fallback = col;
            fallbackNumbers = v.amounts.size();
        }
    }
    if (columns.priceColumn == kNoColumn) columns.priceColumn = fallback;
    columns.firmColumn = firmColumnByValues(table, firstRow, columns.priceColumn);
    return columns;
}

std::string rowText(std::size_t fileRow) { return "第 " + std::to_string(fileRow) + " 行"; }

// A CSV line under the header with more fields than the header cut a field
// at its commas (13,340,000.50 unquoted): taking any of its pieces would be a
// wrong price. Lines with a firm's name are checked; notes may run wider.
void checkFieldCounts(const Table& table, const ImportColumns& columns, const std::string& source) {
    if (!table.delimitedText || !columns.headerRow || *columns.headerRow >= table.rows.size()) return;
    const std::size_t width = table.rows[*columns.headerRow].size();
    for (std::size_t r = *columns.headerRow + 1; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        if (row.size() <= width || columns.firmColumn >= row.size() || !isFirmLike(row[columns.firmColumn])) continue;
        throw ExchangeError(source, rowText(r + 1) + "的字段比表头多（表头 " + std::to_string(width) + " 个，此行 " +
                                        std::to_string(row.size()) + " 个）：很可能是未加引号的带千位分隔符的数（如 13,340,000.50）被逗号拆开了。"
                                        "请在表格程序中把报价设为不带千位分隔符的数字，或给它加上引号后重新保存，没有导入任何内容。");
    }
}

// A second header row under the first names the columns the upper one spans.
bool isLowerHeaderRow(const std::vector<std::string>& row) {
    if (holdsNumber(row)) return false;
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) {
        const evaluation::ColumnHeader header = evaluation::readColumnHeader(cell);
        return priceHeaderScore(cell) > 0 || (header.unit == evaluation::AmountUnit::NotAnAmount && !header.name.empty());
    });
}

// A row naming a firm column and a price column: a header row.
bool isHeaderRow(const std::vector<std::string>& row) {
    if (holdsNumber(row)) return false;
    const std::size_t price = bestHeaderColumn(row, priceHeaderScore, kNoColumn);
    return price != kNoColumn && bestHeaderColumn(row, firmHeaderScore, price) != kNoColumn;
}

// A row of short column names (no sentence, no "名称：值" line of a report).
bool looksLikeHeaderRow(const std::vector<std::string>& row) {
    constexpr std::size_t kLongestName = 36;  // twelve CJK characters
    std::size_t names = 0;
    for (const std::string& cell : row) {
        if (evaluation::isBlankText(cell)) continue;
        const std::string name = compact(cell);
        if (name.size() > kLongestName || contains(name, "=") || contains(name, ":") || contains(name, "：")) return false;
        ++names;
    }
    return names >= 2;
}

std::string trimmedText(std::string_view text) { return std::string(evaluation::trimmed(text, evaluation::Blanks::AllSpaces)); }

std::string columnName(const Table& table, std::optional<std::size_t> headerRow, std::size_t col) {
    std::string name = columnLetters(col) + " 列";
    if (headerRow && !evaluation::isBlankText(table.cell(*headerRow, col))) name += "“" + trimmedText(table.cell(*headerRow, col)) + "”";
    return name;
}

}  // namespace

ImportColumns guessImportColumns(const Table& table, std::size_t firstRow) {
    const std::size_t rows = std::min(table.rows.size(), firstRow + kHeaderSearchRows);
    for (std::size_t r = firstRow; r < rows; ++r) {
        const auto& row = table.rows[r];
        std::vector<std::size_t> prices = priceHeaderColumns(row);
        if (prices.empty() || holdsNumber(row)) continue;
        std::size_t header = r;
        if (r + 1 < table.rows.size() && isLowerHeaderRow(table.rows[r + 1])) {
            header = r + 1;
            std::vector<std::size_t> lower = priceHeaderColumns(table.rows[header]);
            lower.insert(lower.end(), prices.begin(), prices.end());
            prices = std::move(lower);
        }
        std::size_t firm = bestHeaderColumn(row, firmHeaderScore, prices.front());
        if (firm == kNoColumn && header > r) firm = bestHeaderColumn(table.rows[header], firmHeaderScore, prices.front());
        // Of the columns named as prices, the first holding amounts of one tender.
        std::size_t price = kNoColumn;
        for (const std::size_t col : prices) {
            if (col == firm) continue;
            if (valuesOf(table, col, header + 1).kind == ColumnKind::Amounts) {
                price = col;
                break;
            }
        }
        if (price == kNoColumn) {
            for (const std::size_t col : prices)
                if (col != firm) {
                    price = col;
                    break;
                }
        }
        if (price == kNoColumn) continue;
        if (firm == kNoColumn) {
            // A header naming the price but not the firm (报价单位, 名称 of
            // another kind): the column of firms' names under it.
            if (!looksLikeHeaderRow(row)) continue;
            firm = firmColumnByValues(table, header + 1, price);
            if (firm == kNoColumn) continue;
        }
        return ImportColumns{header, firm, price, firstRow};
    }
    return guessByContent(table, firstRow);
}

std::optional<std::string> priceColumnDoubt(const Table& table, const ImportColumns& columns) {
    if (columns.priceColumn == kNoColumn) return std::nullopt;
    const std::size_t from = columns.headerRow ? *columns.headerRow + 1 : columns.firstRow;
    const ColumnValues chosen = valuesOf(table, columns.priceColumn, from);
    if (chosen.kind == ColumnKind::Amounts) return std::nullopt;
    // Another column with amounts on at least half as many lines.
    const std::size_t values = chosen.amounts.size() + chosen.identifiers;
    const std::size_t other = amountColumn(table, from, columns.firmColumn, columns.priceColumn, std::max<std::size_t>(2, (values + 1) / 2));
    if (other == kNoColumn) return std::nullopt;
    return "表头所指的报价列 " + columnName(table, columns.headerRow, columns.priceColumn) + "的值" +
           std::string(kindText(chosen.kind)) + "，而 " + columnName(table, columns.headerRow, other) +
           "的值像报价。请指定报价列（命令行用 --price-column，导入对话框中选择“报价(元)”列）";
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

std::vector<std::size_t> tableStarts(const Table& table, std::size_t limit) {
    std::vector<std::size_t> starts{0};
    ImportColumns columns = guessImportColumns(table, 0);
    while (starts.size() < limit) {
        std::optional<std::size_t> next;
        try {
            next = planImport(table, columns, {}).nextTable;
        } catch (const ExchangeError&) {
            break;  // a table that cannot be read names no further one; its own import says why
        }
        if (!next || *next <= starts.back()) break;
        starts.push_back(*next);
        columns = guessImportColumns(table, *next);
    }
    return starts;
}

ImportColumns chooseImportColumns(const Table& table, std::string_view firmName, std::string_view priceName,
                                  const std::string& source, const ImportChoices& choices) {
    std::size_t firstRow = 0;
    if (choices.table > 0) {
        const std::vector<std::size_t> starts = tableStarts(table, choices.table + 1);
        if (choices.table >= starts.size())
            throw ExchangeError(source, "中只有 " + std::to_string(starts.size()) + " 个表格，没有第 " +
                                            std::to_string(choices.table + 1) + " 个。");
        firstRow = starts[choices.table];
    }
    ImportColumns columns = guessImportColumns(table, firstRow);
    if (choices.headerRow) {
        if (*choices.headerRow >= table.rows.size() || *choices.headerRow < firstRow)
            throw ExchangeError(source, "中没有第 " + std::to_string(*choices.headerRow + 1) + " 行可作表头。");
        const ImportColumns guessed = guessImportColumns(table, *choices.headerRow);
        columns.headerRow = *choices.headerRow;
        if (guessed.headerRow == choices.headerRow) {
            columns.firmColumn = guessed.firmColumn;
            columns.priceColumn = guessed.priceColumn;
        }
    }
    auto choose = [&](std::string_view name, std::size_t& column) {
        if (name.empty()) return;
        if (auto found = findImportColumn(table, columns.headerRow, name)) {
            column = *found;
            return;
        }
        const std::string wanted = compact(name);
        const std::size_t rows = std::min(table.rows.size(), firstRow + kHeaderSearchRows);
        for (std::size_t r = firstRow; r < rows; ++r) {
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
    checkFieldCounts(table, columns, source);
    if (priceName.empty())
        if (const auto doubt = priceColumnDoubt(table, columns)) throw ExchangeError(source, "：" + *doubt + "，没有导入任何内容。");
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
    case SkipReason::Statistic: return "统计行";
    case SkipReason::Reference: return "招标控制价等参考价";
    case SkipReason::PageFooter: return "页眉页脚";
    case SkipReason::NoFirm: return "无投标单位名称";
    case SkipReason::Member: return "联合体成员（已并入牵头人）";
    case SkipReason::OtherTable: return "另一个表格";
    }
    return {};
}

std::string_view unitName(evaluation::AmountUnit unit) {
    switch (unit) {
    case evaluation::AmountUnit::TenThousandYuan: return "万元";
    case evaluation::AmountUnit::ThousandYuan: return "千元";
    default: return "元";
    }
}

namespace {

bool isFormulaWithoutValue(const Table& table, std::size_t row, std::size_t col) {
    return std::find(table.formulasWithoutValue.begin(), table.formulasWithoutValue.end(), CellPlace{row, col}) !=
           table.formulasWithoutValue.end();
}

// The cells of a line as the user reads them in a list of skipped lines.
std::string lineText(const std::vector<std::string>& row) {
    constexpr std::size_t kLongest = 160;
    std::string text;
    for (const std::string& cell : row) {
        if (evaluation::isBlankText(cell)) continue;
        if (!text.empty()) text += " | ";
        text += trimmedText(cell);
        if (text.size() > kLongest) {
            std::size_t end = kLongest;
            while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole UTF-8 characters
            text.resize(end);
            text += "…";
            break;
        }
    }
    return text;
}

// Where a unit was stated, and what it says.
struct UnitStatement {
    evaluation::AmountUnit unit;
    std::string where;
};

// The units the sheet states for the price column, the most specific first:
// the header cell, a unit row under it, the upper header spanning it, title
// lines above, notes under the last bid.
std::vector<UnitStatement> unitStatements(const Table& table, const ImportColumns& columns, std::size_t titleEnd,
                                          std::size_t notesFrom, std::size_t notesEnd) {
    std::vector<UnitStatement> found;
    auto add = [&](evaluation::AmountUnit unit, std::string where) {
        if (unit == evaluation::AmountUnit::Yuan || unit == evaluation::AmountUnit::TenThousandYuan ||
            unit == evaluation::AmountUnit::ThousandYuan)
            found.push_back({unit, std::move(where)});
    };
    if (columns.headerRow) {
        const std::size_t header = *columns.headerRow;
        const std::string& cell = table.cell(header, columns.priceColumn);
        add(evaluation::readColumnHeader(cell).unit, "表头“" + trimmedText(cell) + "”");
        const std::string& unitCell = table.cell(header + 1, columns.priceColumn);
        if (header + 1 < table.rows.size() && isUnitRow(table.rows[header + 1]))
            add(evaluation::readColumnHeader(unitCell).unit, "表头下的单位行“" + trimmedText(unitCell) + "”");
        if (header > 0) {
            // A merged upper header keeps its text in the leftmost column it spans.
            for (std::size_t col = columns.priceColumn + 1; col-- > 0;) {
                const std::string& upper = table.cell(header - 1, col);
                if (evaluation::isBlankText(upper)) continue;
                if (priceHeaderScore(upper) > 0) add(evaluation::readColumnHeader(upper).unit, "上一行表头“" + trimmedText(upper) + "”");
                break;
            }
        }
    }
    auto scan = [&](std::size_t from, std::size_t end, const char* what) {
        for (std::size_t r = from; r < end && r < table.rows.size(); ++r)
            for (const std::string& cell : table.rows[r]) {
                evaluation::AmountUnit unit = evaluation::statedUnit(cell);
                if (unit == evaluation::AmountUnit::Unsaid && isUnitOnly(cell)) unit = evaluation::readColumnHeader(cell).unit;
                add(unit, std::string(what) + rowText(r + 1) + "“" + trimmedText(cell) + "”");
            }
    };
    scan(columns.firstRow, titleEnd, "标题");
    scan(notesFrom, notesEnd, "表下说明");
    return found;
}

std::string amountText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string percentText(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", ratio * 100);
    return text;
}

// The share of prices written with three or more decimals: 万元 to the 元
// are four (1326.8451), prices in 元 have two at most.
bool mostHaveManyDecimals(const std::vector<ImportedBid>& bids) {
    std::size_t many = 0, priced = 0;
    for (const ImportedBid& bid : bids) {
        if (bid.price.empty()) continue;
        ++priced;
        const auto point = bid.price.find('.');
        if (point != std::string::npos && bid.price.size() - point - 1 >= 3 && bid.price.find_first_of("eE") == std::string::npos)
            ++many;
    }
    return priced > 0 && many * 2 > priced;
}

// The unit of the prices: the user's, else the one the sheet states, else the
// project's price's magnitude, else 元; with warnings where they disagree.
void settleUnit(const Table& table, ImportPlan& plan, const ImportChoices& choices, std::size_t titleEnd, std::size_t notesFrom,
                std::size_t notesEnd) {
    using evaluation::AmountUnit;
    const std::vector<UnitStatement> stated = unitStatements(table, plan.columns, titleEnd, notesFrom, notesEnd);
    std::vector<double> prices;
    for (const ImportedBid& bid : plan.bids)
        if (!bid.price.empty()) prices.push_back(std::abs(evaluation::readNumber(bid.price)));
    const double middle = median(prices);
    if (choices.unit) {
        plan.unit = *choices.unit;
        plan.unitReason = "导入时指定";
    } else if (!stated.empty()) {
        plan.unit = stated.front().unit;
        plan.unitReason = stated.front().where;
        for (const UnitStatement& other : stated)
            if (other.unit != plan.unit) {
                plan.warnings.push_back({0, stated.front().where + "写明" + std::string(unitName(plan.unit)) + "，而" + other.where +
                                                "写明" + std::string(unitName(other.unit)) + "；按" + std::string(unitName(plan.unit)) +
                                                "读取，请核对"});
                break;
            }
    } else if (choices.projectPrice > 0 && middle > 0 && middle * 1e4 >= choices.projectPrice * 0.3 &&
               middle * 1e4 <= choices.projectPrice * 1.5) {
        plan.unit = AmountUnit::TenThousandYuan;
        plan.unitReason = "表格未写明单位，报价约为" + choices.projectPriceName + "的万分之一";
        plan.warnings.push_back({0, "表格未写明单位，报价约为工程" + choices.projectPriceName + "（" + amountText(choices.projectPrice) +
                                        " 元）的万分之一，已按万元读取，请核对"});
    } else {
        plan.unit = AmountUnit::Yuan;
        plan.unitReason = "表格未写明单位，按元读取";
    }
    const int places = evaluation::yuanPlaces(plan.unit);
    if (places > 0)
        for (ImportedBid& bid : plan.bids)
            if (!bid.price.empty()) bid.price = evaluation::shiftDecimalPoint(bid.price, places);
    const double inYuan = middle * std::pow(10.0, places);
    if (prices.empty() || middle < kSmallestLikelyPrice) return;  // tiny prices are warned about on their own
    if (plan.unit == AmountUnit::Yuan && (inYuan < 1e5 || mostHaveManyDecimals(plan.bids))) {
        const bool said = !stated.empty() || choices.unit;
        plan.warnings.push_back({0, std::string(said ? "单位写明为元" : "表格中没有写明单位") + "，但报价（中位数 " + amountText(inYuan) +
                                        "）" + (mostHaveManyDecimals(plan.bids) ? "多有四位小数" : "都不到十万") +
                                        "，很可能以万元为单位；请核对，必要时指定单位为万元（命令行 --unit 万元）"});
    } else if (plan.unit != AmountUnit::Yuan && inYuan > 1e10) {
        plan.warnings.push_back({0, plan.unitReason + "写明" + std::string(unitName(plan.unit)) + "，但换算后报价中位数为 " +
                                        amountText(inYuan) + " 元，数值像是以元为单位；请核对，必要时指定单位为元（命令行 --unit 元）"});
    }
}

// Warnings on the prices as read, and on a price column that holds no amounts.
void warnOfSuspectPrices(const Table& table, ImportPlan& plan, const ImportChoices& choices) {
    std::vector<evaluation::ReadPrice> read;
    read.reserve(plan.bids.size());
    double largest = 0;
    bool anyPrice = false;
    std::vector<double> values;
    for (const ImportedBid& bid : plan.bids) {
        read.push_back({table.cell(bid.fileRow - 1, plan.columns.priceColumn), bid.price});
        if (bid.price.empty()) continue;
        anyPrice = true;
        const double value = evaluation::readNumber(bid.price);
        largest = std::max(largest, std::abs(value));
        if (value > 0) values.push_back(value);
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
        std::string text = "报价列（" + columnName(table, plan.columns.headerRow, plan.columns.priceColumn) + "）的数都小于 100";
        if (moneyColumn != kNoColumn) text += "，而 " + columnName(table, plan.columns.headerRow, moneyColumn) + "有更大的金额";
        plan.warnings.push_back({0, text + "，可能是费率或其他单位，请确认报价列是否选对"});
    }
    for (const evaluation::SuspectPrice& suspect : evaluation::suspectPrices(read))
        plan.warnings.push_back({plan.bids[suspect.index].fileRow, suspect.text});
    // A price far above the others (a 万元 table with one price in 元).
    const double middle = median(values);
    if (middle > 0 && values.size() >= 3)
        for (const ImportedBid& bid : plan.bids) {
            if (bid.price.empty()) continue;
            const double value = evaluation::readNumber(bid.price);
            if (value > middle * 100)
                plan.warnings.push_back({bid.fileRow, "报价 " + bid.price + " 是其他报价中位数（" + amountText(middle) + "）的 " +
                                                          evaluation::formatGeneral(std::floor(value / middle)) +
                                                          " 倍，可能单位不同（元与万元），请核对"});
        }
    if (choices.projectPrice > 0)
        for (const ImportedBid& bid : plan.bids) {
            if (bid.price.empty()) continue;
            const double ratio = evaluation::readNumber(bid.price) / choices.projectPrice;
            if (ratio < 0.3 || ratio > 1.5)
                plan.warnings.push_back({bid.fileRow, "“" + bid.firm + "”的报价 " + bid.price + " 元是工程" + choices.projectPriceName + "（" +
                                                          amountText(choices.projectPrice) + " 元）的 " + percentText(ratio) +
                                                          "，不在 30%–150% 之间，请核对"});
        }
    std::stable_sort(plan.warnings.begin(), plan.warnings.end(),
                     [](const ImportWarning& a, const ImportWarning& b) { return a.fileRow < b.fileRow; });
}

// A firm's name on a 联合体 member line, without the words that say so.
std::string memberName(std::string_view text) {
    std::string name = trimmedText(text);
    for (std::string_view prefix : {"联合体成员：", "联合体成员:", "成员单位：", "成员单位:", "成员：", "成员:"})
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
    for (std::string_view suffix : {"（成员）", "(成员)", "（联合体成员）", "(联合体成员)", "（成员单位）", "(成员单位)"})
        if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return trimmedText(name);
}

}  // namespace

std::vector<std::string> importNotes(const ImportPlan& plan) {
    std::vector<std::string> notes;
    if (plan.unit != evaluation::AmountUnit::Yuan)
        notes.push_back("报价单位为" + std::string(unitName(plan.unit)) + "（" + plan.unitReason + "），已换算为元");
    if (plan.hiddenBids > 0)
        notes.push_back("其中 " + std::to_string(plan.hiddenBids) + " 行在表格中是隐藏的，也已导入");
    return notes;
}

ImportPlan planImport(const Table& table, const ImportColumns& columns, const std::string& source, const ImportChoices& choices) {
    if (columns.firmColumn == kNoColumn) throw ExchangeError(source, "中找不到“投标单位名称”列，请指定该列。");
    if (columns.priceColumn == kNoColumn) throw ExchangeError(source, "中找不到“报价(元)”列，请指定该列。");
    if (columns.firmColumn == columns.priceColumn)
        throw ExchangeError(source, "：“投标单位名称”和“报价(元)”不能是同一列（" + columnLetters(columns.firmColumn) + " 列）。");
    if (columns.headerRow &&
        evaluation::readColumnHeader(table.cell(*columns.headerRow, columns.priceColumn)).unit == evaluation::AmountUnit::NotAnAmount)
        throw ExchangeError(source, "的报价列（" + columnName(table, columns.headerRow, columns.priceColumn) +
                                        "）不是以元为单位的金额（费率、大写金额或外币），请选择报价列，没有导入任何内容。");

    ImportPlan plan;
    plan.columns = columns;
    plan.bids.reserve(std::min(table.rows.size(), kMaxBidRows));
    std::string headerFirm, headerPrice;
    std::size_t headerWidth = 0;
    if (columns.headerRow) {
        headerFirm = compact(table.cell(*columns.headerRow, columns.firmColumn));
        headerPrice = compact(table.cell(*columns.headerRow, columns.priceColumn));
        if (*columns.headerRow < table.rows.size()) headerWidth = table.rows[*columns.headerRow].size();
    }
    // Without a header, the lines above the first priced line are the title.
    bool seenBid = columns.headerRow.has_value();
    bool seenPrice = false;
    bool inFooter = false;               // after a note or signature line
    std::size_t lastPricedRow = 0;       // the file row of the last bid with a price
    std::size_t lastBidLine = 0;         // the table row of the last bid, + 1
    std::size_t end = table.rows.size();
    for (std::size_t r = 0; r < end; ++r) {
        const std::size_t fileRow = r + 1;
        const auto& row = table.rows[r];
        const std::string& firmCell = table.cell(r, columns.firmColumn);
        const std::string& priceCell = table.cell(r, columns.priceColumn);
        auto skip = [&](SkipReason reason) {
            plan.skipped.push_back({fileRow, reason, lineText(row)});
            // A skipped line under the header with a firm's name and an amount may be a lost bid.
            if (reason == SkipReason::Title || reason == SkipReason::Header || reason == SkipReason::OtherTable ||
                reason == SkipReason::Member || !isFirmLike(firmCell))
                return;
            for (std::size_t col = 0; col < row.size(); ++col) {
                if (col == columns.firmColumn) continue;
                const auto amount = priceOf(row[col]);
                if (amount && !amount->empty() && std::abs(evaluation::readNumber(*amount)) >= kSmallestLikelyPrice) {
                    plan.warnings.push_back({fileRow, "“" + trimmedText(firmCell) + "”这一行有金额 " + trimmedText(row[col]) + "，但没有作为投标导入（" +
                                                          std::string(skipReasonText(reason)) + "），请核对"});
                    return;
                }
            }
        };
        if (r < columns.firstRow) {
            if (!rowIsEmpty(row)) skip(SkipReason::OtherTable);
            continue;
        }
        if (columns.headerRow && r + 1 == *columns.headerRow && firmHeaderScore(firmCell) > 0) skip(SkipReason::Header);
        else if (columns.headerRow && r < *columns.headerRow) skip(SkipReason::Title);
        else if (columns.headerRow && r == *columns.headerRow) skip(SkipReason::Header);
        else if (columns.headerRow && r == *columns.headerRow + 1 && isUnitRow(row)) skip(SkipReason::Header);
        else if (rowIsEmpty(row)) skip(SkipReason::Empty);
        else {
            const std::optional<std::string> price = priceOf(priceCell);
            const bool priced = price && !price->empty();
            const bool firmLike = isFirmLike(firmCell);
            if ((firmLike || priced) && !table.formulasWithoutValue.empty())
                for (const std::size_t col : {columns.firmColumn, columns.priceColumn})
                    if (isFormulaWithoutValue(table, r, col))
                        throw ExchangeError(source, rowText(fileRow) + "的" + (col == columns.priceColumn ? "报价" : "投标单位名称") +
                                                        "是公式，没有计算结果，请在表格程序中保存后再导入，没有导入任何内容。");
            if (firmLike && priced) {
                if (table.delimitedText && headerWidth > 0 && row.size() > headerWidth) checkFieldCounts(table, columns, source);
                seenBid = seenPrice = true;
                lastPricedRow = fileRow;
                lastBidLine = r + 1;
                std::string firm = trimmedText(firmCell);
                if (firm.size() > static_cast<std::size_t>(storage::kMaxCellTextUnits) &&
                    storage::utf8ToUtf16(firm).size() > static_cast<std::size_t>(storage::kMaxCellTextUnits))
                    throw ExchangeError(source, rowText(fileRow) + "的投标单位名称太长，没有导入任何内容。");
                if (plan.bids.size() == kMaxBidRows)
                    throw ExchangeError(source, "中的投标行超过 " + std::to_string(kMaxBidRows) + " 行，一个工程容纳不下，没有导入任何内容。");
                plan.bids.push_back({fileRow, std::move(firm), std::move(*price)});
                continue;
            }
            // No bid: say what the line is.
            if (columns.headerRow && seenPrice && isHeaderRow(row)) {
                const bool sameHeader = compactEquals(firmCell, headerFirm) && compactEquals(priceCell, headerPrice);
                // Only empty lines and page lines since the last bid: the header repeated on a new page.
                bool onlyPageBreak = true;
                for (auto it = plan.skipped.rbegin(); it != plan.skipped.rend() && it->fileRow > lastBidLine; ++it)
                    if (it->reason != SkipReason::Empty && it->reason != SkipReason::PageFooter && it->reason != SkipReason::Header)
                        onlyPageBreak = false;
                if (!plan.bids.empty() && plan.bids.back().fileRow > lastPricedRow) onlyPageBreak = false;
                if (sameHeader && onlyPageBreak) {
                    skip(SkipReason::Header);
                    continue;
                }
                // Another table: its title lines are the lines just above its header.
                std::size_t start = r;
                while (start > std::max(lastPricedRow, columns.firstRow) && !rowIsEmpty(table.rows[start - 1])) {
                    const LineLabel label = labelOfLine(table.rows[start - 1]);
                    if (label == LineLabel::Total || label == LineLabel::Statistic || label == LineLabel::Reference ||
                        label == LineLabel::Note || label == LineLabel::Page)
                        break;
                    --start;
                }
                while (!plan.bids.empty() && plan.bids.back().fileRow > start) plan.bids.pop_back();
                while (!plan.skipped.empty() && plan.skipped.back().fileRow > start) plan.skipped.pop_back();
                plan.nextTable = start;
                for (std::size_t o = start; o < table.rows.size(); ++o)
                    if (!rowIsEmpty(table.rows[o])) plan.skipped.push_back({o + 1, SkipReason::OtherTable, lineText(table.rows[o])});
                plan.warnings.push_back({start + 1, rowText(start + 1) + "起是另一个表格（“" + lineText(table.rows[start]) +
                                                        "”），没有导入，也没有与上面的表格合并；要导入它，请选择第 " +
                                                        std::to_string(choices.table + 2) + " 个表格（命令行 --table " +
                                                        std::to_string(choices.table + 2) + "）"});
                end = start;
                break;
            }
            const LineLabel label = firmLike ? LineLabel::None : labelOfLine(row);
            if (label == LineLabel::Total) skip(SkipReason::Total);
            else if (label == LineLabel::Statistic) skip(SkipReason::Statistic);
            else if (label == LineLabel::Reference) skip(seenBid ? SkipReason::Reference : SkipReason::Title);
            else if (label == LineLabel::Page) skip(SkipReason::PageFooter);
            else if (columns.headerRow && compactEquals(firmCell, headerFirm) && compactEquals(priceCell, headerPrice)) skip(SkipReason::Header);
            else if (seenPrice && label == LineLabel::Note) {
                inFooter = true;
                skip(SkipReason::Footnote);
            } else if (priced) {
                skip(seenBid ? SkipReason::NoFirm : SkipReason::Title);
            } else if (!firmLike) {
                skip(seenBid ? SkipReason::NoBid : SkipReason::Title);
            } else if (inFooter) {
                skip(SkipReason::Footnote);  // under a note line whatever has no price belongs to the notes
            } else if (!price) {
                if (!seenBid) {
                    skip(SkipReason::Title);
                    continue;
                }
                throw ExchangeError(source, rowText(fileRow) + "的报价“" + trimmedText(priceCell) + "”不是数字，没有导入任何内容。");
            } else if (!seenBid) {
                skip(SkipReason::Title);
            } else if (!plan.bids.empty() && plan.bids.back().fileRow == fileRow - 1 && !plan.bids.back().price.empty() &&
                       (containsAny(firmCell, kMemberWords) || containsAny(plan.bids.back().firm, kMemberWords))) {
                // The member line of a 联合体 under its lead firm's bid.
                plan.bids.back().firm += "、" + memberName(firmCell);
                skip(SkipReason::Member);
                lastBidLine = r + 1;
            } else {
                if (plan.bids.size() == kMaxBidRows)
                    throw ExchangeError(source, "中的投标行超过 " + std::to_string(kMaxBidRows) + " 行，一个工程容纳不下，没有导入任何内容。");
                plan.bids.push_back({fileRow, trimmedText(firmCell), std::string()});
                lastBidLine = r + 1;
            }
        }
    }
    // Firms without a price after the last priced line are notes, not bids.
    if (seenPrice) {
        std::vector<SkippedLine> trailing;
        while (!plan.bids.empty() && plan.bids.back().price.empty()) {
            trailing.push_back({plan.bids.back().fileRow, SkipReason::Footnote, lineText(table.rows[plan.bids.back().fileRow - 1])});
            plan.bids.pop_back();
        }
        if (!trailing.empty()) {
            plan.skipped.insert(plan.skipped.end(), trailing.rbegin(), trailing.rend());
            std::stable_sort(plan.skipped.begin(), plan.skipped.end(),
                             [](const SkippedLine& a, const SkippedLine& b) { return a.fileRow < b.fileRow; });
        }
    }
    if (plan.bids.empty()) throw ExchangeError(source, "中没有投标行（有投标单位名称和报价的行），没有导入任何内容。");
    for (const ImportedBid& bid : plan.bids)
        if (std::binary_search(table.hiddenRows.begin(), table.hiddenRows.end(), bid.fileRow - 1)) ++plan.hiddenBids;
    const std::size_t titleEnd = columns.headerRow ? *columns.headerRow : plan.bids.front().fileRow - 1;
    settleUnit(table, plan, choices, titleEnd, lastPricedRow, end);
    warnOfSuspectPrices(table, plan, choices);
    return plan;
}

}  // namespace bidsim::exchange
