#include "cli/parameter_names.h"

#include <cmath>
#include <limits>

#include "evaluation/numbers.h"

namespace bidsim::cli {

bool isKFactorNumber(std::string_view text) {
    return !std::isnan(evaluation::readNumber(text, std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace bidsim::cli
