/*
 * Writes a grid as CSV text: a UTF-8 byte order mark, then one record per row over the shown
 * columns, with CRLF endings. The file is replaced atomically.
 */
#include "exchange/sheet_export.h"
#include "storage/safe_file.h"

namespace bidsim::exchange {

std::string sheetCsv(const grid::Grid& sheet) {
    const std::vector<int> columns = shownColumns(sheet);
    // The byte order mark lets spreadsheet programs read the text as UTF-8.
    std::string csv = "\xEF\xBB\xBF";
    for (int row = 0; row < sheet.rowCount(); ++row) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) csv += ',';
            csv += csvField(shownCellText(sheet, columns[i], row));
        }
        csv += "\r\n";
    }
    return csv;
}

void writeSheetCsvFile(const std::string& path, const grid::Grid& sheet) {
    // A failure of the file system (storage::FileAccessError) names the path itself.
    storage::writeFileAtomically(path, sheetCsv(sheet));
}

}  // namespace bidsim::exchange
