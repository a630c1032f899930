/*
 * Forwards typed text to the evaluation library's full-width-to-plain fold.
 */
#include "strategy/typed_text.h"

#include "evaluation/text/typed_number.h"

namespace bidsim::strategy {

std::string plainWidthText(std::string_view utf8) { return evaluation::plainNumberText(utf8); }

}  // namespace bidsim::strategy
