#pragma once

#include <string_view>

#include "grid/grid.h"

namespace bidsim::evaluation {

// The marks, texts, colours and styles that commands put on one bid row. Each
// writes exactly what its situation sets and leaves every other cell property
// as it was.

// The run judged the bid invalid: mark "0", the given status text, green firm,
// price and status, struck-out firm.
void markRunInvalid(grid::Grid& sheet, int row, std::string_view status);

// The upper-limit pass judged the bid valid: mark "1", no status text, black
// firm, price and status, regular firm.
void markRunValid(grid::Grid& sheet, int row);

// Named first or second winning candidate: mark, status text and the colour
// (red, blue) of firm, price, score and status; styles unchanged.
void markFirstCandidate(grid::Grid& sheet, int row);
void markSecondCandidate(grid::Grid& sheet, int row);

// Invalidated by the user: mark "No", status "设为废标", no score, green firm,
// price, score and status, firm and price struck out and nothing else.
void markUserInvalid(grid::Grid& sheet, int row);

// Restored by the user: no mark, no status, black firm, price, score and
// status, firm and price regular. The score stays.
void markRestored(grid::Grid& sheet, int row);

}  // namespace bidsim::evaluation
