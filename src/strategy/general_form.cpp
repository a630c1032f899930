/*
 * Whole values below 10^15 pass at once; any other value is written in the general form and read
 * back for an exact compare.
 */
#include "strategy/general_form.h"

#include <cmath>

#include "evaluation/text/numbers.h"

namespace bidsim::strategy {

bool keepsGeneralForm(double value) {
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return true;
    return evaluation::readNumber(evaluation::formatGeneral(value)) == value;
}

}  // namespace bidsim::strategy
