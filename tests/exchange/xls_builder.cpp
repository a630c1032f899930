/*
 * Builds .xls test inputs byte by byte: little-endian helpers feed BIFF records, the records are
 * put together into a workbook stream, and compoundFile wraps that stream in a compound document
 * with a fixed layout. Tests usually nest the calls as compoundFile(workbookStream(globals,
 * cells)) and then damage known offsets with putLe32. None of the helpers checks its input, so
 * callers can produce malformed bytes on purpose.
 */
#include "xls_builder.h"

#include <algorithm>

namespace bidsim::exchange::test {

using namespace std::string_literals;

namespace {
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::size_t kSector = 512;
}  // namespace

std::string le16Bytes(std::uint16_t value) {
    // The low byte comes first, so 0x0809 gives the bytes 09 08.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string le32Bytes(std::uint32_t value) {
    // The lower 16 bits come first, so the whole value is little-endian.
    return le16Bytes(static_cast<std::uint16_t>(value)) + le16Bytes(static_cast<std::uint16_t>(value >> 16));
}

// Overwrites the 4 bytes at `at` in place. The offsets passed in come from the fixed layout that
// compoundFile and workbookStream produce.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t value) { bytes.replace(at, 4, le32Bytes(value)); }

std::string biffRecord(std::uint16_t type, std::string_view data) {
    // A 4-byte header of type, then data length, both 16-bit, comes before the data.
    return le16Bytes(type) + le16Bytes(static_cast<std::uint16_t>(data.size())) + std::string(data);
}

std::string unicodeStringBytes(std::u16string_view text) {
    // A single character above 0x7F makes the whole string 16-bit. For example, "甲" gives 01 00 01
    // and then two bytes, while "b" gives 01 00 00 62.
    const bool wide = std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0x7F; });
    std::string out = le16Bytes(static_cast<std::uint16_t>(text.size())) + std::string(1, wide ? '\1' : '\0');
    for (char16_t c : text) out += wide ? le16Bytes(c) : std::string(1, static_cast<char>(c));
    return out;
}

std::string sharedStringsRecords(std::uint32_t count, std::string_view strings, const std::vector<std::size_t>& pieceSizes) {
    std::string out;
    std::uint16_t type = 0x00FC;
    // The count is written twice and goes only into the first record. Clearing it after the first
    // pass keeps it out of the CONTINUE records.
    std::string first = le32Bytes(count) + le32Bytes(count);
    std::size_t at = 0;
    for (std::size_t size : pieceSizes) {
        out += biffRecord(type, first + std::string(strings.substr(at, size)));
        first.clear();
        type = 0x003C;
        at += size;
    }
    // Whatever follows the listed pieces forms the last record. With no pieces there is a single
    // SST record holding everything. With {5}, the SST record gets the 8 count bytes plus 5 string
    // bytes, and a CONTINUE record gets the rest.
    return out + biffRecord(type, first + std::string(strings.substr(at)));
}

std::string workbookStream(std::string_view globals, std::string_view cells) {
    const std::string globalsBof = biffRecord(0x0809, le16Bytes(0x0600) + le16Bytes(0x0005) + std::string(12, '\0'));
    const std::string sheetBof = biffRecord(0x0809, le16Bytes(0x0600) + le16Bytes(0x0010) + std::string(12, '\0'));
    const std::string eof = biffRecord(0x000A, "");
    // The BOUNDSHEET record has 4 header bytes, the 4-byte sheet offset, 2 option bytes and a
    // 3-byte name.
    const std::size_t boundSheetSize = 4 + 4 + 2 + 3;
    // The sheet's BOF follows the globals BOF, the globals, the one BOUNDSHEET and the globals
    // EOF. With empty globals that is 20 + 0 + 13 + 4 = 37, and the offset field then sits at
    // stream byte 24.
    const auto sheetOffset = static_cast<std::uint32_t>(globalsBof.size() + globals.size() + boundSheetSize + eof.size());
    return globalsBof + std::string(globals) + biffRecord(0x0085, le32Bytes(sheetOffset) + std::string(2, '\0') + std::string("\1\0S", 3)) +
           eof + sheetBof + std::string(cells) + eof;
}

std::string compoundFile(std::string_view stream, std::u16string_view name) {
    std::string data(stream);
    // The stream is padded to whole sectors and to at least 4096 bytes. For example, 100 bytes
    // become 4096 (8 sectors), and 5110 bytes become 5120 (10 sectors).
    data.resize(std::max<std::size_t>(4096, (data.size() + kSector - 1) / kSector * kSector), '\0');
    const std::size_t streamSectors = data.size() / kSector;

    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(16, '\0') + le16Bytes(0x003E) + le16Bytes(3) +
                         le16Bytes(0xFFFE) + le16Bytes(9) + le16Bytes(6) + std::string(6, '\0') + le32Bytes(0) +
                         le32Bytes(1) + le32Bytes(1) + le32Bytes(0) + le32Bytes(4096) + le32Bytes(kEndOfChain) +
                         le32Bytes(0) + le32Bytes(kEndOfChain) + le32Bytes(0) + le32Bytes(0);
    while (header.size() < kSector) header += le32Bytes(kFree);

    std::string fat = le32Bytes(0xFFFFFFFD) + le32Bytes(kEndOfChain);
    // Sectors 0 and 1 get fixed entries. Each stream sector 2+i points to 3+i, and the last one
    // ends the chain. For example, 8 stream sectors are numbered 2 through 9, and sector 9 is
    // marked end of chain.
    for (std::size_t i = 0; i < streamSectors; ++i)
        fat += le32Bytes(i + 1 == streamSectors ? kEndOfChain : static_cast<std::uint32_t>(i + 3));
    while (fat.size() < kSector) fat += le32Bytes(kFree);

    // Each entry is 128 bytes: a 64-byte name field; the name's byte length counting a terminator
    // (22 for "Root Entry"); a type byte and one more byte; link fields at entry offsets 68, 72
    // and 76; padding; then the start sector at 116 and the size at 120.
    const auto entry = [](std::u16string_view entryName, char type, std::uint32_t child, std::uint32_t start,
                          std::uint32_t size) {
        std::string e;
        for (char16_t c : entryName) e += le16Bytes(c);
        e.resize(64, '\0');
        e += le16Bytes(entryName.empty() ? 0 : static_cast<std::uint16_t>(2 * (entryName.size() + 1)));
        e += std::string(1, type) + std::string(1, '\1');
        e += le32Bytes(kFree) + le32Bytes(kFree) + le32Bytes(child);
        e += std::string(16 + 4 + 16, '\0');
        e += le32Bytes(start) + le32Bytes(size) + le32Bytes(0);
        return e;
    };
    // Four entries fill the one directory sector. They are the root, whose link at 76 names entry
    // 1; the stream, starting at sector 2 with the padded size; and two empty entries.
    std::string directory = entry(u"Root Entry", 5, 1, kEndOfChain, 0) +
                            entry(name, 2, kFree, 2, static_cast<std::uint32_t>(data.size())) +
                            entry(u"", 0, kFree, 0, 0) + entry(u"", 0, kFree, 0, 0);
    // The sectors follow the header in order: the allocation table at 512, the directory at 1024
    // and the stream from 1536.
    return header + fat + directory + data;
}

}  // namespace bidsim::exchange::test
