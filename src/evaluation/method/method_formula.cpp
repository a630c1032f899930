/*
 * Turns a method program's formula lines into text for people. namesIn finds each identifier-like
 * run in a line, innerNamed decides whether a parameter's name is hidden from users, and
 * replacedName swaps a standalone name, with its unit suffix if asked, for other text.
 * formulaLinesForReading uses these to show captions. formulaLinesWithFigures substitutes inner
 * values and appends the other known values. formulaLinesOf chooses the program, values and
 * figures of a project for the latter.
 */
#include "evaluation/method/method_formula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "evaluation/text/numbers.h"
#include "evaluation/project.h"


namespace bidsim::evaluation {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isLetterOrDigit(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

// The names in a line in the order they first appear.
std::vector<std::string> namesIn(const std::string& line) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < line.size();) {
        // A name starts only at an ASCII letter that does not follow a letter or digit, so "x2a"
        // is one name and "2a" gives none. Chinese bytes count as non-letters, so "标底价bandLow"
        // yields "bandLow".
        if (!isLetter(line[i]) || (i > 0 && isLetterOrDigit(line[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && isLetterOrDigit(line[end])) ++end;
        std::string name = line.substr(i, end - i);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        i = end;
    }
    return names;
}

// The parameter named `name` when the line may not show that name: a
// parameter whose caption does not contain it.
const MethodParameter* innerNamed(const MethodProgram& program, const std::string& name) {
    const int index = program.parameterIndex(name);
    if (index < 0) return nullptr;
    const MethodParameter& p = program.parameters[static_cast<std::size_t>(index)];
    // A parameter without a caption, or whose caption already contains its name, is shown by name;
    // only the others are inner.
    if (p.caption.empty() || p.caption.find(name) != std::string::npos) return nullptr;
    return &p;
}

// The line with every whole-name occurrence of `name` (and the text `after`
// that follows it, when given) replaced by `text`.
std::string replacedName(const std::string& line, const std::string& name, const std::string& after,
                         const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        // A match must stand alone, with no letter or digit on either side, so replacing "K"
        // leaves "Kmax" untouched.
        const bool here = line.compare(i, name.size(), name) == 0 && (i == 0 || !isLetterOrDigit(line[i - 1])) &&
                          (i + name.size() == line.size() || !isLetterOrDigit(line[i + name.size()]));
        if (!here) {
            out += line[i++];
            continue;
        }
        out += text;
        i += name.size();
        // The unit is consumed only when it follows the name directly: with unit "%",
        // "标底价bandLow%" loses both the name and the "%".
        if (!after.empty() && line.compare(i, after.size(), after) == 0) i += after.size();
    }
    return out;
}

}  // namespace

std::vector<std::string> formulaLinesForReading(const MethodProgram& program) {
    std::vector<std::string> lines;
    for (std::string line : program.formula) {
        for (const std::string& name : namesIn(line))
            if (const MethodParameter* p = innerNamed(program, name)) line = replacedName(line, name, p->unit, p->caption);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string figureText(double value) {
    // Room for the fixed form of any double (some 310 integer digits).
    char buffer[400];
    // Prints six decimals of the magnitude, strips trailing zeros and a bare point, then adds
    // commas every three integer digits: -1234567.5 gives "1234567.500000", then "1234567.5", then
    // "-1,234,567.5".
    std::snprintf(buffer, sizeof buffer, "%.6f", std::abs(value));
    std::string digits = buffer;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    // With no decimal point, find gives npos and min turns it into the full length.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    // No minus sign is put before zero, so -0.0000001, which prints as "0", shows as "0".
    std::string grouped = value < 0 && digits != "0" ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i < point && (point - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::vector<std::string> formulaLinesWithFigures(const MethodProgram& program, const MethodValues& values,
                                                 const std::vector<MethodFigure>& figures) {
    std::vector<std::string> lines;
    for (std::string line : program.formula) {
        std::string known;
        for (const std::string& name : namesIn(line)) {
            std::string value;
            const int parameter = program.parameterIndex(name);
            // For an inner number parameter with a value, the number replaces the name and the
            // unit stays in the text ("标底价85%"). A word or table parameter, or a missing value,
            // falls back to the caption.
            if (const MethodParameter* p = innerNamed(program, name)) {
                const double number = p->kind == ParameterKind::Number ? values.numbers[static_cast<std::size_t>(parameter)]
                                                                       : std::nan("");
                line = std::isnan(number) ? replacedName(line, name, p->unit, p->caption)
                                          : replacedName(line, name, {}, shortestDecimalText(number));
                continue;
            }
            const auto figure = std::find_if(figures.begin(), figures.end(),
                                             [&](const MethodFigure& f) { return f.name == name; });
            // A figure of the same name takes precedence over a parameter's value.
            if (figure != figures.end()) {
                value = figureText(figure->value);
            } else if (parameter >= 0 && program.parameters[static_cast<std::size_t>(parameter)].kind ==
                                             ParameterKind::Number) {
                const double number = values.numbers[static_cast<std::size_t>(parameter)];
                if (std::isnan(number)) continue;  // an optional value left out
                value = shortestDecimalText(number);
            } else {
                continue;
            }
            // Known values keep the order in which names first appear, are joined by a full-width
            // comma, and go in full-width brackets after the line.
            known += (known.empty() ? "" : "，") + name + " = " + value;
        }
        lines.push_back(known.empty() ? line : line + "（" + known + "）");
    }
    return lines;
}

std::vector<std::string> formulaLinesOf(const Project& project) {
    if (project.method().standard()) return {};
    const MethodChoice choice = project.methodChoice();
    return formulaLinesWithFigures(choice.program, choice.values, project.results().figures);
}

}  // namespace bidsim::evaluation
