#include "cli/csv_writer.h"

#include <algorithm>

#include "evaluation/sheet.h"

namespace bidsim::cli {

namespace {

// Columns of the printed bid rows: firm to the hidden validity mark.
constexpr int kFirstColumn = evaluation::kFirmColumn;
constexpr int kLastColumn = evaluation::kValidityColumn;

}  // namespace

void writeSheetCsv(std::ostream& out, const grid::Grid& sheet) {
    out << "\xEF\xBB\xBF" << "firm,price,score,status,remark,mark\r\n";
    // The texts are read in place; a sheet from a file may lack columns, which print empty.
    const int lastColumn = std::min(kLastColumn, sheet.colCount() - 1);
    std::string line;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        line.clear();
        for (int col = kFirstColumn; col <= kLastColumn; ++col) {
            if (col > kFirstColumn) line += ',';
            if (col <= lastColumn) line += csvField(sheet.text(col, row));
        }
        line += "\r\n";
        out << line;
    }
}

}  // namespace bidsim::cli
