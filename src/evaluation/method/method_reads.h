#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "evaluation/method/method_program.h"

namespace bidsim::evaluation {

// An option a step gives a value of its own (written in the step, or its
// documented default where the method has no parameter of that name): no
// parameter changes it.
struct FixedOption {
    std::string name;  // the option's name: floor, floorRatio, aboveDeduction, score, ...
    std::size_t step = 0;
    ParameterKind kind = ParameterKind::Number;
    double value = kNoValue;  // a number, or a word's index among wordsOf(name)
};

// What a run of a method reads, as Judge reads it with given values.
struct MethodReads {
    std::vector<char> parameters;  // by parameter index: some step reads it
    // By parameter index: for a parameter a step would read under another
    // word, that word's setting as "floor=none" or "score=two-slope"; else empty.
    std::vector<std::string> unreadUnder;
    std::vector<FixedOption> fixed;  // in step order; only the options the run reads
};

// The parameters the steps of `program` read when it runs with `values`, and
// the options its steps fix. A parameter no step reads changes nothing.
MethodReads methodReads(const MethodProgram& program, const MethodValues& values);

// The fixed option of this name, if a step has one.
const FixedOption* fixedOptionNamed(const MethodReads& reads, const std::string& name);

}  // namespace bidsim::evaluation
