/*
 * Checks and stores parameter values for a method program, and writes them back as text.
 * readParameterValue turns one JSON value into a number, a word's index or a table, and returns a
 * problem text instead of throwing. setMethodValue parses the user's text, finds the parameter by
 * name, runs that check and throws MethodValueError with the problem. methodValueText reverses it,
 * giving the word for a stored index, a list of rows, or "null" for a NaN number.
 */
#include "evaluation/method_values.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "evaluation/method_json.h"
#include "evaluation/numbers.h"

namespace bidsim::evaluation {

namespace {

// Formats the allowed range for error texts, e.g. low 0 and high 100 give "[0, 100]".
std::string rangeText(const MethodParameter& p) {
    std::ostringstream text;
    text << "[" << p.low << ", " << p.high << "]";
    return text.str();
}

}  // namespace

// On success it writes number or table and returns an empty text; a number that is not finite or
// is out of range has already been written to number when the problem is returned.
std::string readParameterValue(const MethodParameter& p, const nlohmann::json& value, double& number,
                               std::vector<std::vector<double>>& table) {
    switch (p.kind) {
    case ParameterKind::Number:
        if (value.is_null()) {
            number = kNoValue;  // an optional value left out
            return {};
        }
        if (!value.is_number()) return "needs a number";
        number = value.get<double>();
        if (!std::isfinite(number)) return "needs a finite number";
        // Both bounds are inclusive: with low 0 and high 1, the value 1 passes and 1.0001 fails.
        if (number < p.low || number > p.high) return "lies outside " + rangeText(p);
        return {};
    case ParameterKind::Word: {
        if (!value.is_string()) return "needs one of its words";
        const std::string word = value.get<std::string>();
        bool allowed = false;
        for (const std::string& w : p.words) allowed = allowed || w == word;
        const std::vector<std::string>* all = wordsOf(p.name);
        // The word must be in the parameter's own list and its name must have a list in wordsOf;
        // otherwise the error names only p.words.
        if (!allowed || all == nullptr) {
            std::string list;
            for (const std::string& w : p.words) list += (list.empty() ? "" : ", ") + w;
            return "\"" + word + "\" is not one of " + list;
        }
        // The stored number is the word's position in the wordsOf list, not in p.words, e.g.
        // "ceil" for percentStep becomes 1.
        for (std::size_t i = 0; i < all->size(); ++i)
            if ((*all)[i] == word) number = static_cast<double>(i);
        return {};
    }
    case ParameterKind::Table: {
        if (!value.is_array() || value.empty()) return "needs a list of rows";
        std::vector<std::vector<double>> rows;
        for (const nlohmann::json& row : value) {
            // Every row needs exactly p.columns cells, and every cell must be a finite number.
            if (!row.is_array() || row.size() != static_cast<std::size_t>(p.columns))
                return "needs rows of " + std::to_string(p.columns) + " numbers";
            std::vector<double> numbers;
            for (const nlohmann::json& cell : row) {
                if (!cell.is_number() || !std::isfinite(cell.get<double>()))
                    return "needs rows of " + std::to_string(p.columns) + " numbers";
                numbers.push_back(cell.get<double>());
            }
            rows.push_back(std::move(numbers));
        }
        if (p.name == "table") {
            // A count table: whole counts, distinct fromCount, one row from 0.
            std::vector<double> from;
            // The first cell of a row is its fromCount; e.g. [[0,5],[10,3]] passes,
            // [[0,1],[10,3],[10,4]] fails on fromCount 10, and [[5,1]] fails for lacking a 0 row.
            for (const std::vector<double>& row : rows) {
                for (double v : row)
                    if (v < 0 || v > 1e6 || v != std::floor(v)) return "needs whole numbers from 0 to 1000000";
                for (double f : from)
                    if (f == row[0]) return "names fromCount " + nlohmann::json(row[0]).dump() + " twice";
                from.push_back(row[0]);
            }
            if (std::find(from.begin(), from.end(), 0.0) == from.end()) return "needs a row with fromCount 0";
        }
        // Breakpoints are taken in order of their deviation.
        if (p.name == "points")
            std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
        // Table is replaced only here, after every row has passed, so a rejected value leaves the
        // old table in place.
        table = std::move(rows);
        return {};
    }
    }
    // Reached only for a kind outside the three cases, which is accepted without storing anything.
    return {};
}

// Parses without throwing. A bare word such as atOrAbove is not JSON and becomes the string
// itself, but text like 12 parses as a number and is then rejected as not a word.
nlohmann::json parameterValueFromText(std::string_view text, bool word) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    // A word needs no quotes.
    if (value.is_discarded() && word) value = std::string(text);
    return value;
}

// values must hold an entry for each parameter of program, as defaultValuesOf builds them, since
// the index is used on both numbers and tables.
void setMethodValue(const MethodProgram& program, MethodValues& values, std::string_view name, std::string_view text) {
    const int index = program.parameterIndex(std::string(name));
    if (index < 0) throw MethodValueError("method " + program.id + " has no parameter " + std::string(name));
    const MethodParameter& p = program.parameters[static_cast<std::size_t>(index)];
    const nlohmann::json value = parameterValueFromText(text, p.kind == ParameterKind::Word);
    if (value.is_discarded())
        throw MethodValueError("parameter " + p.name + ": \"" + std::string(text) + "\" is not a value");
    const std::string problem = readParameterValue(p, value, values.numbers[static_cast<std::size_t>(index)],
                                                   values.tables[static_cast<std::size_t>(index)]);
    if (!problem.empty()) throw MethodValueError("parameter " + p.name + " " + problem);
}

// index must name a parameter, and a Word's number must be a valid position in its wordsOf list,
// as readParameterValue stores it.
std::string methodValueText(const MethodProgram& program, const MethodValues& values, std::size_t index) {
    const MethodParameter& p = program.parameters[index];
    const double number = values.numbers[index];
    switch (p.kind) {
    case ParameterKind::Word: return (*wordsOf(p.name))[static_cast<std::size_t>(number)];
    case ParameterKind::Table: {
        std::string text = "[";
        for (const std::vector<double>& row : values.tables[index]) {
            // A size above 1 means a row has already been written, so each row after the first
            // gets a leading comma and none have spaces.
            text += text.size() > 1 ? ",[" : "[";
            for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + shortestText(row[i]);
            text += "]";
        }
        return text + "]";
    }
    case ParameterKind::Number: break;
    }
    // A NaN number prints as null, the JSON value readParameterValue accepts for a left-out
    // optional value.
    if (std::isnan(number)) return "null";
    return shortestText(number);
}

}  // namespace bidsim::evaluation
