/*
 * Reads named streams out of a compound file held in memory. The constructor checks the header,
 * builds the sector allocation table from the sectors that the header and its list chain name, and
 * loads the directory chain. rootStream then searches the root entry's children by name and
 * returns the stream's bytes. Large streams come from whole sectors through the allocation table;
 * streams under the 4096-byte cutoff come from 64-byte mini sectors. Sector numbers, chains and
 * sizes are checked against the file, and bad data throws ExchangeError with kDamagedWorkbook.
 */
#include "exchange/cfb_container.h"

#include <algorithm>

#include "exchange/exchange_error.h"
#include "storage/byte_io.h"

namespace bidsim::exchange {

namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::size_t kHeaderSize = 512;
// The header lists up to 109 allocation sector numbers, 4 bytes each from offset 76, which fills
// it: 76 + 109 × 4 = 512.
constexpr std::size_t kHeaderFatSectors = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint64_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr unsigned char kStreamEntry = 2;
constexpr unsigned char kRootEntry = 5;
// A chain followed to its end rather than for a known number of sectors.
constexpr std::size_t kWholeChain = static_cast<std::size_t>(-1);

// Entry names are UTF-16; the names looked up are ASCII.
bool hasName(std::string_view entry, std::string_view name) {
    // Byte 64 is the name's length in bytes, counting its terminating null, so 'Workbook' needs
    // 18. Names compare as ASCII only and case-insensitively.
    const std::size_t bytes = storage::getU16(entry, 64);
    if (bytes < 2 || bytes > 64 || bytes % 2 != 0 || bytes / 2 - 1 != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint16_t unit = storage::getU16(entry, 2 * i);
        const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (unit > 0x7F || lower(unit) != lower(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

// Rounds up: 5000 bytes in 512-byte sectors need 10 sectors.
std::size_t sectorsFor(std::uint64_t size, std::size_t sectorSize) {
    return static_cast<std::size_t>((size + sectorSize - 1) / sectorSize);
}

}  // namespace

CompoundFile::CompoundFile(std::string_view file, std::string source) : file_(file), source_(std::move(source)) {
    if (file_.size() < kHeaderSize || file_.substr(0, kSignature.size()) != kSignature) damaged();
    // Checks the byte-order field, then accepts only major version 3 with 512-byte sectors (shift
    // 9) or version 4 with 4096-byte sectors (shift 12).
    if (storage::getU16(file_, 28) != 0xFFFE) damaged();
    const std::uint16_t major = storage::getU16(file_, 26);
    const std::uint16_t shift = storage::getU16(file_, 30);
    if (major == 3 && shift == 9) version3_ = true;
    else if (major == 4 && shift == 12) version3_ = false;
    else damaged();
    // Mini sectors must be 64 bytes (shift 6), and the mini stream cutoff must be 4096.
    if (storage::getU16(file_, 32) != 6 || storage::getU32(file_, 56) != kMiniStreamCutoff) damaged();
    // Sector n starts at byte (n+1) × sectorSize_, after the header's slot. A 1700-byte file with
    // 512-byte sectors has 3 sectors, the last only 164 bytes long.
    sectorSize_ = std::size_t{1} << shift;
    // The last sector may end with the file rather than fill its size.
    sectorCount_ = file_.size() <= sectorSize_ ? 0 : sectorsFor(file_.size() - sectorSize_, sectorSize_);

    // The sectors of the allocation table: the first ones listed in the
    // header, the rest in a chain of list sectors.
    const std::uint32_t fatSectors = storage::getU32(file_, 44);
    if (fatSectors > sectorCount_) damaged();
    std::vector<std::uint32_t> fatSectorNumbers;
    fatSectorNumbers.reserve(fatSectors);
    for (std::size_t i = 0; i < std::min<std::size_t>(fatSectors, kHeaderFatSectors); ++i)
        fatSectorNumbers.push_back(storage::getU32(file_, 76 + 4 * i));
    std::uint32_t listSector = storage::getU32(file_, 68);
    std::uint32_t listSectorsLeft = storage::getU32(file_, 72);
    std::vector<bool> listSeen(sectorCount_);
    // Each list sector holds sectorSize_/4 - 1 numbers and ends with the number of the next list
    // sector, e.g. 127 numbers for 512-byte sectors.
    const std::size_t perListSector = sectorSize_ / 4 - 1;
    while (fatSectorNumbers.size() < fatSectors) {
        if (listSectorsLeft == 0) damaged();
        --listSectorsLeft;
        // fullSector refuses a number past sectorCount_, which keeps the listSeen index below in
        // range. A list sector met twice, or more list sectors than the header count allows, is
        // damage.
        const std::string_view list = fullSector(listSector);
        if (listSeen[listSector]) damaged();
        listSeen[listSector] = true;
        for (std::size_t i = 0; i < perListSector && fatSectorNumbers.size() < fatSectors; ++i)
            fatSectorNumbers.push_back(storage::getU32(list, 4 * i));
        listSector = storage::getU32(list, 4 * perListSector);
    }
    fat_.reserve(fatSectorNumbers.size() * (sectorSize_ / 4));
    for (std::uint32_t number : fatSectorNumbers) {
        const std::string_view table = fullSector(number);
        // Each allocation sector adds sectorSize_/4 entries, each giving the next sector of its
        // chain by sector number.
        for (std::size_t at = 0; at < table.size(); at += 4) fat_.push_back(storage::getU32(table, at));
    }

    // The directory chain starts at the sector named at header offset 48 and is read whole; entry
    // 0 must be the root.
    for (std::uint32_t number : chain(storage::getU32(file_, 48), fat_, kWholeChain)) directory_ += fullSector(number);
    if (directory_.size() < kEntrySize || static_cast<unsigned char>(entry(0)[66]) != kRootEntry) damaged();
}

void CompoundFile::damaged() const { throw ExchangeError(source_, kDamagedWorkbook); }

std::string_view CompoundFile::sector(std::uint32_t number) const {
    if (number >= sectorCount_) damaged();
    // The last sector may come back short, so fullSector is used where a whole sector is needed.
    return file_.substr((static_cast<std::size_t>(number) + 1) * sectorSize_, sectorSize_);
}

std::string_view CompoundFile::fullSector(std::uint32_t number) const {
    const std::string_view bytes = sector(number);
    if (bytes.size() != sectorSize_) damaged();
    return bytes;
}

// The sectors of the chain from `start` through `table`: `length` of them,
// or all to the end-of-chain mark for kWholeChain. A number outside the table
// or met twice (a loop) is refused.
std::vector<std::uint32_t> CompoundFile::chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                               std::size_t length) const {
    std::vector<std::uint32_t> sectors;
    std::vector<bool> seen(table.size());
    // For a fixed length, the loop stops after that many sectors whatever the last link holds. An
    // end mark reached early meets the range check.
    for (std::uint32_t number = start; sectors.size() != length;) {
        if (length == kWholeChain && number == kEndOfChain) break;
        if (number >= table.size() || seen[number]) damaged();
        seen[number] = true;
        sectors.push_back(number);
        number = table[number];
    }
    return sectors;
}

std::string CompoundFile::streamBytes(std::uint32_t start, std::uint64_t size) const {
    // A size beyond the file itself is refused before any memory is reserved.
    if (size > file_.size()) damaged();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    for (std::uint32_t number : chain(start, fat_, sectorsFor(size, sectorSize_))) {
        // The last sector gives only the rest: 1000 bytes in 512-byte sectors take 512, then 488.
        const std::size_t take = std::min<std::size_t>(sectorSize_, static_cast<std::size_t>(size) - bytes.size());
        const std::string_view data = sector(number);
        if (data.size() < take) damaged();
        bytes += data.substr(0, take);
    }
    return bytes;
}

// Small streams live in 64-byte sectors of the mini stream (the root entry's
// data), chained through the mini allocation table.
std::string CompoundFile::miniStreamBytes(std::uint32_t start, std::uint64_t size) const {
    // The mini stream is the root entry's stream (start at byte 116, size at 120), and the mini
    // allocation table is the chain from header offset 60. Both are rebuilt on every call.
    const std::string miniStream = streamBytes(storage::getU32(entry(0), 116), entrySize(0));
    std::vector<std::uint32_t> miniFat;
    for (std::uint32_t number : chain(storage::getU32(file_, 60), fat_, kWholeChain)) {
        const std::string_view table = fullSector(number);
        for (std::size_t at = 0; at < table.size(); at += 4) miniFat.push_back(storage::getU32(table, at));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    for (std::uint32_t number : chain(start, miniFat, sectorsFor(size, kMiniSectorSize))) {
        const std::size_t take = std::min<std::size_t>(kMiniSectorSize, static_cast<std::size_t>(size) - bytes.size());
        const std::size_t at = static_cast<std::size_t>(number) * kMiniSectorSize;
        // Mini sector n sits at n × 64 bytes in the mini stream.
        if (at >= miniStream.size() || miniStream.size() - at < take) damaged();
        bytes.append(miniStream, at, take);
    }
    return bytes;
}

std::string_view CompoundFile::entry(std::size_t index) const {
    return std::string_view(directory_).substr(index * kEntrySize, kEntrySize);
}

std::uint64_t CompoundFile::entrySize(std::size_t index) const {
    const std::uint64_t size = storage::getU64(entry(index), 120);
    // Version 3 files keep the size in 32 bits; writers leave junk above them.
    return version3_ ? size & 0xFFFFFFFFu : size;
}

std::optional<std::string> CompoundFile::rootStream(std::string_view name) const {
    // The root's children form a tree through their sibling links; each
    // entry is visited once, so a link back is refused rather than followed.
    const std::size_t entries = directory_.size() / kEntrySize;
    std::vector<bool> seen(entries);
    // The search starts at the root's child id at byte 76 and pushes each entry's sibling ids at
    // 68 and 72; the no-entry id ends a branch.
    std::vector<std::uint32_t> pending{storage::getU32(entry(0), 76)};
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry) continue;
        if (id >= entries || seen[id]) damaged();
        seen[id] = true;
        const std::string_view found = entry(id);
        if (hasName(found, name)) {
            // A matching name that is not a stream entry yields nothing. A stream under the cutoff
            // is read from the mini stream.
            if (static_cast<unsigned char>(found[66]) != kStreamEntry) return std::nullopt;
            const std::uint64_t size = entrySize(id);
            if (size > file_.size()) damaged();
            return size < kMiniStreamCutoff ? miniStreamBytes(storage::getU32(found, 116), size) : streamBytes(storage::getU32(found, 116), size);
        }
        pending.push_back(storage::getU32(found, 68));
        pending.push_back(storage::getU32(found, 72));
    }
    return std::nullopt;
}

}  // namespace bidsim::exchange
