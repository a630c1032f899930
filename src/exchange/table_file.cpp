#include "exchange/table_file.h"

#include <cctype>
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

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && startsWithNoCase(text.substr(text.size() - ending.size()), ending);
}

// A web page (what platforms offer as "导出Excel" and browsers save as .xls),
// told by its first markup after a byte-order mark and blanks.
bool isWebPage(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' || bytes.front() == '\r' || bytes.front() == '\n'))
        bytes.remove_prefix(1);
    if (startsWithNoCase(bytes, "mime-version:")) return true;  // a single-file web page (.mht)
    const std::string_view head = bytes.substr(0, 1024);
    for (std::string_view tag : {"<html", "<!doctype html", "<table", "<head", "<body", "<meta"})
        if (startsWithNoCase(head, tag)) return true;
    if (startsWithNoCase(head, "<?xml")) {
        std::string lower(head);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find("<html") != std::string::npos;
    }
    return false;
}

// An Office file saved with a password to open: a compound document holding
// the stream EncryptedPackage (its name in UTF-16).
bool isEncryptedOfficeFile(std::string_view bytes) {
    static const std::string kName = [] {
        std::string name;
        for (const char c : std::string_view("EncryptedPackage")) {
            name += c;
            name += '\0';
        }
        return name;
    }();
    return bytes.find(kName) != std::string_view::npos;
}

// Says what a file is when it is no table the import reads, before any
// reader gets it wrong: an empty file, a web page, an encrypted workbook, a
// text named as a workbook.
void checkTableBytes(std::string_view bytes, const std::string& path, TableFormat format) {
    std::string_view content = bytes;
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    if (content.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ExchangeError(path, "：文件是空的，没有可导入的内容。");
    if (format == TableFormat::Xls && isEncryptedOfficeFile(bytes))
        throw ExchangeError(path, "设有打开密码（已加密），无法读取。请在 Excel 中打开它，取消密码（文件 → 信息 → 保护工作簿 → 用密码进行加密，清空密码）后保存，再导入。");
    if (format != TableFormat::Csv) return;
    if (isWebPage(bytes))
        throw ExchangeError(path, "：这是网页文件，不是Excel工作簿；请在浏览器或Excel中另存为.xlsx，再导入。");
    if (endsWithNoCase(path, ".xlsx") || endsWithNoCase(path, ".xlsm") || endsWithNoCase(path, ".ods"))
        throw ExchangeError(path, "不是 Excel 或 OpenDocument 工作簿（不是 zip 压缩包，可能已损坏或只是改了扩展名）。若它是 CSV 文本，请把扩展名改为 .csv 再导入。");
}

}  // namespace

const std::vector<TableFormatEntry>& tableFormats() {
    // In the order the file dialog lists them; no two recognise the same bytes but CSV, which is last.
    static const std::vector<TableFormatEntry> kFormats = {
        {TableFormat::Xlsx, "Excel 工作簿", {"xlsx", "xlsm"},
         // A zip archive, unless its first part names it an OpenDocument spreadsheet.
         [](std::string_view bytes) { return bytes.starts_with("PK\x03\x04") && !isOdsArchive(bytes); },
         [](const std::string& bytes, const std::string& path, const std::string& sheet) {
             return readXlsx(bytes, path, sheet);
         },
         [](const std::string& bytes, const std::string& path) { return xlsxSheets(bytes, path); }},
        // The old workbook is read in a child process of its own, from the file.
        {TableFormat::Xls, "Excel 97-2003 工作簿", {"xls"},
         [](std::string_view bytes) { return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); },
         [](const std::string&, const std::string& path, const std::string& sheet) { return readXls(path, path, sheet); },
         [](const std::string&, const std::string& path) { return xlsSheets(path, path); }},
        {TableFormat::Ods, "OpenDocument 电子表格", {"ods"}, [](std::string_view bytes) { return isOdsArchive(bytes); },
         [](const std::string& bytes, const std::string& path, const std::string& sheet) {
             return readOds(bytes, path, sheet);
         },
         [](const std::string& bytes, const std::string& path) { return odsSheets(bytes, path); }},
        {TableFormat::Csv, "CSV 文本", {"csv"}, [](std::string_view) { return true; },
         [](const std::string& bytes, const std::string& path, const std::string&) { return readCsv(bytes, path); },
         nullptr},
    };
    return kFormats;
}

bool isTableFileName(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
    const std::string_view suffix = path.substr(dot + 1);
    for (const TableFormatEntry& entry : tableFormats())
        for (std::string_view s : entry.suffixes)
            if (suffix.size() == s.size() && startsWithNoCase(suffix, s)) return true;
    return false;
}

namespace {

const TableFormatEntry& formatEntry(TableFormat format) {
    for (const TableFormatEntry& entry : tableFormats())
        if (entry.format == format) return entry;
    return tableFormats().back();
}

}  // namespace

TableFormat tableFormatOf(std::string_view bytes) {
    for (const TableFormatEntry& entry : tableFormats())
        if (entry.recognises(bytes)) return entry.format;
    return TableFormat::Csv;
}

Table readTableFile(const std::string& path, const std::string& sheetName) {
    const std::string bytes = readLimited(path);
    const TableFormat format = tableFormatOf(bytes);
    checkTableBytes(bytes, path, format);
    return formatEntry(format).read(bytes, path, sheetName);
}

SheetList tableSheets(const std::string& path) {
    const std::string bytes = readLimited(path);
    const TableFormat format = tableFormatOf(bytes);
    checkTableBytes(bytes, path, format);
    const TableFormatEntry& entry = formatEntry(format);
    return entry.sheets ? entry.sheets(bytes, path) : SheetList{};
}

}  // namespace bidsim::exchange
