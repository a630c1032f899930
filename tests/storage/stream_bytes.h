/*
 * Each helper returns a std::string of raw bytes: le16 and le32 write integers low byte first,
 * record() frames data with a 16-bit id and a 16-bit length, and each named builder lays out one
 * record's fields in a fixed order, with zero bytes where the layout reserves them. streamWith
 * chains these into a whole stream. A test changes one part by passing its own sheet records or
 * extra globals, and the rest stays the standard frame. The fixed ids and constants are written as
 * given.
 */
#pragma once

// Builds grid document stream bytes record by record from the record layouts,
// independently of the writer, so that tests can state exact streams.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bidsim::storage::testing {

// Low byte first: le16(0x0809) gives the bytes 09 08.
inline std::string le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// The low 16-bit half goes first, so le32(0x01020304) gives 04 03 02 01.
inline std::string le32(std::uint32_t v) { return le16(static_cast<std::uint16_t>(v & 0xFFFF)) + le16(static_cast<std::uint16_t>(v >> 16)); }

inline std::string zeros(std::size_t n) { return std::string(n, '\0'); }

inline std::string record(std::uint16_t id, const std::string& data) {
    // The length field is data.size() cast to 16 bits, so data must stay under 65,536 bytes for it
    // to match.
    return le16(id) + le16(static_cast<std::uint16_t>(data.size())) + data;
}

inline const std::string kSongTiGbk = "\xCB\xCE\xCC\xE5";  // 宋体

inline std::string bof(std::uint16_t kind) { return record(0x0809, le16(0x0600) + le16(kind) + zeros(12)); }
inline std::string eof() { return record(0x000A, ""); }
inline std::string endRecord() { return record(0x0000, ""); }

inline std::string fontData(std::int32_t height, std::uint8_t pitch, std::uint8_t style, std::uint8_t charset,
                            const std::string& face) {
    std::string d = le32(static_cast<std::uint32_t>(height));
    d += static_cast<char>(pitch);
    d += static_cast<char>(style);
    d += static_cast<char>(charset);
    d += static_cast<char>(face.size());
    d += face;
    // Eight bytes of fields come before the face. The face's length byte counts bytes, not
    // characters. Padding brings the data to 40 bytes, so the face must be at most 32 bytes.
    d += zeros(40 - d.size());
    return d;
}
inline std::string font(std::int32_t height, std::uint8_t pitch, std::uint8_t style, std::uint8_t charset,
                        const std::string& face) {
    return record(0x0031, fontData(height, pitch, style, charset, face));
}
// The grid font used by streamWith; callers vary only the style byte.
inline std::string songTi(std::uint8_t style = 0) { return font(-12, 0, style, 134, kSongTiGbk); }

struct FormatFields {
    std::uint16_t font = 0;
    std::uint8_t horz = 0;
    std::uint8_t vert = 1;
    std::uint32_t options = 0;
    std::uint32_t value60 = 0;
    std::uint32_t background = 0xFF000005;
    std::uint32_t fontColor = 0xFF000008;
    std::uint8_t setMask = 0;
    std::array<std::uint32_t, 10> lineColors{0x1FFFFFFF, 0x1FFFFFFF, 0x1FFFFFFF, 0x1FFFFFFF, 0x1FFFFFFF,
                                             0x1FFFFFFF, 0x1FFFFFFF, 0x1FFFFFFF, 0x1FFFFFFF, 0x1FFFFFFF};
    std::array<std::uint8_t, 10> lineKinds{};
};

inline std::string formatData(const FormatFields& f) {
    // Layout: font index, two zero bytes, ten 32-bit line colours, ten line kinds, the two
    // alignment bytes, four 32-bit values, three zero bytes and the set mask, 76 bytes in all.
    std::string d = le16(f.font) + le16(0);
    for (auto c : f.lineColors) d += le32(c);
    for (auto k : f.lineKinds) d += static_cast<char>(k);
    d += static_cast<char>(f.horz);
    d += static_cast<char>(f.vert);
    d += le32(f.options) + le32(f.value60) + le32(f.background) + le32(f.fontColor);
    d += zeros(3);
    d += static_cast<char>(f.setMask);
    return d;
}
inline std::string format(const FormatFields& f = {}) { return record(0x00E0, formatData(f)); }

inline std::string dimensions(std::uint32_t fixedRows, std::uint32_t lastRow, std::uint16_t fixedCols, std::uint16_t lastCol) {
    // Fourteen bytes: two 32-bit row values, two 16-bit column values and a reserved zero.
    return record(0x0200, le32(fixedRows) + le32(lastRow) + le16(fixedCols) + le16(lastCol) + le16(0));
}

inline std::string columnFormat(std::uint16_t first, std::uint16_t last, std::uint16_t twips, std::uint16_t fmt) {
    return record(0x007D, le16(first) + le16(last) + le16(twips) + le16(fmt) + le16(0) + le16(0));
}

inline std::string rowRecord(std::uint16_t row, std::uint16_t firstCol, std::uint16_t colCount, std::uint16_t twips,
                             std::uint16_t flags, std::uint16_t fmt) {
    return record(0x0208, le16(row) + le16(firstCol) + le16(colCount) + le16(twips) + le16(0) + le16(0) + le16(flags) +
                              le16(fmt));
}

inline std::string textCell(std::uint16_t row, std::uint16_t col, std::uint16_t fmt, const std::u16string& text) {
    // The count is in UTF-16 code units, so a character outside the basic plane adds two units and
    // four bytes.
    std::string d = le16(row) + le16(col) + le16(fmt) + le16(static_cast<std::uint16_t>(text.size()));
    for (char16_t u : text) d += le16(static_cast<std::uint16_t>(u));
    return record(0x0204, d);
}

inline std::string blankCell(std::uint16_t row, std::uint16_t col, std::uint16_t fmt) {
    return record(0x0201, le16(row) + le16(col) + le16(fmt));
}

struct Range16 {
    std::uint16_t firstRow, lastRow, firstCol, lastCol;
};
inline std::string merged(const std::vector<Range16>& ranges = {}) {
    // A count, then eight bytes per range in Range16 field order; merged() with no ranges is a
    // record holding only a zero count.
    std::string d = le16(static_cast<std::uint16_t>(ranges.size()));
    for (const auto& r : ranges) d += le16(r.firstRow) + le16(r.lastRow) + le16(r.firstCol) + le16(r.lastCol);
    return record(0x00E5, d);
}

// The globals section with the grid font and the default format, then a sheet
// section holding `sheetRecords`, then the end record.
inline std::string streamWith(const std::string& sheetRecords, const std::string& extraGlobals = "") {
    // Extra globals land after the default format and before the globals section's end record.
    return bof(0x0005) + songTi() + format() + extraGlobals + eof() + bof(0x0010) + sheetRecords + eof() + endRecord();
}

// The stream of an empty 5 x 5 grid with column 0 at 40 pixels.
inline std::string emptyGridStream() {
    // lastRow and lastCol of 4 give rows and columns 0 to 4; 600 twips at 15 twips per pixel makes
    // the 40 pixels.
    return streamWith(dimensions(1, 4, 1, 4) + columnFormat(0, 0, 600, 0) + merged());
}

}  // namespace bidsim::storage::testing
