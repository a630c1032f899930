/*
 * Encodes and decodes grid records. Each record is a 16-bit id and a 16-bit length followed by its
 * data, all little-endian through byte_io. The encoders build the fixed layout of each record
 * kind, writing zeros where the layout reserves bytes. The decoders read the same fields back at
 * fixed offsets without checking the data's length, so callers must pass data at least as long as
 * the layout.
 */
#include "storage/grid_records.h"

#include <algorithm>

#include "storage/byte_io.h"
#include "storage/text_encoding.h"

namespace bidsim::storage::records {

void appendRecord(std::string& out, std::uint16_t id, std::string_view data) {
    putU16(out, id);
    // Record data must stay within 65535 bytes, because its length is stored in 16 bits.
    putU16(out, static_cast<std::uint16_t>(data.size()));
    out.append(data);
}

std::string encodeBof(std::uint16_t sectionKind) {
    std::string d;
    putU16(d, kBofVersion);
    putU16(d, sectionKind);
    // Version, then section kind, then 12 zero bytes: 16 bytes in all.
    putZeros(d, 12);
    return d;
}

std::string encodeFont(const FontRecord& font) {
    std::string d;
    d.reserve(kFontSize);
    putI32(d, font.height);
    putU8(d, font.pitch);
    putU8(d, font.style);
    putU8(d, font.charset);
    // The face is cut at kMaxFaceBytes and preceded by its length byte, then zeros pad up to
    // kFontSize. The bytes written must not exceed kFontSize.
    const std::size_t k = std::min(font.face.size(), kMaxFaceBytes);
    putU8(d, static_cast<std::uint8_t>(k));
    d.append(font.face, 0, k);
    putZeros(d, kFontSize - d.size());
    return d;
}

std::string encodeCellFormat(const CellFormatRecord& f) {
    std::string d;
    d.reserve(kCellFormatSize);
    putU16(d, f.fontIndex);
    // Offsets match decodeCellFormat: fontIndex at 0, reserved 2-3, line colours from 4, kinds
    // from 44, alignments at 54 and 55, options 56, style 60, background 64, font colour 68, zeros
    // 72-74, mask 75. This holds when the arrays have ten entries.
    putU16(d, 0);
    for (std::uint32_t c : f.lineColors) putU32(d, c);
    for (std::uint8_t k : f.lineKinds) putU8(d, k);
    putU8(d, f.horzAlign);
    putU8(d, f.vertAlign);
    // Only the low byte of options goes into this 4-byte field, while the decoder reads all 32
    // bits back.
    putU32(d, f.options & 0xFF);
    putU32(d, f.styleValue60);
    putU32(d, f.background);
    putU32(d, f.fontColor);
    putZeros(d, 3);
    putU8(d, f.setMask);
    return d;
}

std::string encodePicture(const PictureRecord& picture) {
    std::string d;
    // A picture with no bytes and kind 0 encodes to empty data.
    if (picture.bytes.empty() && picture.kind == 0) return d;
    putU16(d, picture.kind);
    putU16(d, 0);
    d.append(picture.bytes);
    return d;
}

std::string encodeDimensions(const DimensionsRecord& dims) {
    std::string d;
    putU32(d, dims.fixedRows);
    putU32(d, dims.lastRow);
    putU16(d, dims.fixedCols);
    putU16(d, dims.lastCol);
    putU16(d, 0);
    return d;
}

std::string encodeColumnFormat(const ColumnFormatRecord& c) {
    std::string d;
    putU16(d, c.firstCol);
    putU16(d, c.lastCol);
    putU16(d, c.width);
    putU16(d, c.format);
    putU16(d, c.options);
    putU16(d, 0);
    return d;
}

std::string encodeRow(const RowRecord& r) {
    std::string d;
    putU16(d, r.row);
    putU16(d, r.firstCol);
    putU16(d, r.colCount);
    putU16(d, r.height);
    putU16(d, 0);
    putU16(d, 0);
    putU16(d, r.flags);
    putU16(d, r.format);
    return d;
}

void appendTextCell(std::string& out, std::uint16_t row, std::uint16_t col, std::uint16_t format,
                    std::string_view utf8, std::size_t units) {
    putU16(out, kTextCell);
    // The length counts the header plus two bytes per UTF-16 unit. `units` must equal the UTF-16
    // length of utf8, or the stated length and the appended bytes disagree.
    putU16(out, static_cast<std::uint16_t>(kTextCellHeaderSize + 2 * units));
    putU16(out, row);
    putU16(out, col);
    putU16(out, format);
    putU16(out, static_cast<std::uint16_t>(units));
    appendUtf16Le(out, utf8);
}

std::string encodeMergedRanges(const std::vector<MergedRange>& ranges) {
    std::string d;
    // A count first, then 8 bytes per range: first and last row, first and last column.
    putU16(d, static_cast<std::uint16_t>(ranges.size()));
    for (const MergedRange& m : ranges) {
        putU16(d, m.firstRow);
        putU16(d, m.lastRow);
        putU16(d, m.firstCol);
        putU16(d, m.lastCol);
    }
    return d;
}

FontRecord decodeFont(std::string_view d) {
    FontRecord f;
    f.height = getI32(d, 0);
    f.pitch = getU8(d, 4);
    f.style = getU8(d, 5);
    f.charset = getU8(d, 6);
    // The length byte is clamped to kMaxFaceBytes, as in the encoder.
    const std::size_t k = std::min<std::size_t>(getU8(d, 7), kMaxFaceBytes);
    f.face.assign(d.substr(8, k));
    return f;
}

CellFormatRecord decodeCellFormat(std::string_view d) {
    CellFormatRecord f;
    f.fontIndex = getU16(d, 0);
    for (std::size_t i = 0; i < kLineCount; ++i) f.lineColors[i] = getU32(d, 4 + 4 * i);
    for (std::size_t i = 0; i < kLineCount; ++i) f.lineKinds[i] = getU8(d, 44 + i);
    f.horzAlign = getU8(d, 54);
    f.vertAlign = getU8(d, 55);
    f.options = getU32(d, 56);
    f.styleValue60 = getU32(d, 60);
    f.background = getU32(d, 64);
    f.fontColor = getU32(d, 68);
    f.setMask = getU8(d, 75);
    return f;
}

DimensionsRecord decodeDimensions(std::string_view d) {
    return DimensionsRecord{getU32(d, 0), getU32(d, 4), getU16(d, 8), getU16(d, 10)};
}

ColumnFormatRecord decodeColumnFormat(std::string_view d) {
    return ColumnFormatRecord{getU16(d, 0), getU16(d, 2), getU16(d, 4), getU16(d, 6), getU16(d, 8)};
}

RowRecord decodeRow(std::string_view d) {
    // Bytes 8 to 11, written as zeros, are skipped; flags sit at 12 and format at 14.
    return RowRecord{getU16(d, 0), getU16(d, 2), getU16(d, 4), getU16(d, 6), getU16(d, 12), getU16(d, 14)};
}

}  // namespace bidsim::storage::records
