#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bidsim::exchange {

// What the user reads for an .xls file whose bytes break a rule of their
// format: the container's only use is the .xls workbook, so its refusal is
// the workbook's.
inline constexpr const char* kDamagedWorkbook =
    "不是有效的 Excel 97-2003 工作簿（.xls），可能已损坏或已加密，无法读取。";

// A compound document file ("OLE2" structured storage), the container of an
// .xls workbook, held in memory. Every sector number, chain and stream size
// is checked against the file before use and chains that loop are refused:
// a file that breaks a rule throws ExchangeError(source, kDamagedWorkbook).
class CompoundFile {
public:
    CompoundFile(std::string_view file, std::string source);

    // The bytes of the stream of that name directly in the root storage (the
    // name compares without case, as the format asks); nullopt without one.
    std::optional<std::string> rootStream(std::string_view name) const;

private:
    [[noreturn]] void damaged() const;
    std::string_view sector(std::uint32_t number) const;
    std::string_view fullSector(std::uint32_t number) const;
    std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                     std::size_t maxLength) const;
    std::string streamBytes(std::uint32_t start, std::uint64_t size) const;
    std::string miniStreamBytes(std::uint32_t start, std::uint64_t size) const;
    std::uint64_t entrySize(std::size_t entry) const;
    std::string_view entry(std::size_t index) const;

    std::string_view file_;
    std::string source_;
    std::size_t sectorSize_ = 512;
    std::size_t sectorCount_ = 0;  // whole sectors after the header
    bool version3_ = true;
    std::vector<std::uint32_t> fat_;
    std::string directory_;
};

}  // namespace bidsim::exchange
