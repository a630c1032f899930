#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace bidsim::grid {

// A cell's text as a grid keeps it, in eight bytes: a text of up to seven
// bytes in place, a longer one as the address of its slot in the grid's
// TextPool. The zero value is the empty text.
class TextRef {
public:
    static constexpr std::size_t kInlineBytes = 7;

    bool isInline() const { return bytes_[kTagByte] != kPooledTag; }
    bool empty() const { return bytes_[kTagByte] == 0; }

private:
    friend class TextPool;
    static constexpr std::size_t kTagByte = 7;  // inline length, or kPooledTag
    static constexpr std::uint8_t kPooledTag = 0xFF;

    // Pooled: bytes 0-3 the slot's address, bytes 4-6 the length (a length
    // of 2^24 - 1 or more is kept in front of the text in its own block).
    std::array<std::uint8_t, 8> bytes_{};
};
static_assert(sizeof(TextRef) == 8);

// The texts of one grid that do not fit their cell. Small texts live in
// 64 KiB chunks, in slots of a multiple of eight bytes; a released slot goes
// on a free list of its size and is given to the next text of that size, so
// a sheet whose results are written again and again does not grow. A text of
// more than kLargeText bytes gets a block of its own, freed with it.
//
// A text never moves while it is stored: a view of it stays valid until that
// text is released, whatever else the pool stores or releases.
class TextPool {
public:
    static constexpr std::size_t kLargeText = 1024;

    TextPool() = default;
    TextPool(const TextPool& other);
    TextPool& operator=(const TextPool& other);
    TextPool(TextPool&&) noexcept = default;
    TextPool& operator=(TextPool&&) noexcept = default;
    ~TextPool() = default;

    // A reference to a stored copy of `text`; release it when the cell lets go.
    TextRef store(std::string_view text);
    void release(const TextRef& ref) noexcept;
    std::string_view view(const TextRef& ref) const {
        if (ref.isInline()) return {reinterpret_cast<const char*>(ref.bytes_.data()), ref.bytes_[TextRef::kTagByte]};
        return pooledView(ref);
    }
    // Drops every stored text; references to them must not be used again.
    void clear() noexcept;
    // Bytes held from the system, stored texts and free slots alike.
    std::size_t memoryBytes() const;

private:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
    static constexpr std::size_t kSlotUnit = 8;
    static constexpr unsigned kOffsetBits = 13;  // offset in slot units within a chunk
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;
    static constexpr std::uint32_t kLongLength = 0xFFFFFF;  // the length is in the block

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    std::string_view pooledView(const TextRef& ref) const;
    char* slotAt(std::uint32_t address) const;
    std::uint32_t takeSmallSlot(std::size_t units);
    std::uint32_t takeLargeBlock(std::size_t bytes);
    void freeSmallSlot(std::uint32_t address, std::size_t units) noexcept;

    std::vector<Block> blocks_;              // chunks and large blocks; a freed large block is empty
    std::vector<std::uint32_t> freeBlocks_;  // indexes of freed large blocks, for reuse
    std::vector<std::uint32_t> freeSlots_;   // first free slot of each size in units, or kNoSlot
    std::uint32_t chunk_ = kNoSlot;          // the chunk new slots are cut from
    std::size_t chunkUsed_ = 0;              // bytes of it already cut
};

}  // namespace bidsim::grid
