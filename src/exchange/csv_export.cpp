#include "exchange/exchange_error.h"
#include "exchange/sheet_export.h"
#include "storage/safe_file.h"

namespace bidsim::exchange {

std::string sheetCsv(const grid::Grid& sheet) {
    const std::vector<int> columns = shownColumns(sheet);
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
    try {
        storage::writeFileAtomically(path, sheetCsv(sheet));
    } catch (const std::exception& e) {
        throw ExchangeError(path, std::string("无法写入：") + e.what());
    }
}

}  // namespace bidsim::exchange
