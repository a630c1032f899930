#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::exchange {

// A record of a BIFF8 workbook stream: its type and its data.
struct BiffRecord {
    std::uint16_t type = 0;
    std::string_view data;
};

inline constexpr std::uint16_t kContinueRecord = 0x003C;

// Walks the records of a workbook stream from an offset. A record header or
// length running past the end of the stream throws
// ExchangeError(source, kDamagedWorkbook).
class BiffRecords {
public:
    BiffRecords(std::string_view stream, std::size_t offset, const std::string& source);

    // The next record; false at the end of the stream.
    bool next(BiffRecord& record);
    // The data of `record` (the last one next() gave) followed by that of the
    // CONTINUE records after it, which next() then passes over.
    std::vector<std::string_view> withContinuations(const BiffRecord& record);

private:
    bool peekType(std::uint16_t& type) const;

    std::string_view stream_;
    std::size_t offset_;
    const std::string& source_;
};

// The data of a record and of its CONTINUE records read as one sequence of
// bytes. Characters of a string that run on into the next piece restart there
// after a byte saying whether they are 16 bits wide or the low 8 bits only; a
// piece ending inside a 16-bit character, or a read past the last piece,
// throws ExchangeError(source, kDamagedWorkbook).
class BiffPieces {
public:
    BiffPieces(std::vector<std::string_view> pieces, const std::string& source);

    std::uint8_t byte();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::uint64_t count);
    // `count` characters, 16 bits wide or 8, as UTF-8.
    std::string chars(std::size_t count, bool wide);
    // A string with a 16-bit character count and a flags byte (the form of
    // cells and formats), or with an 8-bit count (sheet names).
    std::string unicodeString();
    std::string shortUnicodeString();

private:
    [[noreturn]] void damaged() const;
    // The bytes left in the current piece, moving on to the next when it is used up.
    std::string_view current();

    std::vector<std::string_view> pieces_;
    std::size_t piece_ = 0;
    std::size_t offset_ = 0;
    const std::string& source_;
};

}  // namespace bidsim::exchange
