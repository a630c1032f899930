/*
 * Reads cells out of an Excel 97-2003 workbook stream. The constructor walks the globals substream
 * once, collecting worksheet names and start offsets, the active tab, the 1904 date flag, which
 * cell formats show dates or times, and the shared string table. readSheet then starts at one
 * worksheet's offset and turns each cell record into text for a TableBuilder. parseXlsSheets and
 * parseXlsTable open the compound file, take its Workbook stream and build a fresh BiffWorkbook on
 * each call.
 */
#include "exchange/biff_workbook.h"

#include <algorithm>
#include <bit>
#include <map>
#include <optional>

#include "evaluation/text/numbers.h"
#include "exchange/biff_records.h"
#include "exchange/cfb_container.h"
#include "exchange/exchange_error.h"
#include "storage/byte_io.h"
#include "exchange/number_format.h"
#include "port/memory.h"

namespace bidsim::exchange {

namespace {

// These messages are thrown with ExchangeError: kEncrypted on a FILEPASS record, kOldWorkbook for
// a BIFF5 version or a stream named Book, and kTooMuchText once a sheet's cell texts pass
// kMaxCellTextBytes.
constexpr const char* kEncrypted = "设有打开密码（已加密），无法读取；请在 Excel 中取消密码后另存再导入。";
constexpr const char* kOldWorkbook =
    "是 Excel 5.0/95 格式的工作簿，无法读取；请在 Excel 或 WPS 中另存为 Excel 97-2003（.xls）或 .xlsx 后再导入。";
constexpr const char* kTooMuchText = "的单元格文字超过了 32 MB，不是投标报价表，无法导入。";

// One shared string can be shown in any number of cells, so a small file can
// stand for gigabytes of text: the texts of a sheet stop at 32 MB, some
// hundreds of bytes for each row a project can hold, counted as they are read.
constexpr std::size_t kMaxCellTextBytes = std::size_t{32} << 20;

enum RecordType : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDate1904 = 0x0022,
    kFilePass = 0x002F,
    kWindow1 = 0x003D,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRow = 0x0208,
    kArray = 0x0221,
    kTable = 0x0236,
    kRk = 0x027E,
    kFormat = 0x041E,
    kShrFmla = 0x04BC,
    kBof = 0x0809,
};

// Version numbers read from a BOF record, and the substream type that the first BOF must carry.
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::size_t kCellHeaderSize = 6;  // row, column, XF index
// Marks a tab in worksheetOfTab that is not a worksheet.
constexpr std::size_t kNoTab = static_cast<std::size_t>(-1);

double doubleOfBits(std::uint64_t bits) { return port::bit_cast<double>(bits); }

// An RK number: a 30-bit integer or the top 30 bits of a double, perhaps
// to be divided by 100.
double rkValue(std::uint32_t rk) {
    // Bit 1 selects an integer held in bits 2 to 31. Otherwise bits 2 to 31 form the high word of
    // a double whose low word is zero. Bit 0 divides by 100. E.g. 0x193 gives the integer 100 from
    // 0x190, then 1.
    double value = (rk & 2) != 0 ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                                 : doubleOfBits(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    if ((rk & 1) != 0) value /= 100;
    return value;
}

// Unknown codes give nothing, and both callers treat that as a damaged workbook.
std::optional<std::string> errorText(std::uint8_t code) {
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    case 0x2B: return "#GETTING_DATA";
    default: return std::nullopt;
    }
}

}  // namespace

// The globals are read at once, so a bad stream throws here rather than in readSheet.
BiffWorkbook::BiffWorkbook(std::string stream, std::string source) : stream_(std::move(stream)), source_(std::move(source)) {
    readGlobals();
}

void BiffWorkbook::damaged() const { throw ExchangeError(source_, kDamagedWorkbook); }

void BiffWorkbook::readGlobals() {
    BiffRecords records(stream_, 0, source_);
    BiffRecord record;
    // The stream must open with a globals BOF of at least 4 bytes. A BIFF5 version is reported as
    // old; any other version or substream is damage.
    if (!records.next(record) || record.type != kBof || record.data.size() < 4) damaged();
    if (storage::getU16(record.data, 0) == kBiff5) throw ExchangeError(source_, kOldWorkbook);
    if (storage::getU16(record.data, 0) != kBiff8 || storage::getU16(record.data, 2) != kGlobalsSubstream) damaged();

    std::map<std::uint16_t, std::string> formatCodes;
    std::vector<std::uint16_t> xfFormats;
    std::vector<std::size_t> worksheetOfTab;
    std::optional<std::size_t> activeTab;
    bool sharedStringsRead = false;
    for (;;) {
        // A stream that ends before the globals EOF is damaged.
        if (!records.next(record)) damaged();
        const std::string_view data = record.data;
        if (record.type == kEof) break;
        switch (record.type) {
        case kFilePass: throw ExchangeError(source_, kEncrypted);
        case kBoundSheet: {
            if (data.size() < 6) damaged();
            // BOUNDSHEET holds a 4-byte offset of the sheet's BOF, a byte at 4 whose low two bits
            // set the entry's flag, a type byte (0 for worksheets), then the name as a short
            // string.
            BiffPieces name({data.substr(6)}, source_);
            const bool worksheet = data[5] == 0;
            // Every tab gets an entry, so a tab number can be turned into a worksheet index: tabs
            // chart, sheet, sheet map to {kNoTab, 0, 1}.
            worksheetOfTab.push_back(worksheet ? sheets_.sheets.size() : kNoTab);
            if (worksheet) {
                sheets_.sheets.push_back({name.shortUnicodeString(), (data[4] & 3) != 0});
                sheetOffsets_.push_back(storage::getU32(data, 0));
            }
            break;
        }
        case kWindow1:
            if (data.size() < 12) damaged();
            // Only the first WINDOW1 counts; its active tab is at byte 10.
            if (!activeTab) activeTab = storage::getU16(data, 10);
            break;
        case kDate1904:
            if (data.size() < 2) damaged();
            date1904_ = storage::getU16(data, 0) == 1;
            break;
        case kFormat: {
            if (data.size() < 2) damaged();
            BiffPieces code({data.substr(2)}, source_);
            // A later FORMAT with the same id replaces the earlier code.
            formatCodes[storage::getU16(data, 0)] = code.unicodeString();
            break;
        }
        case kXf:
            if (data.size() < 4) damaged();
            // The position in xfFormats is the XF index that cells name; byte 2 holds its format
            // id.
            xfFormats.push_back(storage::getU16(data, 2));
            break;
        case kSst:
            // A second SST throws rather than mixing two string tables.
            if (sharedStringsRead) damaged();
            readSharedStrings(records.withContinuations(record));
            sharedStringsRead = true;
            break;
        default: break;
        }
    }
    // With no WINDOW1, an out-of-range tab or a non-worksheet tab, activeIndex keeps the value
    // SheetList gives it.
    if (activeTab && *activeTab < worksheetOfTab.size() && worksheetOfTab[*activeTab] != kNoTab)
        sheets_.activeIndex = worksheetOfTab[*activeTab];
    cellFormats_.reserve(xfFormats.size());
    // A FORMAT record's code for an id wins over the built-in code. dateTimePartsOf then says
    // whether the format shows a date, a time or both.
    for (std::uint16_t id : xfFormats) {
        const auto custom = formatCodes.find(id);
        const DateTimeParts parts =
            dateTimePartsOf(custom != formatCodes.end() ? std::string_view(custom->second) : builtInNumberFormat(id));
        cellFormats_.push_back({parts.date, parts.time});
    }
}

void BiffWorkbook::readSharedStrings(std::vector<std::string_view> pieces) {
    std::size_t bytes = 0;
    // The total size bounds the string count checked below, e.g. 10 bytes allow at most 3 strings.
    for (std::string_view piece : pieces) bytes += piece.size();
    BiffPieces strings(std::move(pieces), source_);
    strings.u32();  // how often the strings are used
    const std::uint32_t count = strings.u32();
    // Each string takes 3 bytes at least: a larger count is not the truth.
    if (count > bytes / 3) damaged();
    sharedEnds_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t length = strings.u16();
        const std::uint8_t flags = strings.byte();
        // Flag bit 3 adds a count of 4-byte formatting runs and bit 2 a byte count of phonetic
        // data; both follow the characters and are skipped. Bit 0 makes the characters 16 bits
        // wide.
        const std::uint16_t formattingRuns = (flags & 0x08) != 0 ? strings.u16() : 0;
        const std::uint32_t phoneticBytes = (flags & 0x04) != 0 ? strings.u32() : 0;
        sharedText_ += strings.chars(length, (flags & 0x01) != 0);
        strings.skip(4u * formattingRuns);
        strings.skip(phoneticBytes);
        // sharedEnds_ holds running UTF-8 byte ends: strings 'ab' and 'c' give sharedText_ 'abc'
        // and ends {2,3}.
        sharedEnds_.push_back(static_cast<std::uint32_t>(sharedText_.size()));
    }
}

std::string BiffWorkbook::numberText(double value, std::uint16_t xf) const {
    // An XF index outside the table falls back to general number text.
    if (xf < cellFormats_.size()) {
        const CellFormat format = cellFormats_[xf];
        if (format.date && format.time) return shownNumberText(value, "yyyy-mm-dd hh:mm:ss", date1904_);
        if (format.date) return shownNumberText(value, "yyyy-mm-dd", date1904_);
        if (format.time) return shownNumberText(value, "hh:mm:ss", date1904_);
    }
    return evaluation::formatGeneral(value);
}

Table BiffWorkbook::readSheet(std::size_t index) const {
    if (index >= sheetOffsets_.size()) damaged();
    // Reading starts at the offset from the sheet's BOUNDSHEET record, and that BOF must carry the
    // BIFF8 version.
    BiffRecords records(stream_, sheetOffsets_[index], source_);
    BiffRecord record;
    if (!records.next(record) || record.type != kBof || record.data.size() < 4 || storage::getU16(record.data, 0) != kBiff8)
        damaged();

    TableBuilder builder(source_);
    std::vector<std::size_t> hiddenRows;
    std::vector<CellPlace> formulasWithoutValue;
    std::size_t textBytes = 0;
    // Counts the text of every cell put so far in this sheet, and throws once the total passes
    // kMaxCellTextBytes.
    const auto put = [&](std::size_t row, std::size_t col, std::string text) {
        textBytes += text.size();
        if (textBytes > kMaxCellTextBytes) throw ExchangeError(source_, kTooMuchText);
        builder.set(row, col, std::move(text));
    };
    // A formula with a text result has it in the STRING record after it.
    std::optional<CellPlace> formulaAwaitingText;

    // depth starts at 1 after the sheet's BOF. Records inside nested substreams are skipped, and
    // the sheet's own EOF takes depth to 0, which ends the loop.
    for (int depth = 1; depth > 0;) {
        if (!records.next(record)) damaged();
        const std::string_view data = record.data;
        // Charts inside the sheet are substreams of their own, BOF to EOF.
        if (record.type == kBof) ++depth;
        if (record.type == kEof) --depth;
        if (depth != 1 || record.type == kBof) continue;
        // A text-result formula keeps waiting across SHRFMLA, ARRAY and TABLE records. Any other
        // record means its STRING never came, so the cell goes into formulasWithoutValue.
        if (formulaAwaitingText && record.type != kString && record.type != kShrFmla && record.type != kArray &&
            record.type != kTable) {
            formulasWithoutValue.push_back(*formulaAwaitingText);
            formulaAwaitingText.reset();
        }
        // Records shorter than a cell header read as row, column and XF 0; each case checks the
        // length it needs.
        const bool cell = data.size() >= kCellHeaderSize;
        const std::size_t row = cell ? storage::getU16(data, 0) : 0;
        const std::size_t col = cell ? storage::getU16(data, 2) : 0;
        const std::uint16_t xf = cell ? storage::getU16(data, 4) : 0;
        switch (record.type) {
        case kRow:
            if (data.size() < 16) damaged();
            // In a ROW record, option bit 0x0020 at byte 12 puts the row number in hiddenRows.
            if ((storage::getU16(data, 12) & 0x0020) != 0) hiddenRows.push_back(row);
            break;
        case kLabelSst: {
            if (data.size() < 10) damaged();
            const std::uint32_t string = storage::getU32(data, 6);
            if (string >= sharedEnds_.size()) damaged();
            // String i runs from the end of string i-1 to its own end: with ends {2,3}, index 1
            // gives sharedText_.substr(2, 1).
            const std::size_t begin = string == 0 ? 0 : sharedEnds_[string - 1];
            put(row, col, sharedText_.substr(begin, sharedEnds_[string] - begin));
            break;
        }
        case kLabel:
        case kRString: {
            if (!cell) damaged();
            // The text may go on into CONTINUE records; only the first piece carries the 6-byte
            // cell header.
            auto pieces = records.withContinuations(record);
            pieces.front().remove_prefix(kCellHeaderSize);
            put(row, col, BiffPieces(std::move(pieces), source_).unicodeString());
            break;
        }
        case kNumber:
            if (data.size() < 14) damaged();
            put(row, col, numberText(doubleOfBits(storage::getU64(data, 6)), xf));
            break;
        case kRk:
            if (data.size() < 10) damaged();
            put(row, col, numberText(rkValue(storage::getU32(data, 6)), xf));
            break;
        case kMulRk: {
            // Row, first column, then XF and RK number per cell, then the last column.
            if (data.size() < 12 || (data.size() - 6) % 6 != 0) damaged();
            const std::size_t count = (data.size() - 6) / 6;
            // E.g. 3 cells take 6 + 18 = 24 bytes, and the closing column must be col + 2.
            if (storage::getU16(data, data.size() - 2) != col + count - 1) damaged();
            for (std::size_t i = 0; i < count; ++i)
                put(row, col + i, numberText(rkValue(storage::getU32(data, 6 + 6 * i)), storage::getU16(data, 4 + 6 * i)));
            break;
        }
        case kBoolErr: {
            if (data.size() < 8) damaged();
            const auto value = static_cast<std::uint8_t>(data[6]);
            // Byte 6 holds the value, and byte 7 says whether it is a boolean (0) or an error
            // code.
            if (data[7] == 0) {
                put(row, col, value != 0 ? "TRUE" : "FALSE");
            } else {
                auto text = errorText(value);
                if (!text) damaged();
                put(row, col, std::move(*text));
            }
            break;
        }
        case kFormula: {
            if (data.size() < 14) damaged();
            // Bytes 6 to 13 hold the saved result. 0xFFFF in bytes 12-13 marks a result that is
            // not a double, whose kind byte 6 gives.
            if (storage::getU16(data, 12) != 0xFFFF) {
                put(row, col, numberText(doubleOfBits(storage::getU64(data, 6)), xf));
                break;
            }
            // Not a number: the first byte says what the result is.
            const auto value = static_cast<std::uint8_t>(data[8]);
            switch (data[6]) {
            case 0: formulaAwaitingText = CellPlace{row, col}; break;
            case 1: put(row, col, value != 0 ? "TRUE" : "FALSE"); break;
            case 2: {
                auto text = errorText(value);
                if (!text) damaged();
                put(row, col, std::move(*text));
                break;
            }
            case 3: break;  // an empty text
            default: damaged();
            }
            break;
        }
        case kString:
            // A STRING with no formula waiting for it is ignored.
            if (formulaAwaitingText) {
                put(formulaAwaitingText->row, formulaAwaitingText->col,
                    BiffPieces(records.withContinuations(record), source_).unicodeString());
                formulaAwaitingText.reset();
            }
            break;
        default: break;
        }
    }
    // A text-result formula still waiting at the sheet's end never got its value.
    if (formulaAwaitingText) formulasWithoutValue.push_back(*formulaAwaitingText);

    Table table = builder.take();
    table.sheetName = sheets_.sheets[index].name;
    // Hidden rows are sorted, with duplicates removed.
    std::sort(hiddenRows.begin(), hiddenRows.end());
    hiddenRows.erase(std::unique(hiddenRows.begin(), hiddenRows.end()), hiddenRows.end());
    table.hiddenRows = std::move(hiddenRows);
    table.formulasWithoutValue = std::move(formulasWithoutValue);
    return table;
}

namespace {

BiffWorkbook openWorkbook(std::string_view file, const std::string& source) {
    const CompoundFile container(file, source);
    // Without a Workbook stream, a Book stream gives the old-workbook message and anything else
    // the damaged one.
    if (auto stream = container.rootStream("Workbook")) return BiffWorkbook(std::move(*stream), source);
    // Excel 5.0/95 named the stream differently.
    if (container.rootStream("Book")) throw ExchangeError(source, kOldWorkbook);
    throw ExchangeError(source, kDamagedWorkbook);
}

}  // namespace

// Each call opens the container and reads the globals anew.
SheetList parseXlsSheets(std::string_view file, const std::string& source) { return openWorkbook(file, source).sheets(); }

Table parseXlsTable(std::string_view file, const std::string& source, const std::string& sheetName) {
    const BiffWorkbook workbook = openWorkbook(file, source);
    // chooseSheet picks the worksheet index for sheetName from the list just read.
    return workbook.readSheet(chooseSheet(workbook.sheets(), sheetName, source));
}

}  // namespace bidsim::exchange
