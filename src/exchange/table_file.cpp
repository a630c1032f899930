#include "exchange/table_file.h"

#include <filesystem>
#include <system_error>

#include "exchange/csv_reader.h"
#include "exchange/exchange_error.h"
#include "exchange/ods_reader.h"
#include "exchange/xls_reader.h"
#include "exchange/xlsx_reader.h"
#include "storage/safe_file.h"

namespace bidsim::exchange {

namespace {

std::string readLimited(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxTableFileBytes)
        throw ExchangeError(path, "太大（超过 " + std::to_string(kMaxTableFileBytes >> 20) + " MB），不是投标报价表，无法导入。");
    // A failure of the file system (storage::FileAccessError) names the path itself.
    return storage::readWholeFile(path);
}

}  // namespace

TableFormat tableFormatOf(std::string_view bytes) {
    if (isOdsArchive(bytes)) return TableFormat::Ods;
    if (bytes.starts_with("PK\x03\x04")) return TableFormat::Xlsx;
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return TableFormat::Xls;
    return TableFormat::Csv;
}

Table readTableFile(const std::string& path, const std::string& sheetName) {
    const std::string bytes = readLimited(path);
    switch (tableFormatOf(bytes)) {
    case TableFormat::Xlsx: return readXlsx(bytes, path, sheetName);
    case TableFormat::Ods: return readOds(bytes, path, sheetName);
    case TableFormat::Xls: return readXls(path, path, sheetName);
    case TableFormat::Csv: break;
    }
    return readCsv(bytes, path);
}

std::vector<std::string> tableSheetNames(const std::string& path) {
    const std::string bytes = readLimited(path);
    switch (tableFormatOf(bytes)) {
    case TableFormat::Xlsx: return xlsxSheetNames(bytes, path);
    case TableFormat::Ods: {
        std::vector<std::string> names;
        for (SheetEntry& sheet : odsSheets(bytes, path).sheets) names.push_back(std::move(sheet.name));
        return names;
    }
    case TableFormat::Xls: return xlsSheetNames(path, path);
    case TableFormat::Csv: break;
    }
    return {};
}

SheetList tableSheets(const std::string& path) {
    const std::string bytes = readLimited(path);
    switch (tableFormatOf(bytes)) {
    case TableFormat::Xlsx: return xlsxSheets(bytes, path);
    case TableFormat::Ods: return odsSheets(bytes, path);
    case TableFormat::Xls: return xlsSheets(path, path);
    case TableFormat::Csv: break;
    }
    return {};
}

}  // namespace bidsim::exchange
