#include "exchange/csv_reader.h"

#include <array>
#include <iterator>
#include <map>
#include <vector>

#include "exchange/exchange_error.h"
#include "exchange/text_decoding.h"

namespace bidsim::exchange {

namespace {

constexpr std::array<char, 3> kSeparators = {',', '\t', ';'};
constexpr std::size_t kSampleRecords = 50;

// Splits UTF-8 CSV text into records; `onRecord` returns false to stop early.
// Returns false when a quoted field is still open at the end of the text.
template <class OnRecord>
bool splitRecords(std::string_view text, char separator, OnRecord onRecord) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;     // inside a quoted field
    bool fieldStarted = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto endRecord = [&] {
        fields.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
        const bool more = onRecord(fields);
        fields.clear();
        return more;
    };
    while (i < n) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                quoted = false;
            } else {
                field += c;
            }
            ++i;
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            ++i;
        } else if (c == separator) {
            fields.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            if (!endRecord()) return true;
        } else {
            // Text after a closing quote, or a quote inside an unquoted field,
            // is kept as it stands, as spreadsheet programs do.
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    if (quoted) return false;
    if (fieldStarted || !fields.empty()) endRecord();
    return true;
}

// ="12345678.90" is how tendering platforms make Excel keep a cell as text;
// Excel shows the text inside, and so does the import.
void unwrapTextFormula(std::string& field) {
    if (field.size() >= 3 && field[0] == '=' && field[1] == '"' && field.back() == '"' &&
        field.find('"', 2) == field.size() - 1) {
        field.pop_back();
        field.erase(0, 2);
    }
}

}  // namespace

char guessCsvSeparator(std::string_view text) {
    char best = ',';
    std::size_t bestScore = 0;
    for (char separator : kSeparators) {
        std::map<std::size_t, std::size_t> countsByWidth;
        std::size_t records = 0;
        splitRecords(text, separator, [&](const std::vector<std::string>& fields) {
            if (fields.size() > 1) ++countsByWidth[fields.size()];
            return ++records < kSampleRecords;
        });
        std::size_t score = 0;
        for (const auto& [width, count] : countsByWidth) score = std::max(score, count);
        if (score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    return best;
}

Table readCsv(std::string_view bytes, const std::string& source) {
    const DecodedText decoded = decodeTableText(bytes, source);
    std::string_view text = decoded.utf8;
    char separator = 0;
    // Excel writes and honours a first line "sep=;" naming the separator.
    if (text.size() >= 5 && text.starts_with("sep=")) {
        const char named = text[4];
        const std::size_t after = 5;
        if ((named == ',' || named == ';' || named == '\t' || named == '|') &&
            (after == text.size() || text[after] == '\r' || text[after] == '\n')) {
            separator = named;
            text.remove_prefix(after);
            if (text.starts_with("\r\n")) text.remove_prefix(2);
            else if (!text.empty()) text.remove_prefix(1);
        }
    }
    if (separator == 0) separator = guessCsvSeparator(text);

    TableBuilder builder(source);
    const bool closed = splitRecords(text, separator, [&](std::vector<std::string>& fields) {
        // The row gets a vector of its own width without the empty cells at
        // its end; `fields` keeps its room for the next record.
        for (std::string& field : fields)
            if (!field.empty() && field[0] == '=') unwrapTextFormula(field);
        auto end = fields.end();
        while (end != fields.begin() && std::prev(end)->empty()) --end;
        builder.appendRow(std::vector<std::string>(std::make_move_iterator(fields.begin()), std::make_move_iterator(end)));
        return true;
    });
    Table table = builder.take();
    table.delimitedText = true;
    if (!closed)
        throw ExchangeError(source, "第 " + std::to_string(table.rows.size() + 1) + " 行有一个引号直到文件末尾都没有结束，文件不完整。");
    return table;
}

}  // namespace bidsim::exchange
