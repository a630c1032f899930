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
    // Handed to the stream in pieces of many lines: a line at a time costs more than the lines.
    constexpr std::size_t kPieceBytes = 64 * 1024;
    std::string piece;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        for (int col = kFirstColumn; col <= kLastColumn; ++col) {
            if (col > kFirstColumn) piece += ',';
            if (col <= lastColumn) piece += csvField(sheet.text(col, row));
        }
        piece += "\r\n";
        if (piece.size() >= kPieceBytes) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            piece.clear();
        }
    }
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

}  // namespace bidsim::cli
