#include "cli/csv_writer.h"

#include "cli/bid_row.h"

namespace bidsim::cli {

void writeSheetCsv(std::ostream& out, const grid::Grid& sheet) {
    out << "\xEF\xBB\xBF" << "firm,price,score,status,remark,mark\r\n";
    std::string line;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        const BidRow bid = readBidRow(sheet, row);
        line.clear();
        for (std::size_t i = 0; i < bid.cells.size(); ++i) {
            if (i > 0) line += ',';
            line += csvField(bid.cells[i]);
        }
        line += "\r\n";
        out << line;
    }
}

}  // namespace bidsim::cli
