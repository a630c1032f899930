#pragma once

#include <string>
#include <string_view>

#include "evaluation/evaluation_types.h"
#include "grid/grid.h"

namespace bidsim::project {

// How the page's 评标信息 shows the results of a run: one form for every
// figure, the form the sheet shows its figures in. The stored texts (and the
// project file) stay as the run wrote them.

// A price figure with thousands separators and at least as many decimals as
// the sheet's bid prices show ("8702074.2" beside prices such as "8803457.00"
// is "8,702,074.20"); never fewer digits than the figure has. A text that is
// no plain decimal number comes back as it is.
std::string shownPriceFigure(std::string_view figure, const grid::Grid& sheet);

// The award figure: the highest score as the first candidate's score cell
// shows it ("99.70" for 99.7), the lowest price as a price figure.
std::string shownAwardFigure(const evaluation::Results& results, const grid::Grid& sheet);

}  // namespace bidsim::project
