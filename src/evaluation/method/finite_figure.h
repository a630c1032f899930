#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "evaluation/evaluation_types.h"

namespace bidsim::evaluation {

// A figure that overflowed (huge prices or rates) would be written as INF or
// NAN and compared meaninglessly; the run stops with an arithmetic error instead.
inline double requireFinite(double value, std::string_view figure) {
    if (!std::isfinite(value)) throw EvaluationError(std::string(figure) + "超出数值范围，无法计算");
    return value;
}

}  // namespace bidsim::evaluation
