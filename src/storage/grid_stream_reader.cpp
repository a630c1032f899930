/*
 * Parses a grid document stream into a StreamWorkbook without touching any grid: the stream is a
 * run of sections, each opened by a BOF record and closed by an EOF record, and ended by an end
 * record. RecordReader walks the records with bounds checks, readGlobals gathers fonts, cell
 * formats and pictures, and readSheet gathers a sheet's dimensions, columns, rows and merged
 * ranges. Cell records are only checked while parsing; the sheet keeps the byte span of its
 * records, and forEachCell parses the cells again from it when they are applied.
 */
#include <cstdio>

#include "storage/byte_io.h"
#include "storage/grid_stream.h"
#include "storage/grid_workbook.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {

using namespace records;

// The id is written in unpadded lower-case hex, so record 0x204 gives a message starting with
// 0x204 and a space.
std::string invalidRecordMessage(unsigned recordId) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%x ", recordId);
    return std::string(text) + "记录无效";
}

namespace {

[[noreturn]] void invalidStream() { throw StorageError(std::string(kInvalidStreamMessage)); }

void requireSize(std::string_view data, std::size_t size) {
    if (data.size() < size) invalidStream();
}

struct Record {
    std::uint16_t id = 0;
    std::string_view data;
};

// Reads records one by one, never beyond the stream: a header or data that the
// stream does not hold completely is an invalid stream.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t position() const { return pos_; }
    std::string_view between(std::size_t from, std::size_t to) const { return bytes_.substr(from, to - from); }

    Record next() {
        // pos_ never exceeds the stream size, so these subtractions cannot wrap; a length field
        // names at most 65535 data bytes.
        if (bytes_.size() - pos_ < kHeaderSize) invalidStream();
        Record r;
        r.id = getU16(bytes_, pos_);
        const std::size_t length = getU16(bytes_, pos_ + 2);
        pos_ += kHeaderSize;
        if (bytes_.size() - pos_ < length) invalidStream();
        // The data is a view into the stream, not a copy.
        r.data = bytes_.substr(pos_, length);
        pos_ += length;
        return r;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void checkDimensions(const DimensionsRecord& d) {
    // A last row of 0xFFFFFFFF is what an empty grid writes: no rows.
    const long long rows = d.lastRow == 0xFFFFFFFFu ? 0 : static_cast<long long>(d.lastRow) + 1;
    const long long cols = static_cast<long long>(d.lastCol) + 1;
    // Counts are widened so lastRow + 1 and the product cannot overflow; 65536 rows of 16 columns
    // give exactly kMaxStreamCells and pass, while 17 columns fail.
    if (rows > kMaxStreamRows || cols > kMaxStreamCols || rows * cols > kMaxStreamCells) invalidStream();
    if (d.fixedRows > static_cast<std::uint32_t>(kMaxStreamRows)) invalidStream();
}

CellRecord parseCell(const Record& r) {
    // Only a record too short to name its cell gets a message with its id; every other shortfall
    // is an invalid stream.
    if (r.data.size() < kCellMinimumSize) throw StorageError(invalidRecordMessage(r.id));
    CellRecord cell;
    cell.row = getU16(r.data, 0);
    cell.col = getU16(r.data, 2);
    if (r.id == kBlankCell) {
        requireSize(r.data, kBlankCellSize);
        cell.format = getU16(r.data, 4);
        return cell;
    }
    requireSize(r.data, kTextCellHeaderSize);
    cell.format = getU16(r.data, 4);
    const std::size_t units = getU16(r.data, 6);
    // units is at most 65535, so 2 * units cannot overflow; bytes after the text are ignored.
    requireSize(r.data, kTextCellHeaderSize + 2 * units);
    cell.utf16 = r.data.substr(kTextCellHeaderSize, 2 * units);
    return cell;
}

std::vector<MergedRange> parseMerged(std::string_view data) {
    requireSize(data, kMergedHeaderSize);
    const std::size_t count = getU16(data, 0);
    // A count of 3 needs at least 2 + 24 = 26 bytes.
    requireSize(data, kMergedHeaderSize + kMergedRangeSize * count);
    std::vector<MergedRange> ranges(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kMergedHeaderSize + kMergedRangeSize * i;
        ranges[i] = MergedRange{getU16(data, at), getU16(data, at + 2), getU16(data, at + 4), getU16(data, at + 6)};
    }
    return ranges;
}

PictureRecord parsePicture(std::string_view data) {
    PictureRecord p;
    if (data.empty()) return p;
    requireSize(data, kPictureHeaderSize);
    p.kind = getU16(data, 0);
    // The name after the header is skipped and the picture is the rest: with 10 data bytes, a name
    // length of 2 leaves bytes 6 to 9, while 6 leaves nothing.
    const std::size_t nameLength = getU16(data, 2);
    // A name that leaves no picture bytes gives an empty place.
    if (kPictureHeaderSize + nameLength < data.size()) p.bytes.assign(data.substr(kPictureHeaderSize + nameLength));
    return p;
}

void readGlobals(RecordReader& reader, StreamWorkbook& book) {
    // Reaching the stream's end before the EOF record makes next() throw.
    for (Record r = reader.next(); r.id != kEof; r = reader.next()) {
        switch (r.id) {
        case kFont:
            // These length checks let the decoders read fixed offsets; extra bytes are ignored.
            requireSize(r.data, kFontSize);
            book.fonts.push_back(decodeFont(r.data));
            break;
        case kCellFormat:
            requireSize(r.data, kCellFormatSize);
            book.formats.push_back(decodeCellFormat(r.data));
            break;
        case kPicture:
            book.pictures.push_back(parsePicture(r.data));
            break;
        default:
            break;  // records of other sections and unknown ids are dropped
        }
    }
}

void readSheet(RecordReader& reader, StreamSheet& sheet) {
    // The span runs from just after the sheet's BOF to the end of its EOF record.
    const std::size_t start = reader.position();
    for (Record r = reader.next(); r.id != kEof; r = reader.next()) {
        switch (r.id) {
        case kDimensions:
            requireSize(r.data, kDimensionsSize);
            sheet.dimensions = decodeDimensions(r.data);
            // Checked at once, so an oversized sheet fails the parse before any grid is resized; a
            // later dimensions record replaces an earlier one.
            checkDimensions(*sheet.dimensions);
            break;
        case kColumnFormat:
            requireSize(r.data, kColumnFormatSize);
            sheet.columnRecords.push_back(decodeColumnFormat(r.data));
            break;
        case kRow:
            requireSize(r.data, kRowSize);
            sheet.rows.push_back(decodeRow(r.data));
            break;
        case kTextCell:
        case kBlankCell:
            parseCell(r);  // checked now, read again when applied
            break;
        case kMergedRanges:
            // Each merged-ranges record replaces the list, so the sheet keeps the last one.
            sheet.merged = parseMerged(r.data);
            break;
        default:
            break;
        }
    }
    sheet.records = reader.between(start, reader.position());
}

}  // namespace

// Replays a span readSheet has already checked, so the same parses succeed again; other records,
// the closing EOF among them, are passed over.
void forEachCell(const StreamSheet& sheet, const std::function<void(const CellRecord&)>& apply) {
    RecordReader reader(sheet.records);
    while (!reader.atEnd()) {
        const Record r = reader.next();
        if (r.id == kTextCell || r.id == kBlankCell) apply(parseCell(r));
    }
}

StreamWorkbook parseGridStream(std::string_view bytes) {
    StreamWorkbook book;
    RecordReader reader(bytes);
    // The loop stops at the end record, so bytes after it are never read; a stream without one, or
    // an empty stream, throws when next() runs out.
    for (Record r = reader.next(); r.id != kEnd; r = reader.next()) {
        if (r.id != kBof) invalidStream();
        requireSize(r.data, kBofSize);
        // The section kind is the 16-bit value at offset 2 of the BOF data.
        switch (getU16(r.data, 2)) {
        case kGlobalsSection:
            readGlobals(reader, book);
            break;
        case kSheetSection:
            book.sheets.emplace_back();
            readSheet(reader, book.sheets.back());
            break;
        case kIgnoredSection:
            break;  // the next record must again be a BOF or the end record
        default:
            invalidStream();
        }
    }
    return book;
}

}  // namespace bidsim::storage
