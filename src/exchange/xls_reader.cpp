#include "exchange/xls_reader.h"

#include <freexl.h>

#include "evaluation/numbers.h"
#include "exchange/exchange_error.h"

namespace bidsim::exchange {

namespace {

constexpr const char* kDamaged = "不是有效的 Excel 97-2003 工作簿（.xls），可能已损坏或已加密，无法读取。";

class XlsWorkbook {
public:
    XlsWorkbook(const std::string& path, const std::string& source) : source_(source) {
        if (freexl_open(path.c_str(), &handle_) != FREEXL_OK) {
            if (handle_) freexl_close(handle_);
            handle_ = nullptr;
            throw ExchangeError(source_, kDamaged);
        }
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) throw ExchangeError(source_, kDamaged);
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                throw ExchangeError(source_, kDamaged);
            names_.push_back(name ? name : "");
        }
    }
    ~XlsWorkbook() {
        if (handle_) freexl_close(handle_);
    }
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    const std::vector<std::string>& names() const { return names_; }

    Table read(const std::string& sheetName) {
        std::size_t index = 0;
        if (!sheetName.empty()) {
            while (index < names_.size() && names_[index] != sheetName) ++index;
            if (index == names_.size()) throw ExchangeError(source_, "中没有名为“" + sheetName + "”的工作表。");
        } else if (names_.empty()) {
            throw ExchangeError(source_, "中没有工作表。");
        }
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
            throw ExchangeError(source_, kDamaged);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) throw ExchangeError(source_, kDamaged);
        TableBuilder builder(source_);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short col = 0; col < columns; ++col) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle_, row, col, &value) != FREEXL_OK) throw ExchangeError(source_, kDamaged);
                builder.set(row, col, cellText(value));
            }
        }
        return builder.take();
    }

private:
    static std::string cellText(const FreeXL_CellValue& value) {
        switch (value.type) {
        case FREEXL_CELL_INT: return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE: return evaluation::formatGeneral(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: return value.value.text_value ? value.value.text_value : "";
        default: return {};
        }
    }

    const std::string& source_;
    const void* handle_ = nullptr;
    std::vector<std::string> names_;
};

}  // namespace

Table readXls(const std::string& path, const std::string& source, const std::string& sheetName) {
    XlsWorkbook workbook(path, source);
    return workbook.read(sheetName);
}

std::vector<std::string> xlsSheetNames(const std::string& path, const std::string& source) {
    return XlsWorkbook(path, source).names();
}

}  // namespace bidsim::exchange
