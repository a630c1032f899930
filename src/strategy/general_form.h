#pragma once

namespace bidsim::strategy {

// Whether a value written in the general form (at most 15 significant digits)
// reads back as the very same number. Whole numbers below 10^15 always do.
bool keepsGeneralForm(double value);

}  // namespace bidsim::strategy
