/*
 * Stores cell texts too long for a TextRef's seven inline bytes. Texts of up to kLargeText bytes
 * are cut from 64 KiB chunks in eight-byte units. A released slot becomes the head of a free list
 * for its unit count, and the link to the next free slot is written into the slot's own first four
 * bytes. Longer texts get a block of their own, whose index goes on freeBlocks_ when released. An
 * address packs the block index above kOffsetBits bits of unit offset, which are enough for the
 * 8192 units of a chunk. release works the unit count out again from the length that store
 * recorded.
 */
#include "grid/text_pool.h"

#include <cstring>
#include <stdexcept>

#include "port/memory.h"

namespace bidsim::grid {

namespace {

// memcpy reads four bytes that need not be aligned inside the TextRef's byte array.
std::uint32_t readU32(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

TextPool::TextPool(const TextPool& other)
    : freeBlocks_(other.freeBlocks_), freeSlots_(other.freeSlots_), chunk_(other.chunk_), chunkUsed_(other.chunkUsed_) {
    // The copy keeps every address, so the cells copied with it read the same texts.
    blocks_.reserve(other.blocks_.size());
    // Each block is copied to the same index. That keeps addresses in copied TextRefs valid, and
    // it keeps the free-list links written inside chunks valid too. A freed large block has null
    // bytes and stays empty in the copy.
    for (const Block& block : other.blocks_) {
        Block copy;
        copy.size = block.size;
        if (block.bytes) {
            copy.bytes = port::make_unique_for_overwrite<char[]>(block.size);
            std::memcpy(copy.bytes.get(), block.bytes.get(), block.size);
        }
        blocks_.push_back(std::move(copy));
    }
    freeBlocks_.reserve(blocks_.size());  // as takeLargeBlock keeps it: releasing never allocates
}

TextPool& TextPool::operator=(const TextPool& other) {
    // The full copy is built before anything is assigned, so a copy that throws leaves this pool
    // as it was.
    if (this != &other) *this = TextPool(other);
    return *this;
}

TextRef TextPool::store(std::string_view text) {
    TextRef ref;
    const std::size_t size = text.size();
    if (size <= TextRef::kInlineBytes) {
        if (size > 0) std::memcpy(ref.bytes_.data(), text.data(), size);
        // An inline length is 0 to 7 and never kPooledTag, which is how isInline tells the two
        // kinds apart.
        ref.bytes_[TextRef::kTagByte] = static_cast<std::uint8_t>(size);
        return ref;
    }
    std::uint32_t address;
    if (size <= kLargeText) {
        // The size is rounded up to whole units. For example, a 13-byte text takes (13 + 7) / 8 =
        // 2 units, a 16-byte slot.
        address = takeSmallSlot((size + kSlotUnit - 1) / kSlotUnit);
        std::memcpy(slotAt(address), text.data(), size);
    } else if (size < kLongLength) {
        address = takeLargeBlock(size);
        std::memcpy(slotAt(address), text.data(), size);
    } else {
        // A length that does not fit the three length bytes of a TextRef is written as 64 bits in
        // front of the text. The TextRef then holds kLongLength as a marker.
        const std::uint64_t length = size;
        address = takeLargeBlock(sizeof length + size);
        std::memcpy(slotAt(address), &length, sizeof length);
        std::memcpy(slotAt(address) + sizeof length, text.data(), size);
    }
    const std::uint32_t kept = size < kLongLength ? static_cast<std::uint32_t>(size) : kLongLength;
    std::memcpy(ref.bytes_.data(), &address, sizeof address);
    // The length is stored low byte first in bytes 4 to 6, the order in which pooledView
    // reassembles it.
    ref.bytes_[4] = static_cast<std::uint8_t>(kept);
    ref.bytes_[5] = static_cast<std::uint8_t>(kept >> 8);
    ref.bytes_[6] = static_cast<std::uint8_t>(kept >> 16);
    ref.bytes_[TextRef::kTagByte] = TextRef::kPooledTag;
    return ref;
}

std::string_view TextPool::pooledView(const TextRef& ref) const {
    const std::uint32_t address = readU32(ref.bytes_.data());
    const std::uint32_t length = ref.bytes_[4] | (std::uint32_t{ref.bytes_[5]} << 8) | (std::uint32_t{ref.bytes_[6]} << 16);
    const char* slot = slotAt(address);
    if (length < kLongLength) return {slot, length};
    std::uint64_t longLength;
    std::memcpy(&longLength, slot, sizeof longLength);
    return {slot + sizeof longLength, static_cast<std::size_t>(longLength)};
}

void TextPool::release(const TextRef& ref) noexcept {
    if (ref.isInline()) return;
    const std::uint32_t address = readU32(ref.bytes_.data());
    // The size comes from the stored text, so the same unit count that store took is given back to
    // the same list.
    const std::size_t size = pooledView(ref).size();
    if (size <= kLargeText) {
        freeSmallSlot(address, (size + kSlotUnit - 1) / kSlotUnit);
        return;
    }
    const std::uint32_t index = address >> kOffsetBits;
    blocks_[index] = Block{};
    freeBlocks_.push_back(index);  // room reserved when the block was taken
}

void TextPool::clear() noexcept {
    blocks_.clear();
    freeBlocks_.clear();
    freeSlots_.clear();
    chunk_ = kNoSlot;
    chunkUsed_ = 0;
}

std::size_t TextPool::memoryBytes() const {
    std::size_t bytes = sizeof(*this) + blocks_.capacity() * sizeof(Block) +
                        (freeBlocks_.capacity() + freeSlots_.capacity()) * sizeof(std::uint32_t);
    for (const Block& block : blocks_) bytes += block.size;
    return bytes;
}

char* TextPool::slotAt(std::uint32_t address) const {
    const Block& block = blocks_[address >> kOffsetBits];
    return block.bytes.get() + (address & ((1u << kOffsetBits) - 1)) * kSlotUnit;
}

std::uint32_t TextPool::takeSmallSlot(std::size_t units) {
    // The head of the list for this size is reused, and the link in its first four bytes becomes
    // the new head.
    if (units < freeSlots_.size() && freeSlots_[units] != kNoSlot) {
        const std::uint32_t address = freeSlots_[units];
        std::memcpy(&freeSlots_[units], slotAt(address), sizeof(std::uint32_t));
        return address;
    }
    const std::size_t bytes = units * kSlotUnit;
    // A new chunk is started when there is none yet or when this slot would run past the end of
    // the current one.
    if (chunk_ == kNoSlot || chunkUsed_ + bytes > kChunkBytes) {
        // What is left of the old chunk serves a later, shorter text.
        if (chunk_ != kNoSlot && chunkUsed_ < kChunkBytes) {
            // chunkUsed_ only grows by whole units, so any remainder is at least one unit. For
            // example, 65528 bytes used leaves one 8-byte slot on the one-unit list.
            freeSmallSlot((chunk_ << kOffsetBits) | static_cast<std::uint32_t>(chunkUsed_ / kSlotUnit),
                          (kChunkBytes - chunkUsed_) / kSlotUnit);
        }
        // Sized once for every slot size, so that releasing never allocates.
        if (freeSlots_.empty()) freeSlots_.assign(kLargeText / kSlotUnit + 1, kNoSlot);
        // A fresh block's offset bits are zero, so shifting the address down gives its block
        // index.
        chunk_ = takeLargeBlock(kChunkBytes) >> kOffsetBits;
        chunkUsed_ = 0;
    }
    const auto address = (chunk_ << kOffsetBits) | static_cast<std::uint32_t>(chunkUsed_ / kSlotUnit);
    chunkUsed_ += bytes;
    return address;
}

std::uint32_t TextPool::takeLargeBlock(std::size_t bytes) {
    Block block{port::make_unique_for_overwrite<char[]>(bytes), bytes};
    if (!freeBlocks_.empty()) {
        const std::uint32_t index = freeBlocks_.back();
        freeBlocks_.pop_back();
        blocks_[index] = std::move(block);
        return index << kOffsetBits;
    }
    // With 13 offset bits, 19 bits remain for the index, which allows at most 524288 blocks.
    constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kOffsetBits);
    if (blocks_.size() >= kMaxBlocks) throw std::length_error("too much cell text for one grid");
    // The free list may later hold every block, so it has room for them all
    // now and releasing never allocates.
    freeBlocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(std::move(block));
    return static_cast<std::uint32_t>(blocks_.size() - 1) << kOffsetBits;
}

void TextPool::freeSmallSlot(std::uint32_t address, std::size_t units) noexcept {
    if (units == 0) return;
    std::memcpy(slotAt(address), &freeSlots_[units], sizeof(std::uint32_t));
    freeSlots_[units] = address;
}

}  // namespace bidsim::grid
