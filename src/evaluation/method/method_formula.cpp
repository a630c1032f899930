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

}  // namespace

std::string figureText(double value) {
    // Room for the fixed form of any double (some 310 integer digits).
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.6f", std::abs(value));
    std::string digits = buffer;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    const std::size_t point = std::min(digits.find('.'), digits.size());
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
    for (const std::string& line : program.formula) {
        std::string known;
        for (const std::string& name : namesIn(line)) {
            std::string value;
            const int parameter = program.parameterIndex(name);
            const auto figure = std::find_if(figures.begin(), figures.end(),
                                             [&](const MethodFigure& f) { return f.name == name; });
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
