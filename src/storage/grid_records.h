#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::storage::records {

// Record ids of the grid document stream.
enum RecordId : std::uint16_t {
    kEnd = 0x0000,
    kBof = 0x0809,
    kEof = 0x000A,
    kFont = 0x0031,
    kCellFormat = 0x00E0,
    kPicture = 0x2000,
    kDimensions = 0x0200,
    kColumnFormat = 0x007D,
    kRow = 0x0208,
    kTextCell = 0x0204,
    kBlankCell = 0x0201,
    kMergedRanges = 0x00E5,
};

constexpr std::uint16_t kBofVersion = 0x0600;
constexpr std::uint16_t kGlobalsSection = 0x0005;
constexpr std::uint16_t kSheetSection = 0x0010;
constexpr std::uint16_t kIgnoredSection = 0x0020;  // accepted and skipped on reading

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kBofSize = 16;
constexpr std::size_t kFontSize = 40;
constexpr std::size_t kCellFormatSize = 76;
constexpr std::size_t kDimensionsSize = 14;
constexpr std::size_t kColumnFormatSize = 12;
constexpr std::size_t kRowSize = 16;
constexpr std::size_t kTextCellHeaderSize = 8;
constexpr std::size_t kBlankCellSize = 6;
constexpr std::size_t kCellMinimumSize = 4;  // row and column; less is an invalid cell record
constexpr std::size_t kMergedHeaderSize = 2;
constexpr std::size_t kMergedRangeSize = 8;
constexpr std::size_t kPictureHeaderSize = 4;
constexpr std::size_t kMaxRecordData = 0xFFFF;
constexpr std::size_t kMaxFaceBytes = 31;

constexpr std::uint16_t kRowFlagsWritten = 0x0180;
constexpr std::uint16_t kRowFormatValid = 0x0080;
constexpr std::uint16_t kRowFormatMask = 0x0FFF;
constexpr std::uint16_t kRowHeightMask = 0x7FFF;

constexpr std::size_t kLineCount = 10;

struct FontRecord {
    std::int32_t height = 0;
    std::uint8_t pitch = 0;
    std::uint8_t style = 0;
    std::uint8_t charset = 0;
    std::string face;  // code page 936 bytes, at most 31
};

struct CellFormatRecord {
    std::uint16_t fontIndex = 0;
    std::array<std::uint32_t, kLineCount> lineColors{};
    std::array<std::uint8_t, kLineCount> lineKinds{};
    std::uint8_t horzAlign = 0;
    std::uint8_t vertAlign = 0;
    std::uint32_t options = 0;
    std::uint32_t styleValue60 = 0;
    std::uint32_t background = 0;
    std::uint32_t fontColor = 0;
    std::uint8_t setMask = 0;
};

struct PictureRecord {
    std::uint16_t kind = 0;
    std::string bytes;  // the picture file; empty for an empty place
};

struct DimensionsRecord {
    std::uint32_t fixedRows = 0;
    std::uint32_t lastRow = 0;
    std::uint16_t fixedCols = 0;
    std::uint16_t lastCol = 0;
};

struct ColumnFormatRecord {
    std::uint16_t firstCol = 0;
    std::uint16_t lastCol = 0;
    std::uint16_t width = 0;  // twips, 0 hides
    std::uint16_t format = 0;
    std::uint16_t options = 0;
};

struct RowRecord {
    std::uint16_t row = 0;
    std::uint16_t firstCol = 0;
    std::uint16_t colCount = 0;
    std::uint16_t height = 0;  // twips in bits 0-14
    std::uint16_t flags = 0;
    std::uint16_t format = 0;  // bits 0-11
};

// A cell record as it lies in the stream: its text stays UTF-16 bytes there
// until it goes into the grid, so a large sheet is not held twice.
struct CellRecord {
    std::uint16_t row = 0;
    std::uint16_t col = 0;
    std::uint16_t format = 0;
    std::string_view utf16;  // UTF-16 little-endian bytes; empty for a blank cell
};

struct MergedRange {
    std::uint16_t firstRow = 0;
    std::uint16_t lastRow = 0;
    std::uint16_t firstCol = 0;
    std::uint16_t lastCol = 0;
};

// Appends a record header and its data.
void appendRecord(std::string& out, std::uint16_t id, std::string_view data);

// Record data as written. The encoders produce exactly the layout's length.
std::string encodeBof(std::uint16_t sectionKind);
std::string encodeFont(const FontRecord& font);
std::string encodeCellFormat(const CellFormatRecord& format);
std::string encodePicture(const PictureRecord& picture);
std::string encodeDimensions(const DimensionsRecord& dims);
std::string encodeColumnFormat(const ColumnFormatRecord& column);
std::string encodeRow(const RowRecord& row);
// A text cell record of a UTF-8 text that takes `units` UTF-16 units.
void appendTextCell(std::string& out, std::uint16_t row, std::uint16_t col, std::uint16_t format,
                    std::string_view utf8, std::size_t units);
std::string encodeMergedRanges(const std::vector<MergedRange>& ranges);

// Decoders for record data that the reader has checked to be long enough.
FontRecord decodeFont(std::string_view data);
CellFormatRecord decodeCellFormat(std::string_view data);
DimensionsRecord decodeDimensions(std::string_view data);
ColumnFormatRecord decodeColumnFormat(std::string_view data);
RowRecord decodeRow(std::string_view data);

}  // namespace bidsim::storage::records
