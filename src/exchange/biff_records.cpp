/*
 * Reads the record layer of a BIFF8 workbook stream. BiffRecords walks records by their four-byte
 * header (type, then data length) and can gather a record together with the CONTINUE records that
 * follow it. BiffPieces reads that list of pieces as one byte sequence, crossing piece boundaries
 * for integers and restarting character runs after the width byte at the start of a continuation
 * piece. Record data are views into the stream, so the stream must outlive the records and pieces.
 * Both classes also keep a reference to the source name.
 */
#include "exchange/biff_records.h"

#include <algorithm>

#include "exchange/cfb_container.h"
#include "exchange/exchange_error.h"
#include "storage/byte_io.h"
#include "storage/text_encoding.h"

namespace bidsim::exchange {

namespace {
constexpr std::size_t kRecordHeaderSize = 4;
}

BiffRecords::BiffRecords(std::string_view stream, std::size_t offset, const std::string& source)
    : stream_(stream), offset_(offset), source_(source) {
    // An offset exactly at the end is allowed and gives a walk with no records.
    if (offset_ > stream_.size()) throw ExchangeError(source_, kDamagedWorkbook);
}

bool BiffRecords::next(BiffRecord& record) {
    // Only an offset exactly at the end is a clean stop. A partial header (e.g. three bytes left)
    // or a length running past the end throws.
    if (offset_ == stream_.size()) return false;
    if (stream_.size() - offset_ < kRecordHeaderSize) throw ExchangeError(source_, kDamagedWorkbook);
    const std::size_t length = storage::getU16(stream_, offset_ + 2);
    if (stream_.size() - offset_ - kRecordHeaderSize < length) throw ExchangeError(source_, kDamagedWorkbook);
    record.type = storage::getU16(stream_, offset_);
    record.data = stream_.substr(offset_ + kRecordHeaderSize, length);
    offset_ += kRecordHeaderSize + length;
    return true;
}

bool BiffRecords::peekType(std::uint16_t& type) const {
    // Never throws: less than a full header left just means there is no next record.
    if (stream_.size() - offset_ < kRecordHeaderSize) return false;
    type = storage::getU16(stream_, offset_);
    return true;
}

std::vector<std::string_view> BiffRecords::withContinuations(const BiffRecord& record) {
    std::vector<std::string_view> pieces{record.data};
    std::uint16_t type = 0;
    // Collecting stops at the first record that is not CONTINUE. A CONTINUE whose length overruns
    // the stream throws from next().
    BiffRecord continued;
    while (peekType(type) && type == kContinueRecord && next(continued)) pieces.push_back(continued.data);
    return pieces;
}

BiffPieces::BiffPieces(std::vector<std::string_view> pieces, const std::string& source)
    : pieces_(std::move(pieces)), source_(source) {}

void BiffPieces::damaged() const { throw ExchangeError(source_, kDamagedWorkbook); }

std::string_view BiffPieces::current() {
    // Empty pieces are skipped too, so an empty view means every piece is used up.
    while (piece_ < pieces_.size() && offset_ == pieces_[piece_].size()) {
        ++piece_;
        offset_ = 0;
    }
    if (piece_ == pieces_.size()) return {};
    return pieces_[piece_].substr(offset_);
}

std::uint8_t BiffPieces::byte() {
    const std::string_view left = current();
    if (left.empty()) damaged();
    ++offset_;
    return static_cast<std::uint8_t>(left[0]);
}

std::uint16_t BiffPieces::u16() {
    // The low byte is read in its own statement so the two reads happen in order. Values are
    // little-endian, e.g. bytes 0x34 0x12 give 0x1234.
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
}

std::uint32_t BiffPieces::u32() {
    const std::uint32_t low = u16();
    return low | static_cast<std::uint32_t>(u16()) << 16;
}

void BiffPieces::skip(std::uint64_t count) {
    while (count > 0) {
        const std::string_view left = current();
        if (left.empty()) damaged();
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, left.size()));
        offset_ += step;
        count -= step;
    }
}

std::string BiffPieces::chars(std::size_t count, bool wide) {
    std::u16string units;
    units.reserve(count);
    while (units.size() < count) {
        // Works on piece_ and offset_ directly rather than through current(). Characters that
        // would start exactly at a piece end are therefore taken to start a continuation and read
        // its width byte. A count of zero touches nothing.
        if (piece_ == pieces_.size()) damaged();
        if (offset_ == pieces_[piece_].size()) {
            // The characters go on in the next piece, after their width byte.
            if (++piece_ == pieces_.size() || pieces_[piece_].empty()) damaged();
            wide = (pieces_[piece_][0] & 1) != 0;
            offset_ = 1;
        }
        const std::string_view left = pieces_[piece_].substr(offset_);
        const std::size_t width = wide ? 2 : 1;
        const std::size_t wanted = count - units.size();
        // E.g. 16-bit characters with 5 bytes left and 4 wanted: take is 2 and the odd byte
        // throws. With 4 bytes left, the loop goes on to the next piece.
        const std::size_t take = std::min(wanted, left.size() / width);
        // A piece may end between characters, never inside one.
        if (take < wanted && left.size() % width != 0) damaged();
        for (std::size_t i = 0; i < take; ++i)
            units.push_back(wide ? static_cast<char16_t>(storage::getU16(left, 2 * i))
                                 : static_cast<char16_t>(static_cast<unsigned char>(left[i])));
        offset_ += take * width;
    }
    return storage::utf16ToUtf8(units);
}

std::string BiffPieces::unicodeString() {
    const std::uint16_t count = u16();
    const bool wide = (byte() & 1) != 0;
    return chars(count, wide);
}

std::string BiffPieces::shortUnicodeString() {
    const std::uint8_t count = byte();
    const bool wide = (byte() & 1) != 0;
    return chars(count, wide);
}

}  // namespace bidsim::exchange
