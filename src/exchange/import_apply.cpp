/*
 * Writes imported bids into a grid after its first row, either replacing the rows below it or
 * appending after them, once the total has been checked against kMaxBidRows.
 */
#include "exchange/import_apply.h"

#include "evaluation/sheet.h"
#include "exchange/exchange_error.h"

namespace bidsim::exchange {

void applyImport(grid::Grid& sheet, const std::vector<ImportedBid>& bids, ImportMode mode, const std::string& source) {
    // Append keeps every row after the first: a sheet of 5 rows keeps 4. Replace keeps none.
    const std::size_t kept = mode == ImportMode::Append ? static_cast<std::size_t>(sheet.rowCount() - 1) : 0;
    // The limit is checked before anything is changed, so a throw leaves the sheet as it was.
    if (kept + bids.size() > kMaxBidRows)
        throw ExchangeError(source, "的 " + std::to_string(bids.size()) + " 个投标行加上已有的 " + std::to_string(kept) +
                                        " 行超过 " + std::to_string(kMaxBidRows) + " 行，一个工程容纳不下，没有导入任何内容。");
    grid::UpdateBatch batch(sheet);
    if (mode == ImportMode::Replace) sheet.setRowCount(1);
    // The first new row; after Replace this is always 1.
    const int first = sheet.rowCount();
    sheet.setRowCount(first + static_cast<int>(bids.size()));
    for (std::size_t i = 0; i < bids.size(); ++i) {
        const int row = first + static_cast<int>(i);
        sheet.setText(evaluation::kFirmColumn, row, bids[i].firm);
        sheet.setText(evaluation::kPriceColumn, row, bids[i].price);
    }
}

}  // namespace bidsim::exchange
