/*
 * Turns a typed method number into its shortest exact decimal text: read as a decimal, parsed to a
 * double, then printed back.
 */
#include "project/method_number_text.h"

#include <cmath>

#include "evaluation/text/numbers.h"
#include "evaluation/text/typed_number.h"

namespace bidsim::project {

std::optional<std::string> exactMethodNumber(const QString& typed) {
    const std::optional<std::string> decimal = evaluation::readTypedDecimal(typed.toStdString());
    if (!decimal) return std::nullopt;
    const double value = evaluation::readNumber(*decimal, std::nan(""));
    // Any non-finite result, such as the NaN given as the second argument above, makes the answer
    // none.
    if (!std::isfinite(value)) return std::nullopt;
    return evaluation::shortestDecimalText(value);
}

}  // namespace bidsim::project
