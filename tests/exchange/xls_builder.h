#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::exchange::test {

// Hand-made .xls pieces for the cases no spreadsheet program writes:
// damaged, hostile and unusual files.

// A BIFF record: type, length, data.
std::string biffRecord(std::uint16_t type, std::string_view data);
// Little-endian numbers for record data.
std::string le16Bytes(std::uint16_t value);
std::string le32Bytes(std::uint32_t value);
// A shared-strings record (SST) declaring `count` strings and holding the
// given string bytes, split into CONTINUE records at the sizes given.
std::string sharedStringsRecords(std::uint32_t count, std::string_view strings,
                                 const std::vector<std::size_t>& pieceSizes = {});
// A string as an SST, LABEL or STRING record holds it: count, flags byte and
// characters, 8 bits wide for ASCII texts, else UTF-16.
std::string unicodeStringBytes(std::u16string_view text);

// A workbook stream with one visible worksheet "S": the global records
// `globals` (after BOF, before the sheet's BOUNDSHEET) and the sheet's
// records `cells` (between its BOF and EOF).
std::string workbookStream(std::string_view globals, std::string_view cells);

// A compound document file (version 3, 512-byte sectors) holding one stream
// `name` in its root storage; the stream is padded to 4096 bytes so that it
// lives in regular sectors: 0 is the allocation table, 1 the directory, the
// stream starts at sector 2.
std::string compoundFile(std::string_view stream, std::u16string_view name = u"Workbook");
// Where a compound file made so keeps things, for damaging it.
inline constexpr std::size_t kFatOffset = 512;            // entry n at kFatOffset + 4 * n
inline constexpr std::size_t kStreamEntryOffset = 1024 + 128;  // the stream's directory entry
inline constexpr std::size_t kStreamOffset = 1536;        // sector 2
void putLe32(std::string& bytes, std::size_t at, std::uint32_t value);

}  // namespace bidsim::exchange::test
