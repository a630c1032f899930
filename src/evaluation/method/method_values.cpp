/*
 * Reads parameter values from text and JSON, and writes them back as text. setMethodValue finds
 * the parameter by name, turns the text into JSON with parameterValueFromText, then checks and
 * stores it with readParameterValue into the numbers and tables at that index. methodValueText
 * writes a stored value back in the same form. The readers return messages as strings;
 * setMethodValue throws them as MethodValueError, or as MethodValueRangeError for a finite number
 * out of range.
 */
#include "evaluation/method/method_values.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_set>

#include "evaluation/text/json_text.h"
#include "evaluation/method/method_document.h"
#include "evaluation/method/method_json.h"
#include "evaluation/text/numbers.h"

namespace bidsim::evaluation {

namespace {

// Gives the closed range a number must lie in, as "[0, 100]".
std::string rangeText(const MethodParameter& p) {
    std::ostringstream text;
    text << "[" << p.low << ", " << p.high << "]";
    return text.str();
}

}  // namespace

// Returns an empty string on success and a message otherwise. A number out of range has already
// been written to `number` when the range message returns.
std::string readParameterValue(const MethodParameter& p, const nlohmann::json& value, double& number,
                               std::vector<std::vector<double>>& table) {
    switch (p.kind) {
    case ParameterKind::Number:
        // JSON null is accepted for any number parameter and stores NaN, the no-value mark.
        if (value.is_null()) {
            number = kNoValue;  // an optional value left out
            return {};
        }
        if (!value.is_number()) return "应为数值";
        number = value.get<double>();
        if (!std::isfinite(number)) return "应为有限的数值";
        if (number < p.low || number > p.high) return "超出范围 " + rangeText(p);
        return {};
    case ParameterKind::Word: {
        if (!value.is_string()) return "应为它的可选词之一";
        const std::string word = value.get<std::string>();
        bool allowed = false;
        for (const std::string& w : p.words) allowed = allowed || w == word;
        const std::vector<std::string>* all = wordsOf(p.name);
        // A word must be among this parameter's words and also known to the option table. Its
        // stored value is its index in the option table's full list, not in p.words. Example: if
        // p.words allows only the second and third words of a three-word option, the third word
        // stores 2.
        if (!allowed || all == nullptr) {
            std::string list;
            for (const std::string& w : p.words) list += (list.empty() ? "" : "、") + w;
            return quotedText(word) + "不是可选词 " + list + " 之一";
        }
        for (std::size_t i = 0; i < all->size(); ++i)
            if ((*all)[i] == word) number = static_cast<double>(i);
        return {};
    }
    case ParameterKind::Table: {
        if (!value.is_array() || value.empty()) return "应为表格行的列表";
        // Checked before the rows are copied: a larger table cannot be a method's.
        if (value.size() > kMaxMethodTableRows)
            return "有 " + std::to_string(value.size()) + " 行，超过了表格的上限 " + std::to_string(kMaxMethodTableRows) + " 行";
        std::vector<std::vector<double>> rows;
        rows.reserve(value.size());
        const std::string rowShape = "每行应为 " + std::to_string(p.columns) + " 个数值";
        for (const nlohmann::json& row : value) {
            if (!row.is_array() || row.size() != static_cast<std::size_t>(p.columns)) return rowShape;
            std::vector<double> numbers;
            for (const nlohmann::json& cell : row) {
                if (!cell.is_number() || !std::isfinite(cell.get<double>())) return rowShape;
                numbers.push_back(cell.get<double>());
            }
            rows.push_back(std::move(numbers));
        }
        if (p.name == "table") {
            // A count table: whole counts, distinct fromCount, one row from 0.
            std::unordered_set<double> from;
            from.reserve(rows.size());
            for (const std::vector<double>& row : rows) {
                for (double v : row)
                    if (v < 0 || v > 1e6 || v != std::floor(v)) return "应为 0 到 1000000 的整数";
                // Duplicates are found through a set of first-column values; for example, rows
                // [[0,0,0],[4,1,1],[4,2,2]] fail on fromCount 4.
                if (!from.insert(row[0]).second) return "fromCount " + shortestText(row[0]) + " 出现了两次";
            }
            if (!from.contains(0.0)) return "缺少 fromCount 为 0 的行";
        }
        // Breakpoints are taken in order of their deviation.
        if (p.name == "points")
            std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
        // The table is replaced only after every row has passed, so a failing table leaves the old
        // one in place.
        table = std::move(rows);
        return {};
    }
    }
    return {};
}

nlohmann::json parameterValueFromText(std::string_view text, bool word, std::string& problem) {
    problem.clear();
    // Text over the document limit is refused before parsing. The message shows the limit in
    // megabytes by shifting out 20 bits.
    if (text.size() > kMaxMethodDocumentBytes) {
        problem = "长度为 " + std::to_string(text.size()) + " 字节，超过了上限 " +
                  std::to_string(kMaxMethodDocumentBytes >> 20) + " MB";
        return nlohmann::json::value_t::discarded;
    }
    try {
        // Only a depth fault is reported here; any other JsonTextError is left for the parser
        // below to meet.
        checkJsonDepth(text);
    } catch (const JsonTextError& e) {
        if (e.fault() == JsonTextError::Fault::TooDeep) {
            problem = e.problem();
            return nlohmann::json::value_t::discarded;
        }
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    // A word needs no quotes.
    if (value.is_discarded() && word) value = std::string(text);
    return value;
}

std::string parameterLabel(const MethodParameter& p) {
    // Example: caption 系数C for name C already shows the name and is used as is; a caption without
    // the name gets it appended in full-width parentheses.
    if (p.caption.empty() || p.caption == p.name) return p.name;
    if (p.caption.find(p.name) != std::string::npos) return p.caption;
    return p.caption + "（" + p.name + "）";
}

void setMethodValue(const MethodProgram& program, MethodValues& values, std::string_view name, std::string_view text) {
    const int index = program.parameterIndex(std::string(name));
    if (index < 0) throw MethodValueError("评标办法 " + program.id + " 没有参数 " + quotedText(name));
    const MethodParameter& p = program.parameters[static_cast<std::size_t>(index)];
    std::string problem;
    const nlohmann::json value = parameterValueFromText(text, p.kind == ParameterKind::Word, problem);
    if (value.is_discarded())
        throw MethodValueError("参数“" + parameterLabel(p) + "”的值" + quotedText(text) + "无法读取" +
                               (problem.empty() ? std::string() : "：" + problem));
    // Writes into the slots at the parameter's index, so values must already be sized for the
    // program, as defaultValuesOf makes them.
    problem = readParameterValue(p, value, values.numbers[static_cast<std::size_t>(index)],
                                 values.tables[static_cast<std::size_t>(index)]);
    if (problem.empty()) return;
    const std::string message = "参数“" + parameterLabel(p) + "”：" + problem;
    // The range error is told apart by checking the number again here, since readParameterValue
    // returns only text.
    if (p.kind == ParameterKind::Number && value.is_number()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && (number < p.low || number > p.high)) throw MethodValueRangeError(message);
    }
    throw MethodValueError(message);
}

std::string methodValueText(const MethodProgram& program, const MethodValues& values, std::size_t index) {
    const MethodParameter& p = program.parameters[index];
    const double number = values.numbers[index];
    switch (p.kind) {
    // A word prints as the option table's entry at its stored index, the same index
    // readParameterValue stored.
    case ParameterKind::Word: return (*wordsOf(p.name))[static_cast<std::size_t>(number)];
    case ParameterKind::Table: {
        std::string text = "[";
        for (const std::vector<double>& row : values.tables[index]) {
            // Rows are joined with commas, giving JSON such as [[0,0,0],[4,1,1]] that
            // setMethodValue reads back.
            text += text.size() > 1 ? ",[" : "[";
            for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + shortestText(row[i]);
            text += "]";
        }
        return text + "]";
    }
    case ParameterKind::Number: break;
    }
    // NaN prints as null, which reads back as no value.
    if (std::isnan(number)) return "null";
    return shortestText(number);
}

}  // namespace bidsim::evaluation
