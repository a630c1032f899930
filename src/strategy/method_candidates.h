#pragma once

#include <string_view>

#include "evaluation/method_program.h"
#include "strategy/strategy_plan.h"

namespace bidsim::strategy {

// The candidates a user lists for parameter `index` of a method, read as the
// method reads a value: numbers in every form candidateTexts takes, words
// (for a word parameter) separated the same way. A text that is not such a
// list, or a value the method refuses, throws StrategyError naming `field`
// and the text; a table cannot be drawn.
MethodCandidates::Drawn drawnCandidates(const evaluation::MethodProgram& program,
                                        const evaluation::MethodValues& values, std::size_t index,
                                        std::string_view list, std::string_view field);

}  // namespace bidsim::strategy
