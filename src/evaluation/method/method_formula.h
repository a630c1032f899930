#pragma once

#include <string>
#include <vector>

#include "evaluation/evaluation_types.h"
#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// The method's formula lines, each followed by the values of the parameters
// and figures it names, so that a user can follow the computation by hand:
// "D = A × K" becomes "D = A × K（A = 9,231,450，K = 0.97，D = 8,954,506.5）".
// A name is a run of ASCII letters and digits that starts with a letter and
// is a number parameter of the method or one of `figures`; a line that names
// none stays as it is. A parameter whose caption does not show its name (an
// inner name such as bandLow) is not for a user's eyes: its value takes the
// name's place ("标底价bandLow%" becomes "标底价85%").
std::vector<std::string> formulaLinesWithFigures(const MethodProgram& program, const MethodValues& values,
                                                 const std::vector<MethodFigure>& figures);

// The formula lines without values, for a list of methods: an inner name
// gives way to its caption, with the unit written after the name
// ("标底价bandLow%" becomes "标底价区间下限（占标底价）").
std::vector<std::string> formulaLinesForReading(const MethodProgram& program);

class Project;

// The formula lines of the project's method with the figures of its last run;
// none for the standard method, whose lines are the page's own.
std::vector<std::string> formulaLinesOf(const Project& project);

// A figure as the formula lines show it: at most six decimals, no trailing
// zeros, the integer digits grouped by thousands.
std::string figureText(double value);

}  // namespace bidsim::evaluation
