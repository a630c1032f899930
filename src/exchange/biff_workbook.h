#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/table.h"

namespace bidsim::exchange {

// The workbook stream of an Excel 97-2003 file (BIFF8): its worksheets and
// the cells of each. Every record length, string length, index and offset is
// checked before use; a stream that breaks a rule throws
// ExchangeError(source, kDamagedWorkbook), an encrypted or Excel 5.0/95
// workbook an ExchangeError saying so.
class BiffWorkbook {
public:
    BiffWorkbook(std::string stream, std::string source);

    // The worksheets in tab order (chart and macro sheets left out) and the
    // active tab.
    const SheetList& sheets() const { return sheets_; }

    // The cells of worksheet `index` of sheets(): texts as UTF-8, numbers in
    // general form, cells with a date or time format as yyyy-mm-dd (and
    // hh:mm:ss), booleans as TRUE/FALSE, errors as their code (#DIV/0!),
    // formulas as their saved result.
    Table readSheet(std::size_t index) const;

private:
    struct CellFormat {
        bool date = false;
        bool time = false;
    };

    void readGlobals();
    void readSharedStrings(std::vector<std::string_view> pieces);
    std::string numberText(double value, std::uint16_t xf) const;
    [[noreturn]] void damaged() const;

    std::string stream_;
    std::string source_;
    SheetList sheets_;
    std::vector<std::uint32_t> sheetOffsets_;
    std::vector<CellFormat> cellFormats_;  // by XF record
    bool date1904_ = false;
    // The shared strings, one after another; sharedEnds_[i] is where string i ends.
    std::string sharedText_;
    std::vector<std::uint32_t> sharedEnds_;
};

// The sheets of an .xls file held in memory, and the table of the sheet that
// chooseSheet picks for `sheetName`, read in this process.
SheetList parseXlsSheets(std::string_view file, const std::string& source);
Table parseXlsTable(std::string_view file, const std::string& source, const std::string& sheetName);

}  // namespace bidsim::exchange
