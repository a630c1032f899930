#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/grid.h"

namespace bidsim::evaluation {

// What one pasted line writes: the firm, the price (as stored), or both.
struct PastedRow {
    std::optional<std::string> firm;
    std::optional<std::string> price;
    bool operator==(const PastedRow&) const = default;
};

// A paste worked out before anything changes. Rows from `firstRow` on are
// written; those past the sheet's last row are appended as new bid rows.
struct PastePlan {
    int firstRow = 1;
    std::vector<PastedRow> rows;
    std::string refusal;  // not empty: nothing may be pasted, and this says why
    bool fromTenThousandYuan = false;   // the header said 万元: the prices are converted to 元
    std::vector<std::string> warnings;  // suspect prices, "粘贴内容第3行：报价为 0"

    bool refused() const { return !refusal.empty(); }
    int lastRow() const { return firstRow + static_cast<int>(rows.size()) - 1; }
};

// Works out a paste of clipboard text (tab- or comma-separated, as spreadsheets
// and text editors give it) at the sheet's current cell. Text only ever goes
// into the firm and price columns:
// - a first line naming its columns (投标单位名称, 报价(元), ...) places the
//   columns by name and is not pasted itself;
// - otherwise from the current column: at the firm column a block of firm and
//   price (or a column of firms; a column of nothing but prices goes to the
//   price column), at the price column a column of prices;
// - further columns are left out.
// Prices are read as users write them; one that is no number refuses the whole
// paste with a message naming the line and the text. Under a header in 万元 they
// are converted to 元 exactly; a header of a rate or of amounts in words names
// no price column. Negative, zero, exponent-written and tiny prices are pasted
// with a warning.
PastePlan planSheetPaste(const grid::Grid& sheet, std::string_view clipboardText);

// Writes a plan that was not refused, in one update batch, and selects the
// pasted cells.
void applySheetPaste(grid::Grid& sheet, const PastePlan& plan);

}  // namespace bidsim::evaluation
